#pragma once

#include <cstdint>

#include "gameplay/PlayerCollidable.h"

namespace VLMEngine
{

// A spring: whatever side the player hits it from, it throws the player up at least at its bounce
// speed and gives the dash back. The horizontal part of the move goes on.
class BounceUp : public PlayerCollidable
{
public:
    BounceUp() : PlayerCollidable(ComponentTypeName<BounceUp>()) {}

    BounceUp* Clone() const override { return new BounceUp(*this); }
    // "Bounce speed".
    const MemberList& GetMembers() override;

    // Posts "Landed", then "Jump", with the Player, so that its animation shows both.
    bool OnPlayerCollision(Player* player, glm::vec2* remaining, WorkList& workList,
                           int32_t segment) override;
    // A spring that moves into a player only launches it (no dash, no events).
    void Move(glm::vec2 delta) override;

    // Upward speed the player leaves with, units per second.
    float bounceSpeed = 4000.0f;

private:
    BounceUp(const BounceUp& other) = default;
};

} // namespace VLMEngine
