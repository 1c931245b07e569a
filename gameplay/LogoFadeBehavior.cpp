/*
 * Sets the owner's Sprite each frame from two clocks that start once totalTime has passed
 * fadeBegin. fadeClock chooses the phase, while phaseClock gives the amount within it. The hold
 * keeps putting phaseClock back to 0, so the fade-out or the shaking counts from the last hold
 * frame.
 */
#include "gameplay/LogoFadeBehavior.h"

#include <algorithm>

#include "data/NeoMember.h"
#include "objects/GameObject.h"
#include "render/RandomEngine.h"
#include "render/Sprite.h"

namespace VLMEngine
{

namespace
{
constexpr float kFadeInEnd = 1.0f;
constexpr float kHoldEnd = 3.0f;
constexpr float kFadeOutEnd = 4.0f;
} // namespace

LogoFadeBehavior::LogoFadeBehavior() : Component(ComponentTypeName<LogoFadeBehavior>()) {}

// alternateLogo is not copied, so a copy starts as the usual logo.
LogoFadeBehavior::LogoFadeBehavior(const LogoFadeBehavior& other)
    : Component(other), fadeBegin(other.fadeBegin), totalTime(other.totalTime), fadeClock(other.fadeClock),
      phaseClock(other.phaseClock)
{
}

LogoFadeBehavior* LogoFadeBehavior::Clone() const
{
    return new LogoFadeBehavior(*this);
}

void LogoFadeBehavior::Update(float dt)
{
    Sprite* sprite = owner->GetComponent<Sprite>();
    if (sprite == nullptr)
        return;
    totalTime += dt;
    if (totalTime <= fadeBegin)
        return;
    fadeClock += dt;
    phaseClock += dt;
    if (fadeClock < kFadeInEnd)
    {
        sprite->alpha = std::clamp(phaseClock, 0.0f, 1.0f);
    }
    else if (fadeClock < kHoldEnd)
    {
        // The last fade-in frame stops short of 1 by up to a frame's time: the hold shows it whole.
        sprite->alpha = 1.0f;
        phaseClock = 0.0f;
    }
    else if (alternateLogo)
    {
        // The shake grows with the square of the time: 1.5 seconds in, e is 25, so each offset
        // lies within 25 either way and each scale between 1 and about 3.08.
        const float e = (phaseClock / 3.0f) * (phaseClock / 3.0f) * 100.0f;
        const float r = RandomInRange(-e, e);
        const float o = RandomInRange(-e, e);
        sprite->effectOffset = {r, o};
        sprite->effectScale = {(r + e) / 24.0f + 1.0f, (o + e) / 24.0f + 1.0f};
    }
    else if (fadeClock < kFadeOutEnd)
    {
        // phaseClock 0.25 gives alpha 0.75.
        sprite->alpha = std::clamp(1.0f - phaseClock, 0.0f, 1.0f);
    }
    else
    {
        sprite->alpha = 0.0f;
    }
}

const MemberList& LogoFadeBehavior::GetMembers()
{
    static const MemberList list = []
    {
        static NeoMember fadeBegin("Fade Begin", &LogoFadeBehavior::GetFadeBegin,
                                   &LogoFadeBehavior::SetFadeBegin);
        return MemberList{&fadeBegin};
    }();
    return list;
}

} // namespace VLMEngine
