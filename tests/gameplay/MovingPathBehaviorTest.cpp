// The swinging platform: where the triangle wave puts it over a period and in one long frame, the
// velocity it reports, a period that is no swing, restarts, copies, and the player it carries and
// pushes.

#include <cmath>

#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "gameplay/MovingPathBehavior.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{
class SwingRig : public PlayerRig
{
protected:
    // A bare object at `position` with a swing along `path` once every `period` seconds, stored.
    static MovingPathBehavior* AddSwing(glm::vec2 position, glm::vec2 path, float period,
                                        GameObject** made = nullptr)
    {
        auto* object = new GameObject(ObjectState::Active);
        object->name = "Swing";
        object->AddComponent(new Transform());
        object->SetPosition(position);
        object->AddComponent(MakeSwing(path, period));
        GameObjectManager::AddObject(object);
        if (made != nullptr)
            *made = object;
        return object->GetComponent<MovingPathBehavior>();
    }
    // A stored Solid box on a swing.
    static GameObject* AddSwingingSolid(const std::string& name, glm::vec2 center, glm::vec2 size,
                                        glm::vec2 path, float period)
    {
        GameObject* object = AddSolid(name, center, size);
        object->AddComponent(MakeSwing(path, period));
        return object;
    }
    static MovingPathBehavior* MakeSwing(glm::vec2 path, float period)
    {
        auto* swing = new MovingPathBehavior();
        swing->SetPath(path);
        swing->SetPeriod(period);
        return swing;
    }
};

struct SwingCase
{
    const char* name;
    int frames;
    float frameTime;
    float expectedX; // from a start at x 100, path (10, 0), period 2
};

class SwingOverAPeriod : public SwingRig, public testing::WithParamInterface<SwingCase>
{
};

TEST_P(SwingOverAPeriod, FollowsTheTriangleWave)
{
    const SwingCase& c = GetParam();
    GameObject* object = nullptr;
    AddSwing({100.0f, 7.0f}, {10.0f, 0.0f}, 2.0f, &object);
    for (int i = 0; i < c.frames; ++i)
        manager.Update(c.frameTime);
    EXPECT_NEAR(object->position.x, c.expectedX, 1e-4f);
    EXPECT_EQ(object->position.y, 7.0f);
}

const SwingCase kSwing[] = {
    {"AQuarterOut", 32, kDt, 105.0f},             // 0.5 s
    {"AtTheFarEnd", 64, kDt, 110.0f},             // 1 s
    {"HalfWayBack", 96, kDt, 105.0f},             // 1.5 s
    {"BackAtTheStart", 128, kDt, 100.0f},         // 2 s
    {"OneLongFrame", 1, 2.5f, 105.0f},            // a period and a quarter at once: on the way out
    {"ALongFrameOnTheWayBack", 1, 3.75f, 102.5f}, // 1.875 periods
    {"ManyPeriods", 3, 20.5f, 105.0f},            // 30.75 periods in three frames
};
INSTANTIATE_TEST_SUITE_P(Path, SwingOverAPeriod, testing::ValuesIn(kSwing),
                         [](const testing::TestParamInfo<SwingCase>& info) { return info.param.name; });
} // namespace

