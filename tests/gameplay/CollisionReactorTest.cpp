// Scenery that swings, wobbles or dips when the player bumps into it or jumps off it. The reactors
// write the Sprite's effect values, which the Sprite clears in its own update, so each object here has
// its Sprite before its reactor.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TouchRig.h"
#include "gameplay/ColliderSegment.h"
#include "gameplay/CollisionEventData.h"
#include "gameplay/PlayerJumpedData.h"
#include "gameplay/RotateCollisionReactor.h"
#include "gameplay/ScaleCollisionReactor.h"
#include "gameplay/TranslateCollisionReactor.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{
// A 256 x 64 block centred on the origin (its top at y 32), with a Solid, a Sprite and a reactor, and a
// player beside it.
class Reactor : public TouchRig
{
protected:
    ScaleCollisionReactor* WobbleForFiveFrames();

    template <typename T>
    T* AddScenery(T* reactor)
    {
        GameObject* object = MakeBox("Trunk", {0.0f, 0.0f}, {256.0f, 64.0f});
        object->AddComponent(new Solid());
        sprite = new Sprite();
        object->AddComponent(sprite);
        object->AddComponent(reactor);
        GameObjectManager::AddObject(object);
        scenery = object;
        AddPlayer({-1000.0f, 1000.0f});
        return reactor;
    }
    // The index of the block's world segment facing `facing`.
    int32_t SegmentFacing(Direction facing) const
    {
        const std::vector<ColliderSegment>& segments = ColliderOf(scenery)->GetWorldSegments();
        for (size_t i = 0; i < segments.size(); ++i)
            if (segments[i].facing == facing)
                return static_cast<int32_t>(i);
        ADD_FAILURE() << "no such segment";
        return 0;
    }
    void Hit(Direction facing, glm::vec2 contact, float fraction = 0.5f, GameObject* mover = nullptr)
    {
        CollisionEventData hit;
        hit.mover = mover != nullptr ? mover : playerObject;
        hit.obstacle = scenery;
        hit.contact = contact;
        hit.fraction = fraction;
        hit.obstacleSegment = SegmentFacing(facing);
        Events::TriggerEvent("Collision occured", hit);
    }
    void JumpOff(Direction facing, glm::vec2 point)
    {
        player->lastSurface = scenery->GetComponent<Solid>();
        player->standingSegment = SegmentFacing(facing);
        PlayerJumpedData jump{point, player};
        Events::TriggerEvent("Player jumped", jump);
    }

    GameObject* scenery = nullptr;
    Sprite* sprite = nullptr;
};

// What a reactor shows over the frames of one reaction.
struct Motion
{
    int frames = 0; // with an effect
    float most = 0; // the largest effect, signed
};
} // namespace

// -- Swinging -----------------------------------------------------------------------------------

struct SwingCase
{
    const char* name;
    bool jump;
    Direction facing;
    glm::vec2 point;
    float fraction;
    int sign;   // of the swing; 0 for none
    int frames; // of the swing
};

class Swing : public Reactor, public testing::WithParamInterface<SwingCase>
{
};

// With the velocity multiplier at 1 a push 100 units right of the anchor on the top starts the swing at
// -1 radian a second; under the acceleration of 6 it is back after 2/6 s, on the 22nd update.
TEST_P(Swing, TurnsLikeALeverAndComesBackToRest)
{
    const SwingCase& c = GetParam();
    auto* reactor = AddScenery(new RotateCollisionReactor());
    reactor->rotationVelocityMultiplier = 1.0f;
    if (c.jump)
        JumpOff(c.facing, c.point);
    else
        Hit(c.facing, c.point, c.fraction);

    Motion motion;
    for (int frame = 0; frame < 64; ++frame)
    {
        Frame();
        if (sprite->effectRotation != 0.0)
        {
            ++motion.frames;
            if (std::abs(sprite->effectRotation) > std::abs(motion.most))
                motion.most = static_cast<float>(sprite->effectRotation);
        }
    }
    EXPECT_EQ(motion.frames, c.frames);
    EXPECT_EQ(motion.most > 0.0f ? 1 : (motion.most < 0.0f ? -1 : 0), c.sign);
    if (c.sign != 0)
    {
        EXPECT_NEAR(std::abs(motion.most), 1.0 / 12.0, 0.01) << "w^2 / 2a";
    }
    EXPECT_EQ(reactor->direction, 0);
    EXPECT_EQ(reactor->angle, 0.0);
}

const SwingCase kSwings[] = {
    {"LandedRightOfTheAnchor", false, Direction::Up, {100.0f, 32.0f}, 0.5f, -1, 21},
    {"LandedLeftOfTheAnchor", false, Direction::Up, {-100.0f, 32.0f}, 0.5f, 1, 21},
    {"RestingOnItSwingsNothing", false, Direction::Up, {100.0f, 32.0f}, 0.01f, 0, 0},
    {"BumpedFromTheLeftBelowTheAnchor", false, Direction::Left, {-128.0f, -100.0f}, 0.5f, 1, 21},
    {"JumpedOff", true, Direction::Up, {-100.0f, 32.0f}, 0.0f, 1, 21},
};
INSTANTIATE_TEST_SUITE_P(Reactors, Swing, testing::ValuesIn(kSwings),
                         [](const testing::TestParamInfo<SwingCase>& info) { return info.param.name; });

