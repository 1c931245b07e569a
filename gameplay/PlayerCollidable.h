#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "objects/Component.h"

namespace VLMEngine
{

class Player;
class PlayerStandable;

// Base of everything the player can bump into. When the player's swept move hits the object, the move
// asks its collidable what happens next (OnPlayerCollision); when the object moves itself, Move first
// deals with a player in the way. Collidables live on update layer 1, where the player looks for them.
class PlayerCollidable : public Component
{
public:
    // The motions still to be made by one player move; the last one is taken first.
    using WorkList = std::vector<glm::vec2>;

    explicit PlayerCollidable(std::string_view typeName) : Component(typeName) {}

    // Puts the owner on update layer 1 when it is on a later one.
    void Init() override;
    // Lowers a candidate layer to at most 1.
    void ClampLayer(int32_t& layer) override;

    // The player's move hit this object's world segment `segment` with `remaining` of the motion left
    // (never null). The collidable may push follow-up motions onto `workList`; true when the player now
    // stands on (or clings to) the object.
    virtual bool OnPlayerCollision(Player* player, glm::vec2* remaining, WorkList& workList,
                                   int32_t segment) = 0;
    // Moves the object by `delta`, dealing first with a player it runs into.
    virtual void Move(glm::vec2 delta) = 0;

    // The player that this object's collider, swept along `motion`, hits first; null when none (or when
    // the object has no collider). On a hit `fraction` and `ownSegment`, when given, receive the part of
    // the motion before the hit and this collider's hitting segment.
    Player* FindPlayerHit(glm::vec2 motion, float* fraction = nullptr, int32_t* ownSegment = nullptr);

    // This collidable as a PlayerStandable, or null when it is none: what a dynamic_cast gives,
    // without one on every landing.
    PlayerStandable* AsStandable() const { return standable; }

protected:
    // Set by the PlayerStandable branch to itself (also in its copies).
    PlayerStandable* standable = nullptr;

    // The last step of every Move: adds `delta` to the owner's position and marks its Transform dirty.
    void MoveOwner(glm::vec2 delta);
};

} // namespace VLMEngine
