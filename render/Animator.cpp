#include "render/Animator.h"

#include <algorithm>

#include "render/AnimationManager.h"

namespace VLMEngine
{

void Animator::Update(float dt)
{
    if (tracks.empty())
        return;
    std::erase_if(tracks, [](const std::shared_ptr<AnimationTrack>& track) { return track->finished; });

    // By position over the tracks there are now: a keyframe event's handler may add tracks to this
    // list (which may move it) or stop them, and each track is held while it updates.
    const size_t count = tracks.size();
    for (size_t i = 0; i < count && i < tracks.size(); ++i)
    {
        const std::shared_ptr<AnimationTrack> track = tracks[i];
        track->Update(dt);
    }
}

AnimationTrack* Animator::FindTrack(const std::string& name) const
{
    for (const std::shared_ptr<AnimationTrack>& track : tracks)
        if (track->name == name && !track->finished)
            return track.get();
    return nullptr;
}

AnimationTrack* Animator::AddTrack(const std::string& name)
{
    const auto found = AnimationManager::animations.find(name);
    if (found == AnimationManager::animations.end())
        return nullptr;
    auto copy = std::make_shared<AnimationTrack>(*found->second);
    copy->owner = this;
    tracks.push_back(copy);
    return copy.get();
}

std::weak_ptr<AnimationTrack> Animator::Share(const AnimationTrack* track) const
{
    for (const std::shared_ptr<AnimationTrack>& held : tracks)
        if (held.get() == track)
            return held;
    return {};
}

AnimationTrack* Animator::FindOrAddAndPlay(const std::string& name)
{
    AnimationTrack* track = FindTrack(name);
    if (track == nullptr)
        track = AddTrack(name);
    if (track != nullptr)
        track->Play(1.0f);
    return track;
}

} // namespace VLMEngine
