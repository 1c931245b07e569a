#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/studio/AudioOutput.h"
#include "platform/studio/Bank.h"
#include "platform/studio/Bus.h"
#include "platform/studio/EventDescription.h"
#include "platform/studio/EventInstance.h"
#include "platform/studio/Result.h"
#include "platform/studio/StudioTypes.h"

namespace VLMEngine::Studio
{

// The studio system: it loads banks (JSON manifests naming buses, events and global parameters),
// hands out handles to buses and events by their full paths ("bus:/SFX", "event:/SFX/SFX_Collectible"),
// keeps the global parameters and plays event instances through an OpenAL Soft device.
//
// Changes to volumes, mutes and parameters take effect at the next update; starts and stops at once.
// Everything is called from one thread. Every call answers a Result; handles written through out
// pointers are only written on success.
class System
{
public:
    // Creates a system, not yet initialised. `headerVersion` must be this layer's HeaderVersion.
    static Result create(System** system, uint32_t headerVersion = HeaderVersion);

    // Opens the output with a pool of `maxChannels` sources (at least 1). `extraDriverData` may be null
    // (automatic output, steady clock) or point at OutputSettings, read during this call only.
    Result initialize(int maxChannels, InitFlags studioFlags, InitFlags flags,
                      const OutputSettings* extraDriverData);
    // Moves every playing instance on by the time since the last update, ends one-shots that have run
    // out, applies volumes, mutes and parameters, gives free sources to instances playing without one
    // and destroys released instances that have stopped.
    Result update();
    // Unloads everything, closes the output and destroys the system; the handle is gone afterwards.
    Result release();
    // Unloads every bank.
    Result unloadAll();

    // Reads a bank file. Its path is the text the game builds (separators of either kind); messages
    // show it as given. Loading a file already loaded answers ErrBankAlreadyLoaded with its handle.
    Result loadBankFile(std::string_view path, LoadBankFlags flags, Bank** bank);
    Result getBus(std::string_view path, Bus** bus);
    Result getEvent(std::string_view path, EventDescription** description);

    // Sets a global parameter, clamped to its range; NaN is refused. There is no seek speed, so the
    // flag changes nothing.
    Result setParameterByName(std::string_view name, float value, bool ignoreSeekSpeed = false);
    // The value as set (clamped); `finalValue` (may be null) receives the same.
    Result getParameterByName(std::string_view name, float* value, float* finalValue = nullptr) const;
    Result getParameterDescriptionByName(std::string_view name, ParameterDescription* description) const;

    // Which output initialize ended up with, and how many sources its pool holds.
    Result getOutputKind(OutputKind* kind, int* poolSize = nullptr) const;

    // What was wrong, in words that name the file, line or entry, after the last call that failed
    // with such details (loading banks and sample data, lookups); empty when it had none.
    const std::string& lastErrorDetail() const { return lastError; }

    System(const System&) = delete;
    System& operator=(const System&) = delete;

private:
    friend class Bank;
    friend class Bus;
    friend class EventDescription;
    friend class EventInstance;

    struct BusEntry
    {
        std::unique_ptr<Bus> bus;
        int banks = 0; // how many loaded banks define it
    };
    struct ParameterEntry
    {
        ParameterDescription description;
        float value = 0.0f;
        bool pausesEvents = false;
        int banks = 0;
    };

    System() = default;
    ~System();

    Result Fail(Result result, std::string detail);
    double Now() const;
    // True while a parameter that pauses events stands at 0.5 or above.
    bool GamePaused() const;
    // The factor a bus path really applies: the product of the volumes of the bus and its parents
    // that exist, 0 while any of them is muted. An unknown path falls back to its nearest parent.
    float BusChainGain(std::string_view path) const;
    // The factor an event's gain curves give at the parameters' current values.
    float CurveGain(const BankManifest::Event& info) const;
    void UnloadBank(Bank& bank);
    void DestroyInstancesOf(EventDescription& description);

    bool initialized = false;
    Clock clock;
    double lastUpdate = 0.0;
    AudioOutput output;
    uint64_t nextSequence = 0;
    std::vector<std::unique_ptr<Bank>> banks;
    std::map<std::string, BusEntry, std::less<>> buses;
    std::map<std::string, std::unique_ptr<EventDescription>, std::less<>> events;
    std::map<std::string, ParameterEntry, std::less<>> parameters;
    std::string lastError;
};

} // namespace VLMEngine::Studio
