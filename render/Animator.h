#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/Component.h"
#include "render/AnimationTrack.h"

namespace VLMEngine
{

// Plays sprite animations on its object: it owns copies of AnimationManager's templates, updates
// them every frame in list order (so the last one decides the cell shown) and deletes those that have
// finished. Which animation plays is decided by other components, which find or add a track by name
// and start it.
class Animator : public Component
{
public:
    Animator() : Component(ComponentTypeName<Animator>()) {}
    // The tracks belong to the Animator that deletes them: a clone starts with none, and the components
    // that want a track add it in their own Init.
    Animator(const Animator& other) : Component(other) {}
    ~Animator() override = default;

    Animator* Clone() const override { return new Animator(*this); }

    // Deletes the tracks that finished, then updates the others in list order. Tracks added during
    // the updates (by a keyframe event's handler) are updated from the next frame on, and tracks
    // stopped meanwhile are deleted at the next update.
    void Update(float dt) override;

    // The first track in list order of exactly that name that has not finished; null when none.
    AnimationTrack* FindTrack(const std::string& name) const;
    // A copy of the template of that name appended to the list, not started; null, and nothing
    // changed, when there is no such template.
    AnimationTrack* AddTrack(const std::string& name);
    // The track again, shared, for a component that must notice when the Animator deletes it (the
    // reference then expires); empty for a track this Animator does not hold.
    std::weak_ptr<AnimationTrack> Share(const AnimationTrack* track) const;

    // Find or add the track of that name and play it at speed 1; null when there is no such template.
    AnimationTrack* FindOrAddAndPlay(const std::string& name);

    // Owned; shared only for the duration of an update and with the weak references of Share.
    std::vector<std::shared_ptr<AnimationTrack>> tracks;
};

} // namespace VLMEngine
