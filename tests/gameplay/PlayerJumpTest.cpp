// Falling, landing and jumping in the rig. Every expected number is worked out below from the
// movement rules' formulas with the rig's values.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "engine/Sound.h"
#include "tests/platform/StudioTestSupport.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{
const PlayerValues kValues;
// Per-frame amounts of the rig's values.
const float kGravityStep = kValues.fallAcceleration * kDt; // speed lost per frame: 32
const float kGroundPress = 10.0f;

// Gravity from rest: after n frames the speed is -n g dt, so the player has fallen
// dt * g dt * n (n + 1) / 2 (until the fall limit is reached).
float FallenAfter(int frames)
{
    const int limitFrame = static_cast<int>(kValues.fallMaximum / kGravityStep); // 32
    const int free = std::min(frames, limitFrame);
    float fallen = kDt * kGravityStep * free * (free + 1) / 2.0f;
    if (frames > limitFrame)
        fallen += (frames - limitFrame) * kValues.fallMaximum * kDt;
    return fallen;
}

// The first frame whose move would reach the floor from `height` above it, and the part of that
// frame's move made before contact.
struct Landing
{
    int frame;
    float fraction;
};
Landing LandingFrom(float height)
{
    int frame = 1;
    while (FallenAfter(frame) < height)
        ++frame;
    const float before = FallenAfter(frame - 1);
    return {frame, (height - before) / (FallenAfter(frame) - before)};
}
} // namespace

// -- Falling and landing ------------------------------------------------------------------------

struct FallCase
{
    const char* name;
    float height; // of the player's bottom above the floor
    bool loud;    // the landing plays the ground-hit sound
};

class FallAndLanding : public PlayerRig, public testing::WithParamInterface<FallCase>
{
protected:
    void SetUp() override
    {
        PlayerRig::SetUp();
        // The shipped sounds on the silent output, so that what is played can be seen.
        settings.clock = clock.Function();
        settings.output = Studio::OutputChoice::Silent;
        Sound::outputSettings = &settings;
        ASSERT_NO_THROW(sound.Init());
    }
    void TearDown() override
    {
        sound.Shutdown();
        Sound::outputSettings = nullptr;
        PlayerRig::TearDown();
    }
    StudioTest::ManualClock clock;
    Studio::OutputSettings settings;
    Sound sound;
};

// A fall of 100 lands in frame 20 at half its move (95 fallen after 19 frames, 105 after 20) at a
// speed of 640, short of 0.99 of the fall limit; a fall of 400 reaches the limit of 1024 after 32
// frames (264 fallen) and lands in frame 41, loud.
const FallCase kFalls[] = {
    {"Gentle", 100.0f, false},
    {"AtTheFallLimit", 400.0f, true},
};

TEST_P(FallAndLanding, LandsInTheFrameAndAtThePartTheFormulasGive)
{
    const FallCase& c = GetParam();
    const Landing landing = LandingFrom(c.height);
    const float speedAtLanding = std::min(landing.frame * kGravityStep, kValues.fallMaximum);
    ASSERT_EQ(speedAtLanding > 0.99f * kValues.fallMaximum, c.loud) << "the case is what it says";

    GameObject* floor = AddFloor();
    AddPlayer({0.0f, 32.0f + c.height});
    EventCounter landed("Landed");
    CollisionRecorder impacts("Collision occured");

    for (int frame = 1; frame < landing.frame; ++frame)
    {
        Frame();
        ASSERT_EQ(landed.count, 0) << "frame " << frame;
        ASSERT_NEAR(Position().y, 32.0f + c.height - FallenAfter(frame), 1e-3f) << "frame " << frame;
    }
    Frame();
    EXPECT_EQ(landed.count, 1);
    EXPECT_EQ(landed.payloads[0], player);
    ASSERT_EQ(impacts.hits.size(), 1u);
    EXPECT_NEAR(impacts.hits[0].fraction, landing.fraction, 1e-5f);
    EXPECT_EQ(impacts.hits[0].obstacle, floor);
    EXPECT_NEAR(Position().y, 32.0f, 1e-3f);
    EXPECT_EQ(player->velocity.y, 0.0f);
    EXPECT_EQ(player->standingSurface, SolidOf(floor));
    EXPECT_EQ(player->standingSegment, 1); // the floor's top
    EXPECT_EQ(Sound::playing.count("SFX/SFX_Player_GroundHit_Player"), c.loud ? 1u : 0u);

    // Standing on: pressed into the floor every frame, it stays put and lands no more.
    Frame(30);
    EXPECT_EQ(landed.count, 1);
    EXPECT_NEAR(Position().y, 32.0f, 1e-3f);
    EXPECT_EQ(player->standingSurface, SolidOf(floor));
}

