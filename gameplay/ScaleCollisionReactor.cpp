#include "gameplay/ScaleCollisionReactor.h"

#include <algorithm>

#include "data/FieldMember.h"
#include "data/NeoMember.h"
#include "objects/GameObject.h"
#include "render/Sprite.h"

namespace VLMEngine
{

namespace
{
float Sign(float v)
{
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}
} // namespace

void ScaleCollisionReactor::OnPlayerHit(const CollisionEventData& hit)
{
    (void)hit;
    Restart();
}

void ScaleCollisionReactor::OnJumpedOff(int32_t segment, glm::vec2 point)
{
    (void)segment;
    (void)point;
    Restart();
}

void ScaleCollisionReactor::Restart()
{
    value = {0.0f, 0.0f};
    rate = initialScalingRate;
    active = true;
    fadeTimer = wobbleFadeTime;
}

void ScaleCollisionReactor::Finish()
{
    fadeTimer = 0.0f;
    value = rate = {0.0f, 0.0f};
    active = false;
}

void ScaleCollisionReactor::Update(float dt)
{
    if (!active)
        return;
    value += dt * rate;
    glm::vec2 s{-Sign(value.x), -Sign(value.y)};

    if (!wobbleInAndOut)
    {
        // One excursion: an axis is done once it has swung back past its size.
        for (int axis = 0; axis < 2; ++axis)
            if (s[axis] * initialScalingRate[axis] > 0.0f)
                value[axis] = rate[axis] = s[axis] = 0.0f;
        if (s.x == 0.0f && s.y == 0.0f)
        {
            Finish();
            return;
        }
    }
    else
    {
        // The fade time may be dragged shorter in the editor while the wobble runs: what is left of the
        // fade is then at most the new time, so the swing never grows past its start, and a fade time of
        // 0 ends the wobble.
        fadeTimer = std::min(fadeTimer, wobbleFadeTime);
        if (fadeTimer <= 0.0f)
        {
            Finish();
            return;
        }
    }

    // A pull of constant strength back toward the sprite's size.
    rate += s * scaleCorrectionStrength * dt;
    const float m = wobbleInAndOut ? fadeTimer / wobbleFadeTime : 1.0f;
    fadeTimer -= dt;
    if (Sprite* sprite = owner->GetComponent<Sprite>())
    {
        sprite->effectScale.x *= 1.0f + m * value.x;
        sprite->effectScale.y *= 1.0f + m * value.y;
    }
}

const MemberList& ScaleCollisionReactor::GetMembers()
{
    static auto* const fadeTime = FieldMember<&ScaleCollisionReactor::wobbleFadeTime>(
        "Wobble fade time", EditSettings{0.0f, 0.0f, EditFlags::Drag});
    static const MemberList list{
        FieldMember<&ScaleCollisionReactor::initialScalingRate>("Initial scaling rate",
                                                                EditSettings{3.0f, -3.0f, EditFlags::Slider}),
        FieldMember<&ScaleCollisionReactor::scaleCorrectionStrength>(
            "Scale correction strength", EditSettings{100.0f, 0.0f, EditFlags::Slider}),
        FieldMember<&ScaleCollisionReactor::wobbleInAndOut>("Wobble in and out"), fadeTime};
    fadeTime->visible = wobbleInAndOut;
    return list;
}

} // namespace VLMEngine
