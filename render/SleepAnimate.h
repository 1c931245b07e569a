#pragma once

#include "objects/Component.h"

namespace VLMEngine
{

class AnimationTrack;

// Starts "SleepingAnim" on its object's Animator when attached, and does nothing afterwards: a
// looping track plays for as long as the object lives. The Animator must come before it.
class SleepAnimate : public Component
{
public:
    SleepAnimate() : Component(ComponentTypeName<SleepAnimate>()) {}
    // A clone holds no track: its own Init finds or adds one.
    SleepAnimate(const SleepAnimate& other) : Component(other) {}

    // Without an Animator or a template nothing plays.
    void Init() override;
    SleepAnimate* Clone() const override { return new SleepAnimate(*this); }

    // Owned by the Animator; null when nothing was started. Only compared, never followed later.
    AnimationTrack* track = nullptr;
};

} // namespace VLMEngine
