#pragma once

#include <cstdint>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/EventData.h"
#include "engine/EventSubscription.h"
#include "objects/Component.h"

namespace VLMEngine
{

struct ColliderSegment;
struct CollisionEventData;
struct PlayerJumpedData;

// Base of the scenery that reacts when the player bumps into its object or jumps off it: it listens to
// "Collision occured" and "Player jumped" and hands on the ones that concern its own object (the mover
// is a player and the obstacle is this object; the jump left from this object) while the object is
// active. The reactions change only the drawing, through the Sprite's effect values.
class CollisionReactor : public Component
{
public:
    explicit CollisionReactor(std::string_view typeName);
    // Subscribes anew for the copy.
    CollisionReactor(const CollisionReactor& other);

    void OnCollision(const EventData& event);
    void OnPlayerJumped(const EventData& event);

protected:
    // A player's move hit this object's world segment `hit.obstacleSegment`.
    virtual void OnPlayerHit(const CollisionEventData& hit) = 0;
    // A player jumped off this object's world segment `segment` at `point`.
    virtual void OnJumpedOff(int32_t segment, glm::vec2 point) = 0;

    // This object's world segment `index`; null when there is no such segment.
    const ColliderSegment* WorldSegment(int32_t index) const;

private:
    EventSubscription collision;
    EventSubscription jumped;
};

} // namespace VLMEngine
