#pragma once

#include "gameplay/PlayerCollidable.h"

namespace VLMEngine
{

// A flag post the player touches once: the level controller keeps the respawn point from the
// "Checkpoint" event it posts. Stands with its activated flag until the touch components land.
class Checkpoint : public PlayerCollidable
{
public:
    Checkpoint() : PlayerCollidable(ComponentTypeName<Checkpoint>()) {}

    Checkpoint* Clone() const override { return new Checkpoint(); }
    bool OnPlayerCollision(Player* player, glm::vec2* remaining, WorkList& workList,
                           int32_t segment) override;
    void Move(glm::vec2 delta) override;

    // The checkpoint was reached (or marked reached after a restart): touching it posts nothing more.
    bool activated = false;
};

} // namespace VLMEngine
