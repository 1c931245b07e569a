#pragma once

#include <cstdint>

#include "engine/EventSubscription.h"
#include "objects/Component.h"

namespace VLMEngine
{

// A practice dummy: it tells the player when it is near ("Fight!"), and a punch ("Punch Hit") makes
// it swing about its sprite's anchor, slow down, swing back and come to rest.
class DummyBehavior : public Component
{
public:
    DummyBehavior();
    DummyBehavior(const DummyBehavior& other);
    DummyBehavior* Clone() const override;

    void Update(float dt) override;
    // "Effect Radius", "Rotation velocity multiplier", "Rotation acceleration multiplier".
    const MemberList& GetMembers() override;

    // "Punch Hit", while the owner is active and the last punch is 0.2 s old.
    void OnPunchHit(const EventData& eventData);

    // -- Member access ----------------------------------------------------------------------------

    float GetEffectRadius() const { return effectRadius; }
    void SetEffectRadius(float value) { effectRadius = value; }
    float GetVelocityMultiplier() const { return velocityMultiplier; }
    void SetVelocityMultiplier(float value) { velocityMultiplier = value; }
    float GetAccelerationMultiplier() const { return accelerationMultiplier; }
    void SetAccelerationMultiplier(float value) { accelerationMultiplier = value; }

    // -- Data -------------------------------------------------------------------------------------

    // Distance from the player within which "Fight!" is posted.
    float effectRadius = 0.0f;
    // Scales the swing speed a punch gives.
    float velocityMultiplier = 0.04f;
    // How fast the swing slows down and comes back.
    float accelerationMultiplier = 6.0f;

    // The object named "Player", looked up until found; null again once it is removed.
    GameObject* playerObject = nullptr;
    double angle = 0.0;
    double angularVelocity = 0.0;
    double stopVelocity = 0.0;
    // +1 or -1 while swinging, 0 at rest.
    int32_t swingDirection = 0;
    float cooldown = 0.0f;

private:
    void OnObjectRemoved(const EventData& eventData);

    EventSubscription punchHit;
    EventSubscription objectRemoved;
};

} // namespace VLMEngine