TEST_F(Reactor, OnlyThePlayersTouchesOfItsOwnObjectSwingIt)
{
    auto* reactor = AddScenery(new RotateCollisionReactor());
    GameObject* other = MakeBox("Crate", {500.0f, 0.0f}, {32.0f, 32.0f});
    GameObjectManager::AddObject(other);
    Hit(Direction::Up, {100.0f, 32.0f}, 0.5f, other);
    EXPECT_EQ(reactor->direction, 0) << "a mover that is not a player";

    CollisionEventData elsewhere;
    elsewhere.mover = playerObject;
    elsewhere.obstacle = other;
    elsewhere.fraction = 0.5f;
    Events::TriggerEvent("Collision occured", elsewhere);
    EXPECT_EQ(reactor->direction, 0) << "another obstacle";
}

// An outline edge of no length has no normal: the touch swings nothing, and the game goes on.
TEST_F(Reactor, AZeroLengthEdgeSwingsNothing)
{
    auto* reactor = AddScenery(new RotateCollisionReactor());
    Collider* collider = ColliderOf(scenery);
    collider->localSegments = {{{-0.5f, 0.5f}, {0.0f, 0.0f}, Direction::Up}};
    collider->dirty = true;
    CollisionEventData hit;
    hit.mover = playerObject;
    hit.obstacle = scenery;
    hit.fraction = 0.5f;
    hit.obstacleSegment = 0;
    Events::TriggerEvent("Collision occured", hit);
    EXPECT_EQ(reactor->direction, 0);
    Frame();
    EXPECT_EQ(sprite->effectRotation, 0.0);
}

// A new push during a swing gives it the new starting speed from the current angle; when that swing
// ends the angle drops to 0 at once.
TEST_F(Reactor, APushDuringASwingKeepsTheAngle)
{
    auto* reactor = AddScenery(new RotateCollisionReactor());
    reactor->rotationVelocityMultiplier = 1.0f;
    Hit(Direction::Up, {100.0f, 32.0f});
    Frame(5);
    const double angle = reactor->angle;
    ASSERT_LT(angle, 0.0);
    Hit(Direction::Up, {100.0f, 32.0f});
    EXPECT_EQ(reactor->angle, angle);
    EXPECT_NEAR(reactor->angularVelocity, -1.0, 1e-6);
    for (int frame = 0; frame < 64 && reactor->direction != 0; ++frame)
        Frame();
    EXPECT_EQ(reactor->angle, 0.0);
}

// -- Wobbling -----------------------------------------------------------------------------------

struct WobbleCase
{
    const char* name;
    glm::vec2 initialRate;
    bool inAndOut;
    float fadeTime;
    int frames; // of the reaction
};

class Wobble : public Reactor, public testing::WithParamInterface<WobbleCase>
{
};

TEST_P(Wobble, SquashesAndStretchesThenStops)
{
    const WobbleCase& c = GetParam();
    auto* reactor = AddScenery(new ScaleCollisionReactor());
    reactor->initialScalingRate = c.initialRate;
    reactor->wobbleInAndOut = c.inAndOut;
    reactor->wobbleFadeTime = c.fadeTime;
    Hit(Direction::Left, {-128.0f, 0.0f}); // any hit counts
    ASSERT_TRUE(reactor->active);

    int frames = 0;
    bool stretched = false, squashed = false;
    for (int frame = 0; frame < 200 && reactor->active; ++frame)
    {
        Frame();
        if (reactor->active)
            ++frames;
        stretched = stretched || sprite->effectScale.x > 1.0f;
        squashed = squashed || sprite->effectScale.y < 1.0f;
    }
    EXPECT_FALSE(reactor->active);
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(stretched, c.frames > 1);
    EXPECT_EQ(squashed, c.frames > 1);
    Frame();
    EXPECT_EQ(sprite->effectScale, glm::vec2(1.0f));
}

// Without the wobble the rates of 15 come back under the pull of 40 in 0.75 s: the excursion ends on
// the 49th update. With it, a fade time of half a second ends the wobble after 33 updates.
const WobbleCase kWobbles[] = {
    {"NoInitialRateStopsAtOnce", {0.0f, 0.0f}, false, 1.0f, 0},
    {"OneExcursion", {15.0f, -15.0f}, false, 1.0f, 48},
    {"InAndOutFadesOut", {15.0f, -15.0f}, true, 0.5f, 32},
};
INSTANTIATE_TEST_SUITE_P(Reactors, Wobble, testing::ValuesIn(kWobbles),
                         [](const testing::TestParamInfo<WobbleCase>& info) { return info.param.name; });

