/*
 * Plays decoded clips through OpenAL from a fixed pool of sources made when the output is opened.
 * Opening tries the default device, then the null device, and otherwise stays silent. A caller
 * uploads a clip to a buffer, takes a source from the pool, starts the buffer on it and later
 * gives the source back. The name 0 stands for no buffer or no source throughout, and the calls
 * that take one do nothing for it. Calls into OpenAL first make this object's context current,
 * because OpenAL acts on whichever context that is.
 */
#include "platform/studio/AudioOutput.h"

#include <algorithm>

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/studio/AudioClip.h"

namespace VLMEngine::Studio
{

namespace
{

// The name under which OpenAL Soft offers its null device (it renders and discards).
constexpr const char* NullDeviceName = "No Output";

} // namespace

OutputKind AudioOutput::Open(OutputChoice choice, int maxSources)
{
    // Reopening starts from nothing, and Close leaves `kind` at Silent, which is what the early
    // returns below report.
    Close();
    if (choice == OutputChoice::Silent)
        return kind;

    OutputKind opened = OutputKind::Device;
    device = alcOpenDevice(nullptr);
    if (!device)
    {
        opened = OutputKind::NullDevice;
        device = alcOpenDevice(NullDeviceName);
    }
    if (!device)
        return kind;
    context = alcCreateContext(device, nullptr);
    // Close also handles this half-open state: without a context it skips the sources and still
    // closes the device.
    if (!context || !MakeCurrent())
    {
        Close();
        return kind;
    }
    if (const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER))
        deviceName = name;

    // The listener stays at the origin and sources at it too: the sound is not placed in space.
    for (int i = 0; i < maxSources; ++i)
    {
        // Reading the error also clears it, so an older one is not mistaken for a failure of
        // alGenSources.
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        // Running out of sources is no failure: the pool keeps those made so far, and the output
        // still opens.
        if (alGetError() != AL_NO_ERROR || source == 0)
            break;
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        sources.push_back(source);
    }
    // Hand out the lowest names first, so the pool is used in a stable order.
    freeSources.assign(sources.rbegin(), sources.rend());
    kind = opened;
    return kind;
}

void AudioOutput::Close()
{
    // Sources belong to the context, so they must go before it does, and the device comes last.
    // Each is stopped and loses its buffer first.
    if (context && MakeCurrent())
    {
        for (ALuint source : sources)
        {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
        }
        if (!sources.empty())
            alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
    }
    sources.clear();
    freeSources.clear();
    if (context)
    {
        // A context should not be destroyed while it is current, so it is released first; another
        // object's current context is left alone.
        if (alcGetCurrentContext() == context)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        context = nullptr;
    }
    if (device)
    {
        alcCloseDevice(device);
        device = nullptr;
    }
    deviceName.clear();
    kind = OutputKind::Silent;
}

bool AudioOutput::MakeCurrent()
{
    if (!context)
        return false;
    return alcGetCurrentContext() == context || alcMakeContextCurrent(context) == ALC_TRUE;
}

unsigned AudioOutput::CreateBuffer(const AudioClip& clip)
{
    if (clip.samples.empty() || !MakeCurrent())
        return 0;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR || buffer == 0)
        return 0;
    alBufferData(buffer, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.samples.data(),
                 static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
    if (alGetError() != AL_NO_ERROR)
    {
        // The name exists although the upload failed, so it is given back here.
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

void AudioOutput::DeleteBuffer(unsigned buffer)
{
    if (buffer != 0 && MakeCurrent())
    {
        ALuint name = buffer;
        alDeleteBuffers(1, &name);
    }
}

unsigned AudioOutput::AcquireSource()
{
    // An empty pool gives 0, which Start then ignores: the sound is not played, and no running one
    // is cut off.
    if (freeSources.empty())
        return 0;
    const unsigned source = freeSources.back();
    freeSources.pop_back();
    return source;
}

void AudioOutput::ReleaseSource(unsigned source)
{
    if (source == 0)
        return;
    if (MakeCurrent())
    {
        alSourceStop(source);
        // A buffer still attached to a source cannot be deleted, so detaching it here lets
        // DeleteBuffer succeed afterwards.
        alSourcei(source, AL_BUFFER, 0);
    }
    // Releasing the same source twice must not list it twice, or two sounds would be handed the
    // same source.
    if (std::find(freeSources.begin(), freeSources.end(), source) == freeSources.end())
        freeSources.push_back(source);
}

void AudioOutput::Start(unsigned source, unsigned buffer, bool loop, float gain, double offsetSeconds,
                        bool paused)
{
    if (source == 0 || !MakeCurrent())
        return;
    // Stopping first also rewinds: a restart always begins from the given offset.
    alSourceStop(source);
    // OpenAL refuses a new buffer on a playing or paused source, so the stop above has to come
    // first.
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, gain);
    alSourceRewind(source);
    // Set before playing, the offset takes effect when play begins, so the start of the clip is
    // not heard.
    if (offsetSeconds > 0.0)
        alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(offsetSeconds));
    if (!paused)
        alSourcePlay(source);
}

void AudioOutput::SetGain(unsigned source, float gain)
{
    if (source != 0 && MakeCurrent())
        alSourcef(source, AL_GAIN, gain);
}

void AudioOutput::SetPaused(unsigned source, bool paused)
{
    if (source == 0 || !MakeCurrent())
        return;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // A stopped source matches neither branch, so unpausing does not replay a sound that has
    // ended. AL_INITIAL is the state Start leaves when asked to begin paused.
    if (paused && state == AL_PLAYING)
        alSourcePause(source);
    else if (!paused && (state == AL_PAUSED || state == AL_INITIAL))
        alSourcePlay(source);
}

} // namespace VLMEngine::Studio
