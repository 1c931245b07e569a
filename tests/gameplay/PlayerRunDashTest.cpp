// Running, braking and dashing in the rig; expected numbers from the movement rules' formulas.

#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "objects/Transform.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{
const PlayerValues kValues;
const float kRunStep = kValues.runAcceleration * kDt; // 16 per frame at full input
} // namespace

// -- Running ------------------------------------------------------------------------------------

struct RunCase
{
    const char* name;
    float friction; // the floor's "RunFrictionMultiplier"
    bool right;     // D held
    float stick;    // gamepad stick x
    float input;    // the run input the rules make of the two: clamp(right + stick, -1, 1)
};

// Speed after frame k from rest: min(k dt a input scale, top speed).
const RunCase kRuns[] = {
    {"FullInput", 1.0f, true, 0.0f, 1.0f},
    {"SlipperyGroundAcceleratesAtItsMultiplier", 0.5f, true, 0.0f, 1.0f},
    {"HalfStickIsHalfTheAcceleration", 1.0f, false, 0.5f, 0.5f},
    {"StickAndKeySaturateAtOne", 1.0f, true, 0.5f, 1.0f},
};

class Running : public PlayerRig, public testing::WithParamInterface<RunCase>
{
};

TEST_P(Running, AcceleratesInProportionToInputAndFrictionUpToTheTopSpeed)
{
    const RunCase& c = GetParam();
    GameObject* floor = AddFloor();
    SolidOf(floor)->runFrictionMultiplier = c.friction;
    AddPlayer({0.0f, 32.0f});
    Settle();
    EventCounter walkStart("WalkStart");
    if (c.right)
        Press(kKeyD);
    Input::stick.x = c.stick;
    float x = Position().x;
    for (int k = 1; k <= 40; ++k)
    {
        Frame();
        const float expected = std::min(k * kRunStep * c.input * c.friction, kValues.runMaximum);
        ASSERT_EQ(player->velocity.x, expected) << "frame " << k;
        x += expected * kDt;
        ASSERT_NEAR(Position().x, x, 1e-3f) << "frame " << k;
        ASSERT_EQ(Position().y, 32.0f) << "frame " << k;
    }
    EXPECT_EQ(walkStart.count, 1);
    EXPECT_EQ(player->facing, 1);
}

