#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ISystem.h"
#include "platform/studio/Studio.h"

namespace VLMEngine
{

// The engine's facade over the studio sound layer. At start-up it creates the studio system and loads
// every bank, bus and event that the GUID list beside the built banks names; during play it starts
// and stops event instances by event key and owner name, sets and reads bus volumes, and each frame
// lets the studio system update and releases the instances that have stopped.
class Sound : public ISystem
{
public:
    Sound() : ISystem("Sound") {}

    // Raises SoundError when the studio system cannot be started or a listed bank, bus or event
    // cannot be loaded. Without a GUID list (or with an empty one) the game runs without sound.
    void Init() override;
    // Lets the studio system update, then releases and forgets every instance that has stopped.
    void Update(float dt) override;
    // Releases every instance, unloads every bank and ends the studio system.
    void Shutdown() override;

    // Starts the event `eventKey` ("SFX/SFX_Collectible", no "event:/") for `owner`: 0 started,
    // 1 no such event. Without `newInstance` an instance already kept for the pair is restarted.
    static int Play(const std::string& eventKey, const std::string& owner, bool newInstance = false);
    // Stops and releases everything kept under the pair: 0 stopped, 1 nothing playing.
    static int Stop(const std::string& eventKey, const std::string& owner);
    // Stops and releases every instance. A failure of the studio layer here ends the program.
    static void StopAll();
    // Bus keys have no "bus:/" prefix; the master bus is "". 0 done, 1 no such bus, 2 the volume was
    // refused (negative, NaN or infinite) and the bus keeps the volume it had.
    static int SetBusVolume(const std::string& busKey, float volume);
    // The bus volume as set; -1 for a bus that does not exist, 0 when the studio layer fails.
    static float GetBusVolume(const std::string& busKey);
    // Mutes or unmutes a bus and lets the studio system update once; false when there is no such bus.
    static bool SetBusMute(const std::string& busKey, bool mute);
    // Sets a global parameter ("GameStatus", "damageStatus", "Distance From Ink") by name. The studio
    // layer's code is returned (0 done); a failure is only traced.
    static int SetGlobalParameter(const std::string& name, float value);

    // --- Unit data ---------------------------------------------------------------------------------
    // Null until Init, and again after Shutdown; read directly by the pause, the window-focus mute,
    // the player and the ink wave.
    static Studio::System* studioSystem;
    // The loaded banks, in load order.
    static std::vector<Studio::Bank*> banks;
    // Key: the bus path without "bus:/"; the master bus has the empty key.
    static std::map<std::string, Studio::Bus*> buses;
    // Key: the event path without "event:/", e.g. "SFX/SFX_RisingInk_Loop".
    static std::map<std::string, Studio::EventDescription*> events;
    // Key: event key + "_" + owner name; one key may hold several instances.
    static std::unordered_multimap<std::string, Studio::EventInstance*> playing;

    // The asset folder the GUID list and the banks are found under (the list is this + "/Sound/Build/
    // GUIDs.txt", a bank this + "/Sound/Build/Desktop/" + name + ".bank"). Tests point it elsewhere.
    static std::string assetFolder;
    // Handed to the studio system's initialisation; null for the automatic output and the steady
    // clock. Tests give a clock of their own or the silent output. Not owned.
    static const Studio::OutputSettings* outputSettings;
};

} // namespace VLMEngine
