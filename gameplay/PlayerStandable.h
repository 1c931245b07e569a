#pragma once

#include <cstdint>
#include <string_view>

#include "gameplay/PlayerCollidable.h"

namespace VLMEngine
{

// The part of the collidable family the player can stand on or cling to. While the player stands on
// one, that surface drives the player's movement every frame (UpdateStandingPlayer).
class PlayerStandable : public PlayerCollidable
{
public:
    explicit PlayerStandable(std::string_view typeName) : PlayerCollidable(typeName) { standable = this; }
    // A copy is a standable of its own: it names itself, not the original.
    PlayerStandable(const PlayerStandable& other) : PlayerCollidable(other) { standable = this; }
    // Posts "PlayerStandable destroyed" with this surface as payload, so that no player keeps it.
    ~PlayerStandable() override;

    // The player slides on: the remaining motion is pushed unchanged; the player does not stand.
    bool OnPlayerCollision(Player* player, glm::vec2* remaining, WorkList& workList,
                           int32_t segment) override;

    // Moves the player that stands on this surface's world segment `segment` for one frame.
    virtual void UpdateStandingPlayer(Player* player, float dt, int32_t segment) = 0;
};

} // namespace VLMEngine
