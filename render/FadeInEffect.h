#pragma once

#include "objects/Component.h"

namespace VLMEngine
{

// Fades a scene in: the object rides on the current camera while its sprite goes from opaque to clear
// over "Time to fade in" seconds, so the scene behind it comes into view. It runs once; once clear the
// object stays where it is, invisible.
class FadeInEffect : public Component
{
public:
    FadeInEffect() : Component(ComponentTypeName<FadeInEffect>()) {}

    // The copy carries the fade's progress.
    FadeInEffect* Clone() const override { return new FadeInEffect(*this); }
    // The first update only starts the fade. The object may lack a Sprite or a Transform.
    void Update(float dt) override;
    // "Time to fade in".
    const MemberList& GetMembers() override;

    static constexpr float notStarted = -5.0f;
    static constexpr float finished = -1.0f;

    // Seconds the fade takes; a value below zero or not a number counts as 0 (done at once).
    float time = 1.5f;
    // notStarted, 0 to time while fading, finished once done.
    float timer = notStarted;

private:
    FadeInEffect(const FadeInEffect& other) = default;
};

} // namespace VLMEngine
