#pragma once

#include <string>
#include <utility>

#include "platform/studio/Result.h"

namespace VLMEngine::Studio
{

class System;

// A mixing bus. Buses form a tree by their paths ("bus:/SFX/Steps" under "bus:/SFX" under the master
// bus "bus:/"); what plays through a bus sounds at its event's volume times the volume of every bus
// on the way up, and not at all while any of them is muted. The handle stays valid until every bank
// that defines the bus has been unloaded.
class Bus
{
public:
    // Volumes are factors, 1 the sound as made; 0 or more and finite, anything else is refused with
    // ErrInvalidParam and leaves the volume as it was. Takes effect at the next System::update.
    Result setVolume(float volume);
    // The volume exactly as last set; `finalVolume` (may be null) receives the factor the bus really
    // applies: its volume times its parents', 0 while muted.
    Result getVolume(float* volume, float* finalVolume = nullptr) const;
    // Silences the bus and all below it, or lets it sound again; the volume is kept.
    Result setMute(bool mute);
    Result getMute(bool* mute) const;

private:
    friend class System;
    Bus(System& system, std::string path) : system(&system), path(std::move(path)) {}

    System* system;
    std::string path;
    float volume = 1.0f;
    bool mute = false;
};

} // namespace VLMEngine::Studio
