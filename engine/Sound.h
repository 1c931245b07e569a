#pragma once

#include <string>

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for banks, buses and sound events. Stands with its display name until its own work lands.
class Sound : public ISystem
{
public:
    Sound() : ISystem("Sound") {}

    // Starts the event `eventKey` ("SFX/SFX_Collectible", no "event:/") for `owner`: 0 started,
    // 1 no such event. Without `newInstance` an instance already kept for the pair is restarted.
    static int Play(const std::string& eventKey, const std::string& owner, bool newInstance = false);
    // Stops what plays under the pair: 0 stopped, 1 nothing playing.
    static int Stop(const std::string& eventKey, const std::string& owner);
    static void StopAll();
    // Bus keys have no "bus:/" prefix; the master bus is "". 0 done, 1 no such bus.
    static int SetBusVolume(const std::string& busKey, float volume);
    // The bus volume; -1 for a bus that does not exist.
    static float GetBusVolume(const std::string& busKey);
    // Mutes or unmutes a bus and lets the studio system update once; false when there is no such bus.
    static bool SetBusMute(const std::string& busKey, bool mute);
    // Sets a global parameter ("GameStatus", "damageStatus", "Distance From Ink") by name.
    static void SetGlobalParameter(const std::string& name, float value);
};

} // namespace VLMEngine