// A wobbling scale reactor with a fade time of one second, hit from the left five frames ago.
ScaleCollisionReactor* Reactor::WobbleForFiveFrames()
{
    auto* reactor = AddScenery(new ScaleCollisionReactor());
    reactor->wobbleInAndOut = true;
    reactor->wobbleFadeTime = 1.0f;
    Hit(Direction::Left, {-128.0f, 0.0f});
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    return reactor;
}

// A designer dragging "Wobble fade time" to 0 while the wobble runs ends it, rather than scaling the
// sprite by the fade timer over a zero fade time.
TEST_F(Reactor, AFadeTimeDraggedToZeroMidWobbleEndsIt)
{
    ScaleCollisionReactor* reactor = WobbleForFiveFrames();
    ASSERT_TRUE(reactor->active);

    reactor->wobbleFadeTime = 0.0f;
    Frame();
    EXPECT_FALSE(reactor->active);
    EXPECT_EQ(sprite->effectScale, glm::vec2(1.0f));
    Frame();
    EXPECT_EQ(sprite->effectScale, glm::vec2(1.0f));
}

// Dragged shorter than what is left of the fade, the fade time shortens the fade: the swing stays
// within the wobble's own size instead of growing by the ratio of the two.
TEST_F(Reactor, AFadeTimeDraggedShorterMidWobbleDoesNotGrowTheSwing)
{
    ScaleCollisionReactor* reactor = WobbleForFiveFrames();
    ASSERT_TRUE(reactor->active);

    reactor->wobbleFadeTime = 0.05f;
    int frames = 0;
    for (; frames < 20 && reactor->active; ++frames)
    {
        Frame();
        // The sprite is scaled by 1 + m x value, where m is what is left of the fade, at most 1.
        if (reactor->active)
        {
            EXPECT_LE(std::fabs(sprite->effectScale.x - 1.0f), std::fabs(reactor->value.x) + 1e-4f)
                << "frame " << frames;
            EXPECT_LE(std::fabs(sprite->effectScale.y - 1.0f), std::fabs(reactor->value.y) + 1e-4f)
                << "frame " << frames;
        }
    }
    EXPECT_FALSE(reactor->active) << "the fade ends within the new time";
}

TEST_F(Reactor, TheWobbleFadeTimeIsShownOnlyWithTheWobble)
{
    auto* reactor = AddScenery(new ScaleCollisionReactor());
    reactor->wobbleInAndOut = false;
    const MemberList& members = reactor->GetMembers();
    ASSERT_EQ(members.size(), 4u);
    EXPECT_FALSE(members[3]->visible);
    reactor->wobbleInAndOut = true;
    reactor->GetMembers();
    EXPECT_TRUE(members[3]->visible);
}

// -- Dipping ------------------------------------------------------------------------------------

struct DipCase
{
    const char* name;
    bool jump;
    Direction facing;
    int frames; // with an offset
};

class Dip : public Reactor, public testing::WithParamInterface<DipCase>
{
};

// From -50 a second to above 50 under 400 a second takes a quarter of a second: 16 updates, sinking
// some 50^2 / (2 x 400) units at the deepest.
TEST_P(Dip, SinksUnderALandingOnItsTopAndComesBack)
{
    const DipCase& c = GetParam();
    auto* reactor = AddScenery(new TranslateCollisionReactor());
    if (c.jump)
        JumpOff(c.facing, {0.0f, 32.0f});
    else
        Hit(c.facing, {0.0f, 32.0f});

    Motion motion;
    for (int frame = 0; frame < 40; ++frame)
    {
        const bool active = reactor->active;
        Frame();
        EXPECT_EQ(sprite->effectOffset.x, 0.0f);
        if (active && reactor->active)
            ++motion.frames;
        motion.most = std::min(motion.most, sprite->effectOffset.y);
        // Stepped a frame at a time, the way back ends at most one frame's rise above its place.
        EXPECT_LE(sprite->effectOffset.y, 50.0f / 64.0f);
    }
    EXPECT_EQ(motion.frames, c.frames);
    if (c.frames != 0)
    {
        EXPECT_NEAR(motion.most, -50.0f * 50.0f / (2.0f * 400.0f), 0.5f);
    }
    EXPECT_FALSE(reactor->active);
}

const DipCase kDips[] = {
    {"LandedOn", false, Direction::Up, 16},
    {"JumpedOffItsTop", true, Direction::Up, 16},
    {"BumpedOnItsSideDoesNothing", false, Direction::Left, 0},
    {"JumpedOffItsSideDoesNothing", true, Direction::Right, 0},
};
INSTANTIATE_TEST_SUITE_P(Reactors, Dip, testing::ValuesIn(kDips),
                         [](const testing::TestParamInfo<DipCase>& info) { return info.param.name; });

// A real landing from the air: the sweep's own "Collision occured" makes the block dip.
TEST_F(Reactor, ALandingFromTheAirMakesItDip)
{
    auto* reactor = AddScenery(new TranslateCollisionReactor());
    player->MoveTo({0.0f, 150.0f});
    for (int frame = 0; frame < 60 && player->standingSurface == nullptr; ++frame)
        Frame();
    ASSERT_NE(player->standingSurface, nullptr);
    EXPECT_TRUE(reactor->active);
}
