/*
 * Runs an instance's timeline separately from its sound: position and state advance by the time
 * passed in, and a pool source merely follows them when there is one. The pause flag set by start
 * and Apply is what Advance and TryTakeSource go by, so a change of the game's pause takes effect
 * once Apply has run.
 */
#include "platform/studio/EventInstance.h"

#include <cmath>

#include "platform/studio/System.h"

namespace VLMEngine::Studio
{

namespace
{

// Clock readings are large numbers of seconds whose differences carry rounding; a microsecond is far
// below one sample, so an instance that is this close to its end has ended.
constexpr double TimeTolerance = 1e-6;

} // namespace

Result EventInstance::start()
{
    if (released)
        return ErrInvalidHandle;
    // Loading comes before any change of state, so a failed load leaves the instance as it was.
    const Result loaded = description->EnsureSampleData();
    if (loaded != Ok)
        return loaded;
    position = 0.0;
    state = PlaybackState::Playing;
    System& system = *description->system;
    pausedByGame = description->info.pausesWithGame && system.GamePaused();
    // A restart keeps the source it already has. With none free the instance still counts as
    // playing and runs silently.
    if (source == 0 && description->buffer != 0)
        source = system.output.AcquireSource();
    if (source != 0)
    {
        system.output.Start(source, description->buffer, description->info.loop, Gain(), 0.0, pausedByGame);
    }
    return Ok;
}

Result EventInstance::stop(StopMode)
{
    StopNow();
    return Ok;
}

void EventInstance::StopNow()
{
    state = PlaybackState::Stopped;
    position = 0.0;
    // An instance without a source passes 0, which the output ignores.
    description->system->output.ReleaseSource(source);
    source = 0;
}

Result EventInstance::release()
{
    if (released)
        return ErrInvalidHandle;
    released = true;
    return Ok;
}

Result EventInstance::getPlaybackState(PlaybackState* outState) const
{
    if (!outState)
        return ErrInvalidParam;
    *outState = state;
    return Ok;
}

Result EventInstance::getTimelinePosition(int* milliseconds) const
{
    if (!milliseconds)
        return ErrInvalidParam;
    *milliseconds = static_cast<int>(std::floor((position + TimeTolerance) * 1000.0));
    return Ok;
}

Result EventInstance::getVolume(float* volume, float* finalVolume) const
{
    if (!volume && !finalVolume)
        return ErrInvalidParam;
    if (volume)
        *volume = 1.0f;
    if (finalVolume)
        *finalVolume = Gain();
    return Ok;
}

Result EventInstance::isVirtual(bool* outVirtual) const
{
    if (!outVirtual)
        return ErrInvalidParam;
    *outVirtual = state == PlaybackState::Playing && source == 0;
    return Ok;
}

float EventInstance::Gain() const
{
    const System& system = *description->system;
    return description->info.volume * system.CurveGain(description->info) *
           system.BusChainGain(description->info.bus);
}

void EventInstance::Advance(double seconds)
{
    if (state != PlaybackState::Playing || pausedByGame)
        return;
    const double length = description->length;
    position += seconds;
    if (description->info.loop)
    {
        // Keeps the overshoot: a 2 second loop at 1.9 that advances by 0.3 continues at 0.2. A
        // zero length is kept away from fmod, which would give NaN.
        if (length > 0.0)
            position = std::fmod(position, length);
        else
            position = 0.0;
    }
    else if (position + TimeTolerance >= length)
        StopNow();
}

void EventInstance::Apply()
{
    if (state != PlaybackState::Playing)
        return;
    System& system = *description->system;
    pausedByGame = description->info.pausesWithGame && system.GamePaused();
    if (source == 0)
        return;
    system.output.SetGain(source, Gain());
    system.output.SetPaused(source, pausedByGame);
}

void EventInstance::TryTakeSource()
{
    // A paused instance does not take a source, leaving it to one that can sound at once.
    if (state != PlaybackState::Playing || source != 0 || pausedByGame || description->buffer == 0)
        return;
    System& system = *description->system;
    source = system.output.AcquireSource();
    if (source == 0)
        return;
    // Starts at the current position, so an instance that ran silently for 1.5 seconds is heard
    // from 1.5 seconds on.
    system.output.Start(source, description->buffer, description->info.loop, Gain(), position, false);
}

} // namespace VLMEngine::Studio