INSTANTIATE_TEST_SUITE_P(Falls, FallAndLanding, testing::ValuesIn(kFalls),
                         [](const testing::TestParamInfo<FallCase>& info) { return info.param.name; });

TEST_F(PlayerRig, SteppingOntoAnotherSolidLandsAgainWithoutSnaggingOnTheSeam)
{
    // Two tiles overlapping from x 0 to 10, tops at y 0. The player runs across at its top speed of 4
    // per frame. (Tiles must overlap: where two tops merely meet, a bottom edge whose shortened end
    // lies within a ten-thousandth of the other top's length of that top's start counts as touching
    // a single point, and the ground press then sinks the player into the floor.)
    AddSolid("Left tile", {-995.0f, -50.0f}, {2010.0f, 100.0f});
    GameObject* right = AddSolid("Right tile", {1000.0f, -50.0f}, {2000.0f, 100.0f});
    AddPlayer({-60.0f, 32.0f});
    Settle();
    EventCounter landed("Landed");
    player->velocity.x = kValues.runMaximum;
    Press(kKeyD);
    const float start = Position().x;
    for (int frame = 1; frame <= 40; ++frame)
    {
        Frame();
        ASSERT_NEAR(Position().x, start + frame * kValues.runMaximum * kDt, 1e-3f) << "frame " << frame;
        ASSERT_NEAR(Position().y, 32.0f, 1e-3f) << "frame " << frame;
    }
    EXPECT_EQ(player->standingSurface, SolidOf(right));
    EXPECT_EQ(landed.count, 1);
}

// -- Jumps --------------------------------------------------------------------------------------

struct JumpCase
{
    const char* name;
    bool held;
    int apexFrame;      // first frame at the highest point, counted from the press
    int firstApexEvent; // first frame posting "JumpApex"
    float rise;         // of the player above the floor
    int descentFrame;   // first frame that goes down again
};

// Press in frame 1; the delay of 2 frames takes off at the end of frame 2 with speed 1024 (Jump).
// Frame 3 still stands: it moves up by its speed per frame minus the ground press.
//
// Tapped (released after frame 1): frame 3 applies gravity first: v3 = 1024 - 32 = 992, up
// 992/64 - 10 = 5.5. From frame 4 on, v = 992 - 32 (k - 3) reaches 0 in frame 34 after 31 more
// frames, rising 5.5 + sum_{m=1..31} (992 - 32 m) / 64 = 5.5 + 232.5 = 238.
// "JumpApex" comes once the speed before gravity is at most 64: 992 - 32 (k - 4) <= 64, k >= 33.
//
// Held: take-off sets the hold timer to hang + maximum time = 12 frames. While it is above the hang
// time the speed stays 1024 without gravity: frames 3 to 10 (8 frames), frame 3 rising 16 - 10 and
// the others 16. From frame 11 gravity runs: 1024 - 32 (k - 10) reaches 0 in frame 42; the apex hover
// then holds the speed at 0 for the 4 frames of hang time (43 to 46); frame 47 goes down.
// "JumpApex": 1024 - 32 (k - 11) <= 64 from frame 41.
float TappedRise()
{
    const float v3 = kValues.jumpSpeed - kGravityStep;
    const int more = static_cast<int>(v3 / kGravityStep); // frames until the speed is 0: 31
    float rise = v3 * kDt - kGroundPress;
    for (int m = 1; m <= more; ++m)
        rise += (v3 - m * kGravityStep) * kDt;
    return rise;
}
float HeldRise()
{
    const int holdFrames = static_cast<int>(kValues.jumpMaximumTime / kDt); // 8
    float rise = kValues.jumpSpeed * kDt - kGroundPress + (holdFrames - 1) * kValues.jumpSpeed * kDt;
    const int more = static_cast<int>(kValues.jumpSpeed / kGravityStep); // 32
    for (int m = 1; m <= more; ++m)
        rise += (kValues.jumpSpeed - m * kGravityStep) * kDt;
    return rise;
}

