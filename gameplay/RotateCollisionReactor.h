#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "gameplay/CollisionReactor.h"

namespace VLMEngine
{

// Scenery that swings about its sprite's "Rotation Shake Anchor" when the player bumps into it or
// jumps off it: a push off the anchor turns it like a lever, and it swings out and back to rest.
class RotateCollisionReactor : public CollisionReactor
{
public:
    RotateCollisionReactor() : CollisionReactor(ComponentTypeName<RotateCollisionReactor>()) {}

    RotateCollisionReactor* Clone() const override { return new RotateCollisionReactor(*this); }
    void Update(float dt) override;
    // "Rotation velocity multiplier", "Rotation acceleration multiplier".
    const MemberList& GetMembers() override;

    // Starts a swing from a push at `point` on this object's world segment `segment`. A segment of
    // no length has no normal to push along and starts nothing.
    void React(int32_t segment, glm::vec2 point);

    double angle = 0.0;           // radians
    double angularVelocity = 0.0; // radians per second
    double endVelocity = 0.0;     // the swing ends once the velocity is past this
    float rotationAccelerationMultiplier = 6.0f;
    float rotationVelocityMultiplier = 0.04f;
    int32_t direction = 0; // +1 or -1 while swinging, 0 at rest

protected:
    // Only a hit with some travel before it: a landing on what the player already touches swings
    // nothing.
    void OnPlayerHit(const CollisionEventData& hit) override;
    void OnJumpedOff(int32_t segment, glm::vec2 point) override;

private:
    RotateCollisionReactor(const RotateCollisionReactor& other) = default;
};

} // namespace VLMEngine
