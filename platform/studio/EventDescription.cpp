/*
 * Holds an event's decoded clip, its output buffer and its instances. The clip arrives either on
 * first need, through EnsureSampleData, or from Bank::loadSampleData, and both go through
 * InstallClip. Until then the length and buffer stay 0, so code that uses them must load first.
 */
#include "platform/studio/EventDescription.h"

#include <cmath>

#include "platform/FilePath.h"
#include "platform/studio/System.h"

namespace VLMEngine::Studio
{

EventDescription::EventDescription(System& system, Bank& bank, BankManifest::Event info)
    : system(&system), bank(&bank), info(std::move(info))
{
}

EventDescription::~EventDescription()
{
    // Instances go first, because their sources may still use the buffer, and a buffer may be
    // deleted only when no source does.
    system->DestroyInstancesOf(*this);
    system->output.DeleteBuffer(buffer);
}

std::filesystem::path EventDescription::AudioPath() const
{
    // The manifest names the file relative to the bank's folder; it was checked to stay inside it.
    return ToFileSystemPath(bank->fileSystemPath.parent_path().string() + "/" + info.file);
}

Result EventDescription::EnsureSampleData()
{
    if (clip)
        return Ok;
    auto decoded = std::make_unique<AudioClip>();
    std::string problem;
    const Result result = decoded->DecodeFile(AudioPath().string(), &problem);
    if (result != Ok)
        return system->Fail(result, "bank '" + bank->path + "', event \"" + info.path + "\": " + problem);
    InstallClip(std::move(decoded));
    return Ok;
}

// Overwrites the buffer name without deleting an old one, so callers test that no clip is
// installed before they come here.
void EventDescription::InstallClip(std::unique_ptr<AudioClip> decoded)
{
    clip = std::move(decoded);
    length = clip->LengthSeconds();
    buffer = system->output.CreateBuffer(*clip);
}

Result EventDescription::createInstance(EventInstance** instance)
{
    if (!instance)
        return ErrInvalidParam;
    // Each instance has its own allocation, so handles stay valid when the vector grows.
    instances.push_back(std::unique_ptr<EventInstance>(new EventInstance(*this, system->nextSequence++)));
    *instance = instances.back().get();
    return Ok;
}

Result EventDescription::releaseAllInstances()
{
    system->DestroyInstancesOf(*this);
    return Ok;
}

Result EventDescription::getInstanceCount(int* count) const
{
    if (!count)
        return ErrInvalidParam;
    *count = static_cast<int>(instances.size());
    return Ok;
}

Result EventDescription::getLength(int* milliseconds)
{
    if (!milliseconds)
        return ErrInvalidParam;
    const Result result = EnsureSampleData();
    if (result != Ok)
        return result;
    *milliseconds = static_cast<int>(std::lround(length * 1000.0));
    return Ok;
}

} // namespace VLMEngine::Studio