const JumpCase kJumps[] = {
    {"Tapped", false, 33, 33, TappedRise(), 35},
    {"Held", true, 41, 41, HeldRise(), 47},
};

class Jumps : public PlayerRig, public testing::WithParamInterface<JumpCase>
{
};

TEST_P(Jumps, ReachTheirApexInTheFramesTheFormulasGive)
{
    const JumpCase& c = GetParam();
    // By hand: tapped 5.5 + 232.5; held 6 + 7 * 16 + sum_{m=1..32} (16 - m / 2) = 6 + 112 + 248.
    ASSERT_NEAR(TappedRise(), 238.0f, 1e-3f);
    ASSERT_NEAR(HeldRise(), 366.0f, 1e-3f);

    GameObject* floor = AddFloor();
    AddPlayer({0.0f, 32.0f});
    Settle();
    EventCounter jumps("Jump");
    EventCounter apex("JumpApex");
    JumpedRecorder jumped;

    Press(kKeyW);
    std::vector<float> heights;
    int firstApexEvent = 0;
    for (int frame = 1; frame <= 60; ++frame)
    {
        Frame();
        if (frame == 1 && !c.held)
            Release(kKeyW);
        heights.push_back(Position().y - 32.0f);
        if (firstApexEvent == 0 && apex.count > 0)
            firstApexEvent = frame;
        if (frame == 1)
        {
            EXPECT_EQ(jumps.count, 1) << "the press posts Jump at once";
            EXPECT_EQ(Position().y, 32.0f) << "the take-off waits for the delay";
        }
        if (frame == 2)
        {
            EXPECT_EQ(player->velocity.y, kValues.jumpSpeed) << "take-off at the end of frame 2";
            ASSERT_EQ(jumped.points.size(), 1u);
            EXPECT_EQ(jumped.points[0], glm::vec2(0.0f, 0.0f)) << "the player's x on the floor's top";
        }
    }
    EXPECT_EQ(jumps.count, 1);
    const float top = *std::max_element(heights.begin(), heights.end());
    EXPECT_NEAR(top, c.rise, 1e-3f);
    const int apexFrame =
        static_cast<int>(std::find(heights.begin(), heights.end(), top) - heights.begin()) + 1;
    EXPECT_EQ(apexFrame, c.apexFrame);
    EXPECT_EQ(firstApexEvent, c.firstApexEvent);
    EXPECT_LT(heights[c.descentFrame - 1], heights[c.descentFrame - 2]);
    EXPECT_EQ(heights[c.descentFrame - 2], top);
    EXPECT_EQ(player->standingSurface, nullptr);
    EXPECT_EQ(player->lastSurface, SolidOf(floor));
}

INSTANTIATE_TEST_SUITE_P(Jumps, Jumps, testing::ValuesIn(kJumps),
                         [](const testing::TestParamInfo<JumpCase>& info) { return info.param.name; });

