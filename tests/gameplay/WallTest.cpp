// Walls in the rig: sliding down, running up, letting go and jumping off. The wall's face is x 100,
// facing Left, from y 0 to 1000; the player starts touching it with its right side, high up.

#include <vector>

#include <gtest/gtest.h>

#include "PlayerRig.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{
const PlayerValues kValues;
const float kGravityStep = kValues.fallAcceleration * kDt; // 32
const float kRunStep = kValues.runAcceleration * kDt;      // 16

class WallRig : public PlayerRig
{
protected:
    // Touches the wall in the first frame (Right held), then clings to it.
    void StartOnWall(bool canWallRun, float slideFriction = 1.0f, const PlayerValues& values = {})
    {
        wall = AddSolid("Wall", {150.0f, 500.0f}, {100.0f, 1000.0f});
        SolidOf(wall)->canWallRun = canWallRun;
        SolidOf(wall)->wallSlideFrictionMultiplier = slideFriction;
        AddPlayer({84.0f, 500.0f}, values);
        Press(kKeyD);
    }
    GameObject* wall = nullptr;
};
} // namespace

// -- Sliding ------------------------------------------------------------------------------------

struct SlideCase
{
    const char* name;
    float friction; // "WallSlideFrictionMultiplier"
    bool down;      // S held
    float limit;    // the slowest vertical speed the slide allows (negative); -fall limit for none
};

// Gravity adds -32 per frame; the slide holds the speed at max(-fall limit, -slide speed / friction)
// unless Down is held or the friction is 0.
const SlideCase kSlides[] = {
    {"LimitedToTheSlideSpeed", 1.0f, false, -kValues.slideSpeed},
    {"DoubleFrictionHalvesTheLimit", 2.0f, false, -kValues.slideSpeed / 2.0f},
    {"ZeroFrictionSwitchesTheLimitOff", 0.0f, false, -kValues.fallMaximum},
    {"HoldingDownSwitchesTheLimitOff", 1.0f, true, -kValues.fallMaximum},
};

class WallSlide : public WallRig, public testing::WithParamInterface<SlideCase>
{
};

TEST_P(WallSlide, FallsAlongTheWallAtMostAtTheSlideSpeed)
{
    const SlideCase& c = GetParam();
    StartOnWall(false, c.friction);
    if (c.down)
        Press(kKeyS);
    EventCounter slideStart("WallSlide");
    float y = Position().y;
    for (int k = 1; k <= 40; ++k)
    {
        Frame();
        const float expected = std::max(-k * kGravityStep, c.limit);
        ASSERT_EQ(player->velocity.y, expected) << "frame " << k;
        y += expected * kDt;
        ASSERT_NEAR(Position().y, y, 1e-3f) << "frame " << k;
        ASSERT_EQ(Position().x, 84.0f) << "frame " << k;
        ASSERT_EQ(player->standingSurface, SolidOf(wall)) << "frame " << k;
        if (k == 1)
            Release(kKeyD); // the unstick speed keeps it pressed against the wall
    }
    EXPECT_EQ(slideStart.count, 1);
    EXPECT_TRUE(player->wallSliding);
    EXPECT_EQ(player->facing, 1) << "clinging to a Left-facing wall faces +1";
    EXPECT_EQ(player->jumpKind, Direction::Left);
}

INSTANTIATE_TEST_SUITE_P(Slides, WallSlide, testing::ValuesIn(kSlides),
                         [](const testing::TestParamInfo<SlideCase>& info) { return info.param.name; });

struct UnstickCase
{
    const char* name;
    float unstick;
    int leaveFrame;  // the frame, after Left is pressed, in which the player is off the wall
    bool pushesAway; // that frame moves it away from the wall (else straight down)
};

// Away from the wall the run input builds -16 per frame. While (v - unstick n) . n < 0 with
// n = (-1, 0), i.e. -v.x < unstick, the move presses the player against the wall. At -v.x = unstick
// the move runs along the wall and hits nothing: the player is off it without being pushed away.
// Beyond, it lets go and moves by its own velocity.
const UnstickCase kUnsticks[] = {
    {"AtTheUnstickSpeedTheMoveRunsAlongTheWall", 64.0f, 4, false},
    {"BeyondItThePlayerLetsGo", 72.0f, 5, true},
};

