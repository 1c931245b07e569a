#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "SpriteResources.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/FrameTiming.h"
#include "gameplay/Collider.h"
#include "gameplay/DummyBehavior.h"
#include "gameplay/Player.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"
#include "render/MeshManager.h"
#include "render/ShaderManager.h"
#include "render/Sprite.h"
#include "render/SpriteSourceManager.h"
#include "render/TextureManager.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/EventCounter.h"

using namespace VLMEngine;

namespace
{

// A dummy 64 x 128 units at (0, 0) that swings about the foot of its sprite (a punch on it turns it
// about the first edge of its collider, its right side), and the player in the
// scene store, 300 units to its left.
class DummyBehaviorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        engine = GameplayTest::StartSpriteResources();

        player = new GameObject(ObjectState::Active);
        player->name = "Player";
        player->AddComponent(new Transform());
        player->AddComponent(new Player());
        player->SetPosition({-300.0f, 0.0f});
        GameObjectManager::AddObject(player);

        dummy = new GameObject(ObjectState::Active);
        auto* transform = new Transform();
        dummy->AddComponent(transform);
        transform->SetScale({64.0f, 128.0f});
        sprite = new Sprite();
        sprite->rotationShakeAnchor = {0.0f, -0.5f};
        dummy->AddComponent(sprite);
        auto* collider = new Collider();
        dummy->AddComponent(collider);
        collider->size = {0.5f, 1.0f};
        collider->layout = Collider::Rectangle;
        collider->BuildSegments();
        behavior = new DummyBehavior();
        behavior->effectRadius = 100.0f;
        behavior->velocityMultiplier = 2.0f; // a punch gives about 1 radian a second
        dummy->AddComponent(behavior);
        GameObjectManager::AddObject(dummy);
        FrameTiming::dt = 0.05f;
    }
    void TearDown() override
    {
        GameObjectManager::ClearObjects(ObjectState::Active);
        FrameTiming::dt = 0.0f;
        EngineState::paused = false;
        engine.reset();
    }

    void Punch()
    {
        int nothing = 0;
        Events::TriggerEvent("Punch Hit", nothing);
    }

    std::unique_ptr<Testing::EngineHarness> engine;
    GameObject* player = nullptr;
    GameObject* dummy = nullptr;
    Sprite* sprite = nullptr;
    DummyBehavior* behavior = nullptr;
};

} // namespace

TEST_F(DummyBehaviorTest, ThePlayerCloseByIsToldToFightEveryFrame)
{
    Testing::EventCounter fight("Fight!");
    dummy->Update(0.05f);
    EXPECT_EQ(fight.count, 0);
    player->SetPosition({-60.0f, 40.0f});
    dummy->Update(0.05f);
    dummy->Update(0.05f);
    ASSERT_EQ(fight.count, 2);
    EXPECT_EQ(fight.payloads[0], player->GetComponent<Player>());
}

TEST_F(DummyBehaviorTest, APunchSwingsTheDummyAwayAndBackToRest)
{
    Punch();
    const double started = behavior->angularVelocity;
    ASSERT_NE(started, 0.0);
    EXPECT_EQ(behavior->stopVelocity, -started);
    EXPECT_EQ(behavior->swingDirection, started > 0.0 ? 1 : -1);

    // A second punch within 0.2 s changes nothing; the swing shows on the sprite.
    dummy->Update(0.05f);
    EXPECT_NE(sprite->effectRotation, 0.0);
    const double swinging = behavior->angularVelocity;
    Punch();
    EXPECT_EQ(behavior->angularVelocity, swinging);

    // The swing slows, turns and ends at rest.
    double largest = 0.0;
    for (int frame = 0; frame < 400 && behavior->swingDirection != 0; ++frame)
    {
        dummy->Update(0.05f);
        largest = std::max(largest, std::abs(behavior->angle));
    }
    EXPECT_EQ(behavior->swingDirection, 0);
    EXPECT_EQ(behavior->angle, 0.0);
    EXPECT_GT(largest, 0.0);

    // Once the cooldown has run out (with the game running), a punch swings it again.
    Punch();
    EXPECT_NE(behavior->angularVelocity, 0.0);
}

TEST_F(DummyBehaviorTest, TheCooldownStandsStillWhileThePauseLasts)
{
    Punch();
    EngineState::paused = true;
    for (int frame = 0; frame < 20; ++frame)
        dummy->Update(0.05f);
    EXPECT_FLOAT_EQ(behavior->cooldown, 0.2f);
}

// A punch from the left leans the dummy to the right (clockwise, a falling angle) and one from the right
// leans it to the left, wherever in the world the dummy stands.
TEST_F(DummyBehaviorTest, APunchSwingsTheDummyAwayFromTheSideItCameFrom)
{
    struct Case
    {
        glm::vec2 dummyAt;
        float playerSide; // the player's x from the dummy's
        int swing;        // the sign of the first lean
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, -300.0f, -1},    {{0.0f, 0.0f}, 300.0f, 1},         {{2000.0f, 700.0f}, -300.0f, -1},
        {{2000.0f, 700.0f}, 300.0f, 1}, {{-1500.0f, -900.0f}, -80.0f, -1}, {{-1500.0f, -900.0f}, 80.0f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "dummy at (" << c.dummyAt.x << ", " << c.dummyAt.y
                                        << "), player at " << c.playerSide);
        behavior->cooldown = 0.0f;
        behavior->swingDirection = 0;
        behavior->angle = 0.0;
        dummy->SetPosition(c.dummyAt);
        player->SetPosition(c.dummyAt + glm::vec2(c.playerSide, 0.0f));
        Punch();
        EXPECT_EQ(behavior->swingDirection, c.swing);
        dummy->Update(0.05f);
        EXPECT_EQ(behavior->angle > 0.0 ? 1 : -1, c.swing) << "angle " << behavior->angle;
    }
}
