#pragma once

#include "objects/Component.h"

namespace VLMEngine
{

// Leaves a trail of fading copies of its object's Sprite: every period, while active, it hands a
// snapshot of how the Sprite is drawn right now to AfterImageManager, which ages and draws it.
class AfterImage : public Component
{
public:
    AfterImage();
    AfterImage(const AfterImage& other) = default;

    // Switches the global trail on again: a new AfterImage means a new life of whatever carries it.
    void Init() override;
    // A new AfterImage with the same fields, timer included.
    AfterImage* Clone() const override;
    // At most one snapshot per update; the rest of the timer carries over.
    void Update(float dt) override;
    // "Period", "Lifetime", "Alpha".
    const MemberList& GetMembers() override;

    void SetPeriod(float value); // not above 0 is stored as 0: a snapshot every update

    // While false no AfterImage takes snapshots; those taken age and draw as usual. Hazards and the
    // win sequence clear it.
    inline static bool enabled = true;

    float period = 0.1f;   // seconds between snapshots
    float timer = 0.0f;    // gathered towards the next snapshot
    float lifetime = 2.0f; // seconds a snapshot lives
    float alpha = 1.0f;    // multiplies the Sprite's alpha
    bool active = true;    // takes snapshots only while on; the player sets it while it moves
};

} // namespace VLMEngine
