#pragma once

#include <array>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/EventSubscription.h"
#include "render/ParticleEmitter.h"

namespace VLMEngine
{

// What CollisionEmitter and CollisionEmitterTwo share: a burst where the player hits the emitter's
// object or jumps off it, on the sides chosen by the side flags.
class CollisionEmitterBase : public ParticleEmitter
{
public:
    // The emitter on "_Default" with the base settings, all flags on, subscribed to "Collision occured"
    // and "Player jumped".
    explicit CollisionEmitterBase(std::string_view typeName);
    // A copy of the emitter and of the five flags, with subscriptions of its own.
    CollisionEmitterBase(const CollisionEmitterBase& other);

    // The 22 emitter members, then the five flags.
    const MemberList& GetMembers() override;

    // Bursts when the player ran into this object on a side whose flag is on.
    void OnCollision(const EventData& data);
    // Bursts when the player jumped off this object from a side whose flag is on.
    void OnPlayerJumped(const EventData& data);
    // Arms a burst from `point` (world) when the from-point flag is on, else from the object.
    void StartEmission(glm::vec2 point);

    // Whether a hit or a take-off on the owner's world collider segment `segment` bursts.
    bool EmitsFromSegment(int segment) const;

    // Indexed by Direction: Right, Up (floor), Left, Down (ceiling).
    std::array<bool, 4> sideFlags{true, true, true, true};
    bool fromPoint = true;

private:
    void Subscribe();

    EventSubscription collisionSubscription;
    EventSubscription jumpSubscription;
};

} // namespace VLMEngine
