// The rising ink: the distance bands it reports, how its speed follows the player, the per-frame move,
// the slow-down after a checkpoint, the reversed wave, its sounds, and a player that goes away.

#include <gtest/gtest.h>

#include "InkTestSupport.h"
#include "render/InkWaveSystem.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{

using InkWaveTest = InkFixture;

TEST_F(InkWaveTest, DistanceBandsAreHeldInsideTheParametersRange)
{
    struct Case
    {
        float distance;
        float minimum, maximum;
        float band, sent;
    };
    const Case cases[] = {
        {-300.0f, 0.0f, 2.0f, 0.0f, 0.0f}, {699.9f, 0.0f, 2.0f, 0.0f, 0.0f},
        {700.0f, 0.0f, 2.0f, 1.0f, 1.0f},  {1699.9f, 0.0f, 2.0f, 1.0f, 1.0f},
        {1700.0f, 0.0f, 2.0f, 2.0f, 2.0f}, {1700.0f, 0.0f, 1.0f, 2.0f, 1.0f},
        {100.0f, 0.5f, 2.0f, 0.0f, 0.5f},  {5000.0f, 0.0f, 0.0f, 2.0f, 0.0f},
    };
    InkWave* wave = AddInk({0.0f, 0.0f});
    // The game's sound project gives the parameter 0 to 2.
    EXPECT_EQ(wave->distanceParameterMin, 0.0f);
    EXPECT_EQ(wave->distanceParameterMax, 2.0f);
    for (const Case& c : cases)
    {
        wave->distanceParameterMin = c.minimum;
        wave->distanceParameterMax = c.maximum;
        EXPECT_EQ(InkWave::DistanceBand(c.distance), c.band) << c.distance;
        EXPECT_EQ(wave->ParameterValue(c.distance), c.sent)
            << c.distance << " in " << c.minimum << ".." << c.maximum;
    }
}

TEST_F(InkWaveTest, EachUpdateSendsTheBandOfThePlayersHeightAboveTheInk)
{
    InkWave* wave = AddInk({0.0f, -1000.0f}, [](InkWave& w) { w.isMoving = true; });
    AddPlayer({0.0f, 800.0f});
    wave->Update(0.0f); // 1800 above
    EXPECT_EQ(DistanceParameter(), 2.0f);
    playerObject->position.y = -200.0f; // 800 above
    wave->Update(0.0f);
    EXPECT_EQ(DistanceParameter(), 1.0f);
    wave->distanceParameterMin = 0.5f;
    playerObject->position.y = inkObject->position.y + 10.0f;
    wave->Update(0.0f);
    EXPECT_EQ(DistanceParameter(), 0.5f);
}

TEST_F(InkWaveTest, SpeedFollowsThePlayersDistanceScaledByTheFrameTime)
{
    // The wave keeps its speed while the player is 100 to 1000 above it, slows by 2 per second below
    // that, down to 1, and speeds up by 4 per second above, up to 8.
    struct Case
    {
        const char* what;
        float playerHeight;
        float speed;
        float dt;
        float expected;
    };
    const Case cases[] = {
        {"between the bounds", 500.0f, 2.0f, 0.5f, 2.0f},
        {"at the lower bound", 100.0f, 2.0f, 0.5f, 2.0f},
        {"close: slows", 50.0f, 2.0f, 0.25f, 1.5f},
        {"close: slows twice as much in twice the time", 50.0f, 2.0f, 0.5f, 1.0f},
        {"close: not below the floor", 50.0f, 1.5f, 0.5f, 1.0f},
        {"far: speeds up", 1500.0f, 2.0f, 0.25f, 3.0f},
        {"far: not above the ceiling", 1500.0f, 7.5f, 0.5f, 8.0f},
        {"paused: unchanged", 1500.0f, 2.0f, 0.0f, 2.0f},
    };
    InkWave* wave = AddInk({0.0f, 0.0f});
    AddPlayer({0.0f, 0.0f});
    for (const Case& c : cases)
    {
        inkObject->SetPosition({0.0f, 0.0f});
        playerObject->position = {0.0f, c.playerHeight};
        wave->currentSpeed = c.speed;
        wave->Update(c.dt);
        EXPECT_FLOAT_EQ(wave->currentSpeed, c.expected) << c.what;
        // The move of the frame is the new speed itself, whatever the frame time.
        EXPECT_FLOAT_EQ(inkObject->position.y, c.expected) << c.what;
    }
}

