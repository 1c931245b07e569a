#pragma once

#include <string>
#include <vector>

#include "platform/studio/StudioTypes.h"

// OpenAL's handles, declared here so that this header does not pull OpenAL into its users.
// (OpenAL Soft names them ALCdevice_struct and ALCcontext_struct behind its ALCdevice typedefs.)
struct ALCdevice_struct;
struct ALCcontext_struct;

namespace VLMEngine::Studio
{

class AudioClip;

// Where sound goes: an OpenAL Soft device with a fixed pool of sources, or nothing at all (the silent
// output, in which every caller still keeps its own timing). Buffer and source names are OpenAL's;
// 0 means "none", which is what every call hands out while the output is silent.
class AudioOutput
{
public:
    AudioOutput() = default;
    ~AudioOutput() { Close(); }
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the output `choice` asks for (see OutputChoice) with a pool of up to `maxSources` sources
    // (fewer when the device has fewer). Never fails: the last resort is the silent output.
    OutputKind Open(OutputChoice choice, int maxSources);
    void Close();

    OutputKind Kind() const { return kind; }
    // The OpenAL device's name; empty while silent.
    const std::string& DeviceName() const { return deviceName; }
    size_t PoolSize() const { return sources.size(); }
    size_t FreeSources() const { return freeSources.size(); }

    // A buffer holding the clip's samples; 0 while silent, for an empty clip, or when OpenAL refuses.
    unsigned CreateBuffer(const AudioClip& clip);
    // Deletes a buffer no source uses any more; 0 is ignored.
    void DeleteBuffer(unsigned buffer);

    // A source from the pool, or 0 when the pool is used up (or the output is silent).
    unsigned AcquireSource();
    // Stops the source, detaches its buffer and puts it back into the pool; 0 is ignored.
    void ReleaseSource(unsigned source);

    // Plays `buffer` on `source` from `offsetSeconds`, at `gain`; a paused start only prepares it.
    void Start(unsigned source, unsigned buffer, bool loop, float gain, double offsetSeconds, bool paused);
    void SetGain(unsigned source, float gain);
    // Pauses, or goes on from where the source stood. A source whose sound has already run out is not
    // started again.
    void SetPaused(unsigned source, bool paused);

private:
    // OpenAL works on the current context; several outputs may exist at once (in tests), so each
    // call first makes its own context current. False while silent.
    bool MakeCurrent();

    OutputKind kind = OutputKind::Silent;
    ALCdevice_struct* device = nullptr;   // null while silent
    ALCcontext_struct* context = nullptr; // null while silent
    std::string deviceName;
    std::vector<unsigned> sources;     // the whole pool
    std::vector<unsigned> freeSources; // the part of it not playing
};

} // namespace VLMEngine::Studio
