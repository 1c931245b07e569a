/*
 * Init starts the track and keeps a weak reference to it; Update polls that reference and kills
 * the owner when the track ends.
 */
#include "render/PoofAnimate.h"

#include "objects/GameObject.h"
#include "render/Animator.h"

namespace VLMEngine
{

void PoofAnimate::Init()
{
    Animator* animator = owner != nullptr ? owner->GetComponent<Animator>() : nullptr;
    if (animator == nullptr)
        return;
    AnimationTrack* played = animator->FindOrAddAndPlay("PoofAnim");
    if (played == nullptr)
        return;
    played->Show();
    track = animator->Share(played);
    // Tells a track that was never started from one since deleted, as both leave the weak pointer
    // empty.
    hasTrack = true;
}

void PoofAnimate::Update(float dt)
{
    (void)dt;
    if (!hasTrack || owner == nullptr)
        return;
    const std::shared_ptr<AnimationTrack> held = track.lock();
    if (held == nullptr || held->finished)
        owner->alive = false;
}

} // namespace VLMEngine
