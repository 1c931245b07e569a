#pragma once

#include <cstdint>

#include "gameplay/PlayerCollidable.h"

namespace VLMEngine
{

// A flag post the player touches once: the level controller keeps the respawn point from the
// "Checkpoint" event it posts. A reached checkpoint shows red and no longer collides.
class Checkpoint : public PlayerCollidable
{
public:
    Checkpoint() : PlayerCollidable(ComponentTypeName<Checkpoint>()) {}

    // A copy starts not reached.
    Checkpoint* Clone() const override { return new Checkpoint(); }
    bool OnPlayerCollision(Player* player, glm::vec2* remaining, WorkList& workList,
                           int32_t segment) override;
    void Move(glm::vec2 delta) override;

    // Posts "Checkpoint" with the owner's position the first time only; every time switches the
    // collider off and turns the sprite red.
    void Activate();

    // The checkpoint was reached (or marked reached after a restart): touching it posts nothing more.
    bool activated = false;
};

} // namespace VLMEngine
