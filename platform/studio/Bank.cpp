/*
 * Loads a bank's audio in two passes, first decoding into a temporary list and then handing the
 * clips to the event descriptions, and leaves unloading to the System. Events are found by path in
 * the System's map, so the System must outlive the bank.
 */
#include "platform/studio/Bank.h"

#include <memory>
#include <vector>

#include "platform/studio/System.h"

namespace VLMEngine::Studio
{

Result Bank::loadSampleData()
{
    system->lastError.clear();
    // Decode everything first and install only when every file decoded, so a failure keeps nothing.
    std::vector<std::pair<EventDescription*, std::unique_ptr<AudioClip>>> decoded;
    for (const std::string& eventPath : eventPaths)
    {
        const auto it = system->events.find(eventPath);
        // An event that already has its clip is skipped, so a repeated call does not decode it
        // again.
        if (it == system->events.end() || it->second->clip)
            continue;
        EventDescription& description = *it->second;
        auto clip = std::make_unique<AudioClip>();
        std::string problem;
        const Result result = clip->DecodeFile(description.AudioPath().string(), &problem);
        if (result != Ok)
            return system->Fail(result, "bank '" + path + "', event \"" + eventPath + "\": " + problem);
        decoded.emplace_back(&description, std::move(clip));
    }
    for (auto& [description, clip] : decoded)
        description->InstallClip(std::move(clip));
    return Ok;
}

Result Bank::unload()
{
    system->UnloadBank(*this); // destroys this bank
    // Returns a constant because no member may be read once the bank is gone.
    return Ok;
}

} // namespace VLMEngine::Studio
