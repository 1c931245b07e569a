#pragma once

#include <cstdint>

#include "gameplay/PlayerCollidable.h"

namespace VLMEngine
{

// A hazard (spikes, thorns, the ink itself): a touch costs the player a point of health and throws it
// up, unless it is still invulnerable from the last hit, in which case it is only thrown; the last point
// kills. The player's move ends at the contact, and its collider stays off until it falls again.
class Deadly : public PlayerCollidable
{
public:
    Deadly() : PlayerCollidable(ComponentTypeName<Deadly>()) {}

    Deadly* Clone() const override { return new Deadly(*this); }
    bool OnPlayerCollision(Player* player, glm::vec2* remaining, WorkList& workList,
                           int32_t segment) override;
    void Move(glm::vec2 delta) override;

    // The hit. A player that is dead already is left alone: it has died once.
    void HurtPlayer(Player* player);

private:
    Deadly(const Deadly& other) = default;
};

} // namespace VLMEngine
