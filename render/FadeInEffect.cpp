#include "render/FadeInEffect.h"

#include <algorithm>

#include "data/FieldMember.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/Sprite.h"

namespace VLMEngine
{

void FadeInEffect::Update(float dt)
{
    Sprite* sprite = owner->GetComponent<Sprite>();
    if (timer == notStarted)
    {
        timer = 0.0f;
        return;
    }
    // A time below zero or not a number (from a file or the inspector) counts as none: the fade finishes
    // at once rather than holding its first alpha for ever.
    const float duration = time > 0.0f ? time : 0.0f;
    if (timer >= 0.0f && timer < duration)
    {
        if (CameraSystem::currentCamera != nullptr)
            owner->position = CameraSystem::currentCamera->GetPosition();
        if (Transform* transform = owner->GetComponent<Transform>())
            transform->MarkDirty();
        if (sprite != nullptr)
            sprite->alpha = 1.0f - timer / duration;
        timer = std::min(timer + dt, duration);
    }
    else if (timer == duration)
    {
        timer = finished;
        if (sprite != nullptr)
            sprite->alpha = 0.0f;
    }
}

const MemberList& FadeInEffect::GetMembers()
{
    static const MemberList list{FieldMember<&FadeInEffect::time>("Time to fade in")};
    return list;
}

} // namespace VLMEngine