TEST_F(SwingRig, ASwingReportsItsVelocityFromTheFrameTimeAndNoneWhilePaused)
{
    MovingPathBehavior* swing = AddSwing({0.0f, 0.0f}, {0.0f, 64.0f}, 2.0f); // 64 a second each way
    glm::vec2 velocity(1.0f, 1.0f);
    FrameTiming::dt = kDt;
    swing->GetVelocity(velocity);
    EXPECT_NEAR(velocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(velocity.y, 64.0f, 1e-3f);

    Frame(64); // at the far end: from here it comes back
    swing->GetVelocity(velocity);
    EXPECT_NEAR(velocity.y, -64.0f, 1e-3f);

    // Asking changes nothing.
    const float phase = swing->phase;
    swing->GetVelocity(velocity);
    EXPECT_EQ(swing->phase, phase);

    EngineState::paused = true;
    swing->GetVelocity(velocity);
    EXPECT_EQ(velocity, glm::vec2(0.0f, 0.0f));
    EngineState::paused = false;
    FrameTiming::dt = 0.0f;
    swing->GetVelocity(velocity);
    EXPECT_EQ(velocity, glm::vec2(0.0f, 0.0f));
}

// The default period is 0: dividing by it gave positions that were not numbers. Such a swing now
// holds still and reports no velocity.
TEST_F(SwingRig, APeriodOfZeroOrLessHoldsTheObjectStill)
{
    for (float period : {0.0f, -1.0f, std::nanf("")})
    {
        SCOPED_TRACE(period);
        GameObject* object = nullptr;
        MovingPathBehavior* swing = AddSwing({30.0f, 40.0f}, {10.0f, 5.0f}, period, &object);
        FrameTiming::dt = kDt;
        Frame(10);
        manager.Update(0.0f);
        EXPECT_EQ(object->position, glm::vec2(30.0f, 40.0f));
        glm::vec2 velocity(1.0f, 1.0f);
        swing->GetVelocity(velocity);
        EXPECT_EQ(velocity, glm::vec2(0.0f, 0.0f));
        object->alive = false;
        manager.Update(0.0f);
    }
}

TEST_F(SwingRig, TheStartPointIsFixedAtInitAndASetterRestartsTheSwingFromIt)
{
    GameObject* object = nullptr;
    MovingPathBehavior* swing = AddSwing({100.0f, 0.0f}, {10.0f, 0.0f}, 2.0f, &object);
    EXPECT_EQ(swing->startPoint, glm::vec2(100.0f, 0.0f));
    Frame(32);
    ASSERT_NEAR(object->position.x, 105.0f, 1e-4f);

    // Moving the object away does not move the start: the next frame puts it back on the path.
    object->SetPosition(500.0f, 500.0f);
    Frame();
    EXPECT_NEAR(object->position.x, 105.0f + 10.0f / 64.0f, 1e-4f);
    EXPECT_NEAR(object->position.y, 0.0f, 1e-4f);

    for (int which = 0; which < 2; ++which)
    {
        SCOPED_TRACE(which == 0 ? "Period" : "Path");
        Frame(10);
        if (which == 0)
            swing->SetPeriod(2.0f);
        else
            swing->SetPath({10.0f, 0.0f});
        EXPECT_EQ(swing->phase, 0.0f);
        Frame();
        EXPECT_NEAR(object->position.x, 100.0f + 10.0f / 64.0f, 1e-4f);
    }
}

TEST_F(SwingRig, ACopySwingsFromTheSamePlaceRelativeToItsOwnObject)
{
    GameObject* original = nullptr;
    MovingPathBehavior* swing = AddSwing({100.0f, 20.0f}, {10.0f, 0.0f}, 2.0f, &original);
    auto* copy = swing->Clone();
    EXPECT_EQ(copy->startPoint, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(copy->GetPath(), glm::vec2(10.0f, 0.0f));
    EXPECT_EQ(copy->GetPeriod(), 2.0f);

    auto* other = new GameObject(ObjectState::Active);
    other->AddComponent(new Transform());
    other->SetPosition(300.0f, -20.0f);
    other->AddComponent(copy);
    GameObjectManager::AddObject(other);
    Frame(32);
    EXPECT_NEAR(original->position.x, 105.0f, 1e-4f);
    EXPECT_NEAR(other->position.x, 305.0f, 1e-4f);
    EXPECT_EQ(other->position.y, -20.0f);
}

// -- With the player ----------------------------------------------------------------------------

// 128 out and back in 4 seconds: one unit a frame, exactly. The player on it goes where it goes, out,
// round the turn and back.
TEST_F(SwingRig, ASwingingPlatformCarriesTheStandingPlayerOutAndBack)
{
    FrameTiming::dt = kDt; // what the carry reads the platform's velocity with
    GameObject* platform =
        AddSwingingSolid("Platform", {0.0f, -50.0f}, {400.0f, 100.0f}, {128.0f, 0.0f}, 4.0f);
    AddPlayer({0.0f, 32.0f});
    Settle();
    const float onIt = Position().x - platform->position.x;
    ASSERT_EQ(player->standingSurface, SolidOf(platform));

    float farthest = 0.0f;
    for (int frame = 0; frame < 256 - 2; ++frame)
    {
        Frame();
        farthest = std::max(farthest, Position().x);
        ASSERT_NEAR(Position().x - platform->position.x, onIt, 1e-3f) << "frame " << frame;
        ASSERT_NEAR(Position().y, 32.0f, 1e-3f) << "frame " << frame;
    }
    EXPECT_NEAR(platform->position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(farthest, onIt + 128.0f, 1e-3f);
    EXPECT_EQ(player->standingSurface, SolidOf(platform));
}

TEST_F(SwingRig, ASwingingLiftRaisesThePlayerAndLetsItDownAgain)
{
    FrameTiming::dt = kDt;
    GameObject* lift = AddSwingingSolid("Lift", {0.0f, -50.0f}, {400.0f, 100.0f}, {0.0f, 128.0f}, 4.0f);
    AddPlayer({0.0f, 32.0f});
    Settle();
    Frame(128 - 2); // at the top
    EXPECT_NEAR(lift->position.y, 78.0f, 1e-3f);
    EXPECT_NEAR(Position().y, 78.0f + 50.0f + 32.0f, 1e-3f);
    Frame(128); // down again
    EXPECT_NEAR(lift->position.y, -50.0f, 1e-3f);
    EXPECT_NEAR(Position().y, 32.0f, 1e-3f);
    EXPECT_EQ(player->standingSurface, SolidOf(lift));
}

TEST_F(SwingRig, ASwingingBlockPushesThePlayerOutOfItsWay)
{
    FrameTiming::dt = kDt;
    AddFloor();
    // A block left of the player, its right face at -50, swinging 256 to the right and back in 8 s.
    GameObject* block = AddSwingingSolid("Block", {-100.0f, 60.0f}, {100.0f, 100.0f}, {256.0f, 0.0f}, 8.0f);
    AddPlayer({0.0f, 32.0f});
    Settle();
    for (int frame = 0; frame < 120; ++frame)
    {
        Frame();
        const float blockRight = block->position.x + 50.0f;
        ASSERT_GE(Position().x - 16.0f, blockRight - 1e-3f) << "frame " << frame;
    }
    EXPECT_GT(Position().x, 60.0f);
}