TEST_F(InkWaveTest, TheMoveIsPerFrameAndPublishesTheHeightBeforeIt)
{
    InkWave* wave = AddInk({10.0f, -400.0f}, [](InkWave& w) { w.currentSpeed = 3.0f; });
    AddPlayer({0.0f, 0.0f});
    wave->Update(0.016f);
    EXPECT_EQ(InkWaveSystem::inkHeight, -400.0f);
    wave->Update(1.0f);
    EXPECT_EQ(InkWaveSystem::inkHeight, -397.0f);
    EXPECT_EQ(inkObject->position, glm::vec2(10.0f, -394.0f));
    glm::vec2 velocity;
    wave->GetVelocity(velocity);
    EXPECT_EQ(velocity, glm::vec2(0.0f, 3.0f));
}

TEST_F(InkWaveTest, ADeadPlayerFreezesTheSpeedButNotTheMove)
{
    InkWave* wave = AddInk({0.0f, 0.0f}, [](InkWave& w) { w.currentSpeed = 2.0f; });
    Player* player = AddPlayer({0.0f, 5000.0f}); // far: a living player would make it speed up
    player->dead = true;
    wave->Update(0.5f);
    EXPECT_EQ(wave->currentSpeed, 2.0f);
    EXPECT_EQ(inkObject->position.y, 2.0f);
}

TEST_F(InkWaveTest, AStoppedWaveStaysButStartsItsLoopAndPublishesItsHeight)
{
    InkWave* wave = AddInk({0.0f, -250.0f}, [](InkWave& w) { w.isMoving = false; });
    AddPlayer({0.0f, 5000.0f});
    InkWaveSystem::inkHeight = 0.0f;
    wave->Update(0.5f);
    EXPECT_EQ(inkObject->position.y, -250.0f);
    EXPECT_EQ(wave->currentSpeed, 2.0f);
    EXPECT_EQ(InkWaveSystem::inkHeight, -250.0f);
    EXPECT_TRUE(IsPlaying(InkWave::loopSound, "Ink Wave"));

    // Without any player it still moves at its speed once it moves at all.
    GameObjectManager::ClearObjects(ObjectState::Active);
    InkWave* alone = AddInk({0.0f, 0.0f}, [](InkWave& w) { w.currentSpeed = 4.0f; });
    alone->Update(0.5f);
    EXPECT_EQ(inkObject->position.y, 4.0f);
    EXPECT_EQ(alone->currentSpeed, 4.0f);
}

TEST_F(InkWaveTest, ACheckpointSlowsTheMoveForSlowTimeWithoutLoweringTheSpeed)
{
    InkWave* wave = AddInk({0.0f, 0.0f},
                           [](InkWave& w)
                           {
                               w.slowTime = 1.0f;
                               w.slowPercentage = 0.5f;
                               w.currentSpeed = 4.0f;
                           });
    AddPlayer({0.0f, 500.0f});
    glm::vec2 checkpoint(0.0f, 0.0f);
    Events::TriggerEvent("Checkpoint", checkpoint);
    EXPECT_EQ(wave->slowTimer, 1.0f);

    // 0.3 s frames: four slowed moves (the last takes the timer below 0), then a frame that only
    // clears the timer and moves at full speed, then full speed.
    const float moves[] = {2.0f, 2.0f, 2.0f, 2.0f, 4.0f, 4.0f};
    for (float expected : moves)
    {
        const float before = inkObject->position.y;
        wave->Update(0.3f);
        EXPECT_FLOAT_EQ(inkObject->position.y - before, expected);
        EXPECT_EQ(wave->currentSpeed, 4.0f);
    }
    EXPECT_EQ(wave->slowTimer, 0.0f);
}

TEST_F(InkWaveTest, WithoutSlowTimeACheckpointNeverSlows)
{
    InkWave* wave = AddInk({0.0f, 0.0f},
                           [](InkWave& w)
                           {
                               w.slowPercentage = 0.5f;
                               w.currentSpeed = 4.0f;
                           });
    AddPlayer({0.0f, 500.0f});
    glm::vec2 checkpoint(0.0f, 0.0f);
    Events::TriggerEvent("Checkpoint", checkpoint);
    wave->Update(0.3f);
    EXPECT_EQ(inkObject->position.y, 4.0f);
}