TEST_F(PlayerRig, ASecondTapJustAfterTheTakeOffGivesNoSecondGroundJump)
{
    // The take-off comes at the end of frame 2; in frame 3 the player still touches the floor it
    // left. A second tap in any of the frames around it is no second jump.
    for (int secondTapFrame : {2, 3, 4, 5})
    {
        SCOPED_TRACE(secondTapFrame);
        AddFloor();
        AddPlayer({0.0f, 32.0f});
        Settle();
        {
            EventCounter jumps("Jump");
            JumpedRecorder jumped;
            float top = 0.0f;
            for (int frame = 1; frame <= 60; ++frame)
            {
                if (frame == 1 || frame == secondTapFrame)
                    Press(kKeyW);
                Frame();
                Release(kKeyW);
                top = std::max(top, Position().y - 32.0f);
            }
            EXPECT_EQ(jumps.count, 1);
            EXPECT_EQ(jumped.points.size(), 1u);
            // Held in the frame after the take-off, the second tap holds the jump one frame longer
            // (16 units); a second take-off would add far more.
            EXPECT_LE(top, TappedRise() + kValues.jumpSpeed * kDt + 1e-3f);
            EXPECT_GE(top, TappedRise() - 1e-3f);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(PlayerRig, WithoutHoldOrHangTimeAHeldJumpFollowsPlainGravity)
{
    PlayerValues values;
    values.jumpMaximumTime = 0.0f;
    values.jumpHangTime = 0.0f;
    AddFloor();
    AddPlayer({0.0f, 32.0f}, values);
    Settle();
    Press(kKeyW);
    float top = 0.0f;
    for (int frame = 1; frame <= 60; ++frame)
    {
        Frame();
        top = std::max(top, Position().y - 32.0f);
    }
    EXPECT_NEAR(top, TappedRise(), 1e-3f);
}

// -- Coyote time --------------------------------------------------------------------------------

struct CoyoteCase
{
    const char* name;
    int pressInAirFrame; // airborne frame (after the one that walked off) in which Jump is pressed
    bool jumps;
};

// Every standing frame arms the coyote timer with 6 frames; the frame that walks off spends one of
// them (its own TryJump), and each airborne frame without a press another: a press is taken while
// the timer is above 0 at the start of the frame, so in airborne frames 1 to 6 - 1 = 5.
const CoyoteCase kCoyote[] = {
    {"FirstAirborneFrame", 1, true},
    {"LastFrameOfCoyoteTime", static_cast<int>(kValues.jumpCoyote / kDt) - 1, true},
    {"OneFrameTooLate", static_cast<int>(kValues.jumpCoyote / kDt), false},
};

class CoyoteTime : public PlayerRig, public testing::WithParamInterface<CoyoteCase>
{
};

TEST_P(CoyoteTime, AJumpStaysPossibleForAWhileAfterWalkingOffALedge)
{
    const CoyoteCase& c = GetParam();
    // A ledge whose top ends at x 0; the player runs right at 4 per frame from x -20.
    AddSolid("Ledge", {-1000.0f, -50.0f}, {2000.0f, 100.0f});
    AddPlayer({-20.0f, 32.0f});
    Settle();
    player->velocity.x = kValues.runMaximum;
    Press(kKeyD);
    EventCounter startFall("StartFall");
    EventCounter jumps("Jump");
    int frames = 0;
    while (startFall.count == 0 && frames < 100)
    {
        Frame();
        ++frames;
    }
    ASSERT_EQ(startFall.count, 1);
    ASSERT_EQ(player->standingSurface, nullptr);
    // The frame that walked off armed the timer and spent one frame of it.
    EXPECT_EQ(player->coyoteTimer, kValues.jumpCoyote - kDt);

    for (int frame = 1; frame < c.pressInAirFrame; ++frame)
        Frame();
    Press(kKeyW);
    Frame();
    EXPECT_EQ(jumps.count, c.jumps ? 1 : 0);
    EXPECT_EQ(player->jumpDelayTimer != 0.0f, c.jumps);
}

INSTANTIATE_TEST_SUITE_P(Coyote, CoyoteTime, testing::ValuesIn(kCoyote),
                         [](const testing::TestParamInfo<CoyoteCase>& info) { return info.param.name; });

TEST_F(PlayerRig, AJumpPressedWithTheCoyoteTimerEmptyIsLostNotBuffered)
{
    AddFloor();
    AddPlayer({0.0f, 332.0f});
    EventCounter jumps("Jump");
    Frame(3);
    Press(kKeyW); // in the air, never stood: nothing armed
    Frame();
    Release(kKeyW);
    EXPECT_EQ(jumps.count, 0);
    Frame(40); // lands with the key up
    ASSERT_NE(player->standingSurface, nullptr);
    Frame(5);
    EXPECT_EQ(jumps.count, 0);
    EXPECT_EQ(player->jumpDelayTimer, 0.0f);
}
