#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/studio/AudioClip.h"
#include "platform/studio/BankManifest.h"
#include "platform/studio/Result.h"

namespace VLMEngine::Studio
{

class Bank;
class EventInstance;
class System;

// An event as its bank defines it: one audio file, its bus, looping, volume, whether it pauses with
// the game, and its parameter gain curves. The handle stays valid until its bank is unloaded.
class EventDescription
{
public:
    ~EventDescription();

    // A new instance, stopped until EventInstance::start.
    Result createInstance(EventInstance** instance);
    // Stops and destroys every instance of the event at once; their handles are gone afterwards.
    Result releaseAllInstances();
    // How many instances exist (released ones that are still playing included).
    Result getInstanceCount(int* count) const;
    // The length of the event's audio in milliseconds; its sample data is loaded when it is not yet.
    Result getLength(int* milliseconds);

private:
    friend class System;
    friend class Bank;
    friend class EventInstance;
    EventDescription(System& system, Bank& bank, BankManifest::Event info);

    // Decodes the audio file when that has not happened yet, or installs an already decoded clip.
    Result EnsureSampleData();
    void InstallClip(std::unique_ptr<AudioClip> decoded);
    std::filesystem::path AudioPath() const;

    System* system;
    Bank* bank;
    BankManifest::Event info;
    std::unique_ptr<AudioClip> clip; // null until the sample data is loaded
    unsigned buffer = 0;             // the clip on the output device; 0 while silent
    double length = 0.0;             // seconds
    std::vector<std::unique_ptr<EventInstance>> instances;
};

} // namespace VLMEngine::Studio