TEST_F(InkWaveTest, AReversedWaveWaitsAFrameThenSinksAtStartingSpeedPerSecond)
{
    InkWave* wave = AddInk({0.0f, 100.0f},
                           [](InkWave& w)
                           {
                               w.isReversed = true;
                               w.isMoving = false; // sinks all the same
                               w.startingSpeed = 40.0f;
                               w.currentSpeed = 3.0f;
                           });
    AddPlayer({0.0f, 5000.0f});
    wave->Update(0.5f);
    EXPECT_EQ(inkObject->position.y, 100.0f);
    EXPECT_TRUE(wave->reverseArmed);
    wave->Update(0.5f);
    EXPECT_EQ(inkObject->position.y, 80.0f);
    wave->Update(0.25f);
    EXPECT_EQ(inkObject->position.y, 70.0f);
    EXPECT_EQ(InkWaveSystem::inkHeight, 70.0f);
    glm::vec2 velocity;
    wave->GetVelocity(velocity);
    EXPECT_EQ(velocity, glm::vec2(0.0f, 3.0f));
    EXPECT_EQ(wave->currentSpeed, 3.0f);
    // No sound and no chase.
    EXPECT_FALSE(IsPlaying(InkWave::loopSound, "Ink Wave"));
    EXPECT_EQ(wave->GetPlayer(), nullptr);
}

TEST_F(InkWaveTest, TheLoopStopsAndTheFarBandIsSentWhenTheWaveGoes)
{
    InkWave* wave = AddInk({0.0f, 0.0f});
    AddPlayer({0.0f, 10.0f});
    wave->Update(0.016f);
    EXPECT_TRUE(IsPlaying(InkWave::loopSound, "Ink Wave"));
    EXPECT_EQ(DistanceParameter(), 0.0f);
    inkObject->alive = false;
    GameObjectManager().Update(0.016f); // the dead-object pass deletes it
    EXPECT_EQ(GameObjectManager::FindObject("InkWave"), nullptr);
    EXPECT_FALSE(IsPlaying(InkWave::loopSound, "Ink Wave"));
    EXPECT_EQ(DistanceParameter(), 2.0f);
}

TEST_F(InkWaveTest, ACloneStartsAtStartingSpeedWithoutLoopOrSlowDown)
{
    InkWave* wave = AddInk({0.0f, 0.0f},
                           [](InkWave& w)
                           {
                               w.startingSpeed = 1.25f;
                               w.currentSpeed = 6.0f;
                               w.slowTime = 2.0f;
                               w.slowPercentage = 0.3f;
                               w.isReversed = true;
                               w.reverseArmed = true;
                           });
    wave->loopStarted = true;
    wave->slowTimer = 1.0f;
    wave->distanceParameterMax = 1.0f;
    std::unique_ptr<InkWave> clone(wave->Clone());
    EXPECT_EQ(clone->currentSpeed, 1.25f);
    EXPECT_FALSE(clone->loopStarted);
    EXPECT_EQ(clone->slowTimer, 0.0f);
    EXPECT_TRUE(clone->reverseArmed);
    EXPECT_EQ(clone->slowTime, 2.0f);
    EXPECT_EQ(clone->slowPercentage, 0.3f);
    EXPECT_EQ(clone->maxSpeed, wave->maxSpeed);
    EXPECT_EQ(clone->distanceParameterMax, 1.0f);
    wave->loopStarted = false; // nothing was started for it
}

// The win sequence takes the Player component off its object, and a restart deletes the player object:
// the wave (and any clone of it) must forget the player instead of reading freed memory.
TEST_F(InkWaveTest, TheWaveForgetsAPlayerWhoseComponentOrObjectGoes)
{
    InkWave* wave = AddInk({0.0f, 0.0f});
    Player* player = AddPlayer({0.0f, 500.0f});
    wave->Update(0.016f);
    ASSERT_EQ(wave->GetPlayer(), player);
    std::unique_ptr<InkWave> clone(wave->Clone());
    EXPECT_EQ(clone->GetPlayer(), player);

    playerObject->RemoveComponent(player);
    wave->Update(0.016f);
    EXPECT_EQ(wave->GetPlayer(), nullptr);
    EXPECT_FLOAT_EQ(inkObject->position.y, 4.0f); // moves on at its speed

    auto* second = new Player();
    playerObject->AddComponent(second);
    wave->Update(0.016f);
    EXPECT_EQ(wave->GetPlayer(), second);
    playerObject->alive = false;
    GameObjectManager().Update(0.0f); // the dead-object pass announces and deletes it
    EXPECT_EQ(wave->GetPlayer(), nullptr);
    EXPECT_EQ(clone->GetPlayer(), nullptr);
    const float before = inkObject->position.y;
    wave->Update(0.016f);
    EXPECT_FLOAT_EQ(inkObject->position.y - before, 2.0f);
}

} // namespace

TEST_F(InkWaveTest, TheDrawPassKnowsTheWaveAsTheComponentThatDrawsTheInk)
{
    // The draw pass finds the ink by this name, to leave out what the ink paints over: under another
    // name, everything behind the ink would be filled in full again.
    EXPECT_EQ(ComponentTypeName<InkWave>(), InkWaveSystem::inkComponentType);
}
