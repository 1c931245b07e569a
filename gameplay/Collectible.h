#pragma once

#include <cstdint>

#include "gameplay/PlayerCollidable.h"

namespace VLMEngine
{

// A peach: taken once, it is counted ("Collectible touched"), heals the player to two points of
// health (or its starting health when that is less) and disappears; the player passes through.
class Collectible : public PlayerCollidable
{
public:
    Collectible() : PlayerCollidable(ComponentTypeName<Collectible>()) {}

    Collectible* Clone() const override { return new Collectible(*this); }
    bool OnPlayerCollision(Player* player, glm::vec2* remaining, WorkList& workList,
                           int32_t segment) override;
    void Move(glm::vec2 delta) override;

    // Counts, heals `player` and hides this peach; its collider goes off, so it is taken only once.
    void Collect(Player* player);

private:
    Collectible(const Collectible& other) = default;
};

} // namespace VLMEngine
