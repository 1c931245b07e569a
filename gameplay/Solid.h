#pragma once

#include <cstdint>

#include "gameplay/PlayerStandable.h"

namespace VLMEngine
{

// The ground, walls and ceilings of a level. Floors carry the player and let it run and jump; walls
// let it slide down, run up (where allowed) and jump off; ceilings stop it. A Solid that moves pushes
// the player out of its way and, rising under it, lifts and carries it.
class Solid : public PlayerStandable
{
public:
    Solid();
    Solid* Clone() const override;

    // "CanWallRun", "RunFrictionMultiplier", "WallSlideFrictionMultiplier", "CanJumpOn".
    const MemberList& GetMembers() override;

    bool OnPlayerCollision(Player* player, glm::vec2* remaining, WorkList& workList,
                           int32_t segment) override;
    void Move(glm::vec2 delta) override;
    void UpdateStandingPlayer(Player* player, float dt, int32_t segment) override;

    // -- Member access ----------------------------------------------------------------------------

    bool GetCanWallRun() const { return canWallRun; }
    void SetCanWallRun(bool value) { canWallRun = value; }
    float GetRunFrictionMultiplier() const { return runFrictionMultiplier; }
    void SetRunFrictionMultiplier(float value) { runFrictionMultiplier = value; }
    float GetWallSlideFrictionMultiplier() const { return wallSlideFrictionMultiplier; }
    void SetWallSlideFrictionMultiplier(float value) { wallSlideFrictionMultiplier = value; }
    bool GetCanJumpOn() const { return canJumpOn; }
    // Switching it off switches wall runs off too.
    void SetCanJumpOn(bool value);

    // -- Data -------------------------------------------------------------------------------------

    // Touching a wall face starts a wall run.
    bool canWallRun = false;
    // Scales the run acceleration on this ground.
    float runFrictionMultiplier = 1.0f;
    // Divides the wall-slide speed limit; 0 switches the limit off.
    float wallSlideFrictionMultiplier = 1.0f;
    // The surface arms jumps (and dashes); a wall that does not is not clung to.
    bool canJumpOn = true;

private:
    Solid(const Solid& other) = default;
    // The speed a wall slide is held to: never faster than the fall limit.
    float SlideLimit(const Player& player) const;
};

} // namespace VLMEngine
