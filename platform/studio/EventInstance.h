#pragma once

#include <cstdint>

#include "platform/studio/Result.h"
#include "platform/studio/StudioTypes.h"

namespace VLMEngine::Studio
{

class EventDescription;

// One playing (or playable) copy of an event. Its timeline advances by the system's clock at each
// System::update, whether or not it has a source of the output's pool: an instance beyond the pool
// plays silently, keeps its timing, and takes a source when one comes free. The handle stays valid
// until the instance is destroyed: after release, at the first update that finds it stopped; at once
// through EventDescription::releaseAllInstances or when its bank is unloaded.
class EventInstance
{
public:
    // Plays from the beginning; an instance that is playing starts again from the beginning.
    Result start();
    // Stops at once (events have no fade-out, so both modes are immediate).
    Result stop(StopMode mode);
    // Marks the instance for destruction once it has stopped; it may play on until then.
    Result release();
    Result getPlaybackState(PlaybackState* state) const;
    // Where on its timeline the instance stands; a loop wraps around.
    Result getTimelinePosition(int* milliseconds) const;
    // Instances have no volume of their own, so `volume` reads 1; `finalVolume` (may be null) receives
    // the factor it sounds at: its event's volume, times its gain curves, times its bus chain.
    Result getVolume(float* volume, float* finalVolume = nullptr) const;
    // True while it plays without a source (beyond the pool, or on the silent output).
    Result isVirtual(bool* isVirtual) const;

private:
    friend class System;
    friend class EventDescription;
    EventInstance(EventDescription& description, uint64_t sequence)
        : description(&description), sequence(sequence)
    {
    }

    // Moves the timeline on by `seconds` unless paused; a one-shot that reaches its end stops.
    void Advance(double seconds);
    // Brings pause state and gain up to date with the system's parameters and buses.
    void Apply();
    // Takes a free source for a playing instance that has none and starts it where it stands.
    void TryTakeSource();
    void StopNow();
    // The event's volume times its gain curves times its bus chain.
    float Gain() const;

    EventDescription* description;
    uint64_t sequence; // creation order: older instances get free sources first
    PlaybackState state = PlaybackState::Stopped;
    bool released = false;
    bool pausedByGame = false;
    double position = 0.0; // seconds from the start
    unsigned source = 0;   // 0: no source of the pool
};

} // namespace VLMEngine::Studio