class WallUnstick : public WallRig, public testing::WithParamInterface<UnstickCase>
{
};

TEST_P(WallUnstick, PushingAwayFromTheWallLetsGoOfIt)
{
    const UnstickCase& c = GetParam();
    PlayerValues values;
    values.unstick = c.unstick;
    StartOnWall(false, 1.0f, values);
    Frame(3);
    Release(kKeyD);
    Press(kKeyA);
    EventCounter slideEnd("WallSlideEnd");
    EventCounter stop("StopWallRun");
    for (int k = 1; k < c.leaveFrame; ++k)
    {
        Frame();
        ASSERT_EQ(player->velocity.x, -k * kRunStep);
        ASSERT_LT(-player->velocity.x, c.unstick);
        ASSERT_EQ(player->standingSurface, SolidOf(wall)) << "frame " << k;
        ASSERT_EQ(Position().x, 84.0f);
    }
    EventCounter startFall("StartFall");
    Frame();
    EXPECT_EQ(player->standingSurface, nullptr);
    EXPECT_EQ(slideEnd.count, 1);
    // Off the wall while falling: the run is stopped and the fall announced, in either case.
    EXPECT_EQ(startFall.count, 1);
    if (c.pushesAway)
    {
        EXPECT_EQ(Position().x, 84.0f - c.leaveFrame * kRunStep * kDt);
        EXPECT_EQ(stop.count, 2) << "once by letting go, once by the fall";
        EXPECT_EQ(player->facing, -1);
    }
    else
    {
        EXPECT_EQ(Position().x, 84.0f);
        EXPECT_EQ(stop.count, 1);
    }
    EXPECT_EQ(player->wallRunTimer, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Unsticks, WallUnstick, testing::ValuesIn(kUnsticks),
                         [](const testing::TestParamInfo<UnstickCase>& info) { return info.param.name; });

// -- Running up ---------------------------------------------------------------------------------

TEST_F(WallRig, AWallRunClimbsAtItsLeastSpeedForItsTimeThenSlides)
{
    StartOnWall(true);
    EventCounter start("StartWallRun");
    EventCounter stop("StopWallRun");
    // Frame 1 touches (gravity first: down 0.5) and starts the run with 16 frames on the timer.
    Frame();
    ASSERT_EQ(start.count, 1);
    EXPECT_EQ(player->wallRunTimer, kValues.wallRunMaximumTime);
    EXPECT_EQ(player->heldUpwardSpeed, kValues.wallRunMinimum);
    EXPECT_EQ(player->velocity.x, 0.0f);
    const float touched = Position().y;
    EXPECT_EQ(touched, 500.0f - kGravityStep * kDt);

    // Each frame after holds the speed at 256 (4 up) without gravity; the timer loses a frame; the
    // frame that empties it still climbs and ends the run (timer -1).
    const int runFrames = static_cast<int>(kValues.wallRunMaximumTime / kDt); // 16
    for (int k = 1; k <= runFrames; ++k)
    {
        Frame();
        ASSERT_EQ(Position().y, touched + k * kValues.wallRunMinimum * kDt) << "frame " << k;
        ASSERT_EQ(Position().x, 84.0f);
        if (k < runFrames)
        {
            ASSERT_EQ(stop.count, 0) << "frame " << k;
        }
    }
    EXPECT_EQ(player->wallRunTimer, -1.0f);
    EXPECT_EQ(stop.count, 1);
    EXPECT_EQ(start.count, 1);

    // Spent: gravity again (256 - 32), and no second run while still on the wall.
    Frame();
    EXPECT_EQ(player->velocity.y, kValues.wallRunMinimum - kGravityStep);
    Frame(30);
    EXPECT_EQ(start.count, 1);
    EXPECT_EQ(player->velocity.y, -kValues.slideSpeed);
    EXPECT_TRUE(player->wallSliding);
}

TEST_F(WallRig, AWallRunEndsAsSoonAsThePlayerStopsPushingTowardTheWall)
{
    StartOnWall(true);
    Frame(3);
    Release(kKeyD);
    const float before = Position().y;
    Frame(); // the frame that notices still climbs
    EXPECT_EQ(player->wallRunTimer, -1.0f);
    EXPECT_EQ(Position().y, before + kValues.wallRunMinimum * kDt);
    Frame();
    EXPECT_EQ(player->velocity.y, kValues.wallRunMinimum - kGravityStep);
    EXPECT_EQ(player->standingSurface, SolidOf(wall)) << "the unstick speed keeps it on the wall";
}

TEST_F(WallRig, WalkingIntoAWallOnTheGroundStopsUnlessItAllowsWallRuns)
{
    for (bool canWallRun : {false, true})
    {
        SCOPED_TRACE(canWallRun ? "wall run" : "plain wall");
        GameObjectManager::ClearObjects(ObjectState::Active);
        AddFloor();
        // The wall reaches below the floor's top: a wall face that began exactly at the floor would
        // meet a walking player's side only in its first ten-thousandth, which does not count.
        GameObject* wallObject = AddSolid("Wall", {150.0f, 450.0f}, {100.0f, 1100.0f});
        SolidOf(wallObject)->canWallRun = canWallRun;
        AddPlayer({80.0f, 32.0f}); // 4 short of the wall
        Settle();
        EventCounter start("StartWallRun");
        player->velocity.x = kValues.runMaximum;
        Press(kKeyD);
        Frame(3);
        Release(kKeyD);
        if (canWallRun)
        {
            EXPECT_EQ(start.count, 1);
            EXPECT_GT(Position().y, 32.0f);
        }
        else
        {
            EXPECT_EQ(start.count, 0);
            EXPECT_EQ(Position(), glm::vec2(84.0f, 32.0f));
            EXPECT_EQ(player->velocity.x, 0.0f);
            EXPECT_FALSE(player->wallSliding);
        }
    }
}

// -- Jumping off --------------------------------------------------------------------------------

TEST_F(WallRig, AWallJumpLeavesAwayFromTheWallAndEasesTheRunInputAway)
{
    StartOnWall(false);
    Frame(3); // clinging, sliding; Right still held
    JumpedRecorder jumped;
    EventCounter jumps("Jump");
    const glm::vec2 before = Position();
    Press(kKeyW);
    Frame();
    Release(kKeyW);
    ASSERT_EQ(jumps.count, 1);
    ASSERT_EQ(jumped.points.size(), 1u);
    // Projected onto the wall's face, the line x = 100.
    EXPECT_EQ(jumped.points[0], glm::vec2(100.0f, before.y));
    // Velocity (-512, 768) for a jump to the left, moved at once by one frame of it.
    EXPECT_EQ(player->velocity, glm::vec2(-kValues.wallJumpVelocity.x, kValues.wallJumpVelocity.y));
    EXPECT_EQ(Position(), before + kDt * glm::vec2(-kValues.wallJumpVelocity.x, kValues.wallJumpVelocity.y));
    EXPECT_EQ(player->standingSurface, nullptr);
    EXPECT_EQ(player->coyoteTimer, 0.0f);

    // For the 4 frames of ease time the input is -1 whatever is held: v' = -(-512 - 16) = 528, held
    // to max(|v|, top speed) = 512. Then Right (still held) brakes it by 16 per frame.
    const int easeFrames = static_cast<int>(kValues.wallJumpEase / kDt);
    for (int k = 1; k <= easeFrames; ++k)
    {
        Frame();
        ASSERT_EQ(player->velocity.x, -kValues.wallJumpVelocity.x) << "frame " << k;
    }
    Frame();
    EXPECT_EQ(player->velocity.x, -kValues.wallJumpVelocity.x + kRunStep);
    EXPECT_EQ(jumps.count, 1);
}

TEST_F(WallRig, AWallThatDoesNotArmJumpsStillStopsThePlayer)
{
    StartOnWall(false);
    SolidOf(wall)->SetCanJumpOn(false);
    EXPECT_FALSE(SolidOf(wall)->canWallRun);
    Frame();
    EXPECT_EQ(Position().x, 84.0f);
    EXPECT_EQ(player->coyoteTimer, 0.0f);
    EXPECT_EQ(player->jumpKind, Direction::Down);
    EXPECT_FALSE(player->dashAvailable);
}
