#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/studio/Result.h"

namespace VLMEngine::Studio
{

// A sound decoded whole into 16-bit samples, interleaved when it has two channels.
class AudioClip
{
public:
    int channels = 0;   // 1 or 2 once decoded
    int sampleRate = 0; // frames per second, above 0 once decoded
    std::vector<int16_t> samples;

    size_t FrameCount() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double LengthSeconds() const { return sampleRate > 0 ? double(FrameCount()) / sampleRate : 0.0; }

    // Decodes an Ogg Vorbis or a RIFF WAV file (PCM of 8, 16, 24 or 32 bits, or 32-bit float; mono or
    // stereo), told apart by their first bytes. On failure the clip is left empty, the code says what
    // kind of failure it was and `error` (not null) says what is wrong, naming the file.
    Result DecodeFile(const std::string& path, std::string* error);

    // The same from bytes already in memory; `name` is what messages call them.
    Result DecodeMemory(const std::vector<uint8_t>& bytes, const std::string& name, std::string* error);

private:
    Result DecodeVorbis(const std::vector<uint8_t>& bytes, const std::string& name, std::string* error);
    Result DecodeWave(const std::vector<uint8_t>& bytes, const std::string& name, std::string* error);
};

} // namespace VLMEngine::Studio
