/*
 * Fetches the owner's Animator at Init and keeps the track it returns; without owner or Animator,
 * track is untouched.
 */
#include "render/SleepAnimate.h"

#include "objects/GameObject.h"
#include "render/Animator.h"

namespace VLMEngine
{

void SleepAnimate::Init()
{
    if (Animator* animator = owner != nullptr ? owner->GetComponent<Animator>() : nullptr)
        track = animator->FindOrAddAndPlay("SleepingAnim");
}

} // namespace VLMEngine