INSTANTIATE_TEST_SUITE_P(Runs, Running, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

TEST_F(PlayerRig, WithoutInputTheRunBrakesAtTheFullAccelerationAndStopsAtZero)
{
    // Half stick for 5 frames: 8 per frame up to 40. Then no input: 40 - 16 = 24; then 24 - 16 = 8,
    // which is below one frame's braking (16 x friction 1), so the speed becomes 0 and stays.
    AddFloor();
    AddPlayer({0.0f, 32.0f});
    Settle();
    Input::stick.x = 0.5f;
    Frame(5);
    ASSERT_EQ(player->velocity.x, 5 * kRunStep * 0.5f);
    EventCounter walkEnd("WalkEnd");
    Input::stick.x = 0.0f;
    const std::vector<float> expected{40 - kRunStep, 0.0f, 0.0f, 0.0f};
    std::vector<float> speeds;
    for (size_t k = 0; k < expected.size(); ++k)
    {
        Frame();
        speeds.push_back(player->velocity.x);
    }
    EXPECT_EQ(speeds, expected);
    // Walking ends with the first frame whose ground move is made at speed 0.
    EXPECT_EQ(walkEnd.count, 1);
}

TEST_F(PlayerRig, RunningAgainstTheMotionBrakesWithTheSameAcceleration)
{
    AddFloor();
    AddPlayer({0.0f, 32.0f});
    Settle();
    player->velocity.x = kValues.runMaximum;
    Press(kKeyA);
    std::vector<float> speeds;
    for (int k = 1; k <= 20; ++k)
    {
        Frame();
        speeds.push_back(player->velocity.x);
    }
    // v' = s (v + dt a input) with s = -1: the speed falls by 16 per frame through 0 to -64.
    for (int k = 1; k <= 20; ++k)
        EXPECT_EQ(speeds[k - 1], kValues.runMaximum - k * kRunStep) << "frame " << k;
    EXPECT_EQ(player->facing, -1);
}

// -- Dashing ------------------------------------------------------------------------------------

struct DashCase
{
    const char* name;
    int facing;
    bool left, right;
    float speed;    // horizontal dash velocity
    float rotation; // of the puff
};

const float kPi = std::numbers::pi_v<float>;
const DashCase kDashes[] = {
    {"FacingRight", 1, false, false, kValues.dashSpeed, 3.0f * kPi / 2.0f},
    {"FacingRightHoldingLeft", 1, true, false, -kValues.dashSpeed, 3.0f * kPi / 2.0f},
    {"FacingRightHoldingBoth", 1, true, true, -kValues.dashSpeed, 3.0f * kPi / 2.0f},
    {"FacingLeft", -1, false, false, -kValues.dashSpeed, kPi / 2.0f},
    {"FacingLeftHoldingRight", -1, false, true, kValues.dashSpeed, kPi / 2.0f},
    {"FacingLeftHoldingBoth", -1, true, true, kValues.dashSpeed, kPi / 2.0f},
};

class Dashing : public PlayerRig, public testing::WithParamInterface<DashCase>
{
protected:
    void SetUp() override
    {
        PlayerRig::SetUp();
        auto* poof = new GameObject(ObjectState::Archetype);
        poof->name = "Poof";
        poof->AddComponent(new Transform());
        GameObjectManager::AddArchetype(poof);
    }
};

// The dash frame and the dash time's 8 frames after it each move dt x dash speed = 16 sideways and
// nothing up or down: 9 x 16 = 144. Gravity returns in the frame after.
TEST_P(Dashing, GoesTheDashDistanceLevelAndLeavesAPuff)
{
    const DashCase& c = GetParam();
    AddPlayer({0.0f, 500.0f});
    player->dashAvailable = true;
    player->facing = c.facing;
    EventCounter dashes("Dash");
    if (c.left)
        Press(kKeyA);
    if (c.right)
        Press(kKeyD);
    Press(kKeyPeriod);
    const glm::vec2 start = Position();

    Frame();
    ASSERT_EQ(dashes.count, 1);
    EXPECT_FALSE(player->dashAvailable);
    EXPECT_EQ(player->velocity, glm::vec2(c.speed, 0.0f));
    GameObject* poof = GameObjectManager::FindObject("Poof");
    ASSERT_NE(poof, nullptr);
    EXPECT_EQ(poof->state, ObjectState::Active);
    EXPECT_EQ(poof->position, start);
    EXPECT_EQ(poof->GetComponent<Transform>()->GetRotation(), c.rotation);

    const int dashFrames = static_cast<int>(kValues.dashTime / kDt) + 1;
    Frame(dashFrames - 1);
    EXPECT_NEAR(Position().x - start.x, dashFrames * c.speed * kDt, 1e-3f);
    EXPECT_EQ(Position().y, start.y);
    EXPECT_EQ(player->dashTimer, 0.0f);

    Frame();
    EXPECT_LT(Position().y, start.y);
    EXPECT_EQ(dashes.count, 1) << "Dash is still held, but the dash was spent";
}

INSTANTIATE_TEST_SUITE_P(Dashes, Dashing, testing::ValuesIn(kDashes),
                         [](const testing::TestParamInfo<DashCase>& info) { return info.param.name; });

TEST_F(PlayerRig, DashHeldThroughALandingDashesAgainInTheFirstAirborneFrame)
{
    AddFloor();
    AddPlayer({0.0f, 32.0f});
    Settle();
    EventCounter dashes("Dash");
    Press(kKeyPeriod);
    Frame(3);
    EXPECT_EQ(dashes.count, 0) << "no dash from the ground";
    // Jump: pressed in frame 1, take-off at the end of frame 2, frame 3 leaves the ground standing,
    // frame 4 is the first in the air.
    Press(kKeyW);
    Frame(3);
    EXPECT_EQ(dashes.count, 0);
    Frame();
    EXPECT_EQ(dashes.count, 1);
    EXPECT_EQ(player->velocity.y, 0.0f);
}

TEST_F(PlayerRig, WithoutAPuffArchetypeTheDashStillHappens)
{
    AddPlayer({0.0f, 500.0f});
    player->dashAvailable = true;
    Press(kKeyPeriod);
    Frame();
    EXPECT_EQ(player->velocity.x, kValues.dashSpeed);
    EXPECT_EQ(GameObjectManager::sceneObjects.size(), 1u);
}

TEST_F(PlayerRig, TouchingASolidEndsADash)
{
    // A wall whose face is 44 to the right of the player: the dash moves 16 per frame, so the third
    // frame's move reaches it after 12 / 16 of the way.
    AddSolid("Wall", {16.0f + 44.0f + 50.0f, 500.0f}, {100.0f, 1000.0f});
    AddPlayer({0.0f, 500.0f});
    player->dashAvailable = true;
    Press(kKeyPeriod);
    Frame(2);
    EXPECT_NE(player->dashTimer, 0.0f);
    Frame();
    EXPECT_EQ(player->dashTimer, 0.0f);
    EXPECT_EQ(Position().x, 44.0f);
}

TEST_F(PlayerRig, LandingAfterASpentDashKeepsOnlyTheTopSpeed)
{
    // Dashing just above the floor: the dash moves level; the frame after it, gravity brings the
    // player down onto the floor at 1024 - 16 = 1008, and as the dash is spent, the landing clamps the
    // speed to the top run speed.
    AddFloor();
    AddPlayer({0.0f, 32.25f});
    player->dashAvailable = true;
    Press(kKeyPeriod);
    Frame(static_cast<int>(kValues.dashTime / kDt) + 1);
    ASSERT_EQ(player->velocity.x, kValues.dashSpeed);
    ASSERT_EQ(player->standingSurface, nullptr);
    Frame();
    ASSERT_NE(player->standingSurface, nullptr);
    EXPECT_EQ(player->velocity.x, kValues.runMaximum);
}
