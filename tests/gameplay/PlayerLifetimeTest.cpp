// What the player points to may go away under it; degenerate geometry must not stop the game.

#include <cmath>

#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "gameplay/InkWave.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{
bool Finite(glm::vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

// -- Surfaces and the ink wave going away -------------------------------------------------------

TEST_F(PlayerRig, AStoodOnSurfaceWhoseObjectIsRemovedIsForgotten)
{
    GameObject* floor = AddFloor();
    AddPlayer({0.0f, 32.0f});
    Settle();
    ASSERT_EQ(player->standingSurface, SolidOf(floor));
    floor->alive = false;
    Frame(); // the dead-object pass announces and deletes it
    EXPECT_EQ(player->standingSurface, nullptr);
    EXPECT_EQ(player->lastSurface, nullptr);
    Frame(5);
    EXPECT_LT(Position().y, 32.0f) << "falls, nothing under it";
}

TEST_F(PlayerRig, ASurfaceComponentRemovedFromItsObjectIsForgotten)
{
    GameObject* floor = AddFloor();
    AddPlayer({0.0f, 32.0f});
    Settle();
    floor->RemoveComponent(SolidOf(floor));
    EXPECT_EQ(player->standingSurface, nullptr);
    EXPECT_EQ(player->lastSurface, nullptr);
    Frame(3);
}

TEST_F(PlayerRig, AJumpAfterTheLastSurfaceWentAwayPostsNoJumpPoint)
{
    PlayerValues values;
    values.jumpDelay = 3.0f * kDt;
    GameObject* floor = AddFloor();
    AddPlayer({0.0f, 32.0f}, values);
    Settle();
    EventCounter jumped("Player jumped");
    Press(kKeyW);
    Frame(); // the press: the take-off comes at the end of the third frame
    floor->alive = false;
    Frame(); // the floor goes at the end of this one
    ASSERT_EQ(player->lastSurface, nullptr);
    Frame();
    EXPECT_EQ(jumped.count, 0);
    EXPECT_EQ(player->velocity.y, values.jumpSpeed);
}

TEST_F(PlayerRig, TheInkWaveFoundWhileDeadIsForgottenWhenItGoes)
{
    auto addInk = []
    {
        auto* ink = new GameObject(ObjectState::Active);
        ink->name = "InkWave";
        ink->AddComponent(new Transform());
        ink->AddComponent(new InkWave());
        ink->SetPosition({0.0f, -1.0e6f});
        GameObjectManager::AddObject(ink);
        return ink;
    };
    GameObject* ink = addInk();
    AddPlayer({0.0f, 500.0f});
    player->Die();
    EventCounter death("Death");
    Frame();
    ASSERT_NE(player->inkWave, nullptr);
    EXPECT_EQ(death.count, 0) << "the ink is far below the view";

    // Its component goes: not used again, and without an ink wave "Death" comes every frame.
    ink->RemoveComponent(ink->GetComponent<InkWave>());
    Frame();
    EXPECT_EQ(player->inkWave, nullptr);
    EXPECT_EQ(death.count, 1);
    ink->alive = false;
    Frame();
    EXPECT_EQ(death.count, 2);

    // A new one is found; then its object goes.
    GameObject* second = addInk();
    Frame();
    EXPECT_EQ(player->inkWave, second->GetComponent<InkWave>());
    EXPECT_EQ(death.count, 2);
    second->alive = false;
    Frame();
    EXPECT_EQ(player->inkWave, nullptr);
    EXPECT_EQ(player->inkWaveObject, nullptr);
    Frame();
    EXPECT_EQ(death.count, 3);
}

// -- Degenerate geometry ------------------------------------------------------------------------

TEST_F(PlayerRig, ASolidWithoutLengthIsFallenThrough)
{
    AddSolid("Dot", {0.0f, 0.0f}, {0.0f, 0.0f});
    GameObject* line = MakeLine("Flat line", {0.0f, -50.0f}, {0.0f, 0.0f}, Direction::Up, true);
    line->AddComponent(new Solid());
    GameObjectManager::AddObject(line);
    AddPlayer({0.0f, 100.0f});
    Frame(40);
    EXPECT_TRUE(Finite(Position()));
    EXPECT_LT(Position().y, -100.0f);
}

TEST_F(PlayerRig, AFloorShrunkToNothingUnderThePlayerLetsItGoOn)
{
    GameObject* floor = AddFloor();
    AddPlayer({0.0f, 32.0f});
    Settle();
    // All four edges become (0, 0): the stood-on segment is now a zero-length "wall".
    floor->GetComponent<Transform>()->SetScale({0.0f, 0.0f});
    Press(kKeyD);
    Press(kKeyW);
    Frame(10);
    EXPECT_TRUE(Finite(Position()));
    EXPECT_TRUE(Finite(player->velocity));
}

TEST_F(PlayerRig, AStandingSegmentThatNoLongerExistsMakesThePlayerAirborne)
{
    GameObject* floor = AddFloor();
    AddPlayer({0.0f, 32.0f});
    Settle();
    ASSERT_EQ(player->standingSegment, 1);
    // The outline becomes a single one-way line: index 1 is gone.
    ColliderOf(floor)->BuildLineSegment({4000.0f, 0.0f}, {0.0f, 50.0f}, Direction::Up, true);
    Frame();
    EXPECT_TRUE(Finite(Position()));
    Frame(10);
    EXPECT_EQ(player->standingSurface, SolidOf(floor));
    EXPECT_EQ(player->standingSegment, 0);
    EXPECT_NEAR(Position().y, 32.0f, 1e-3f) << "landed on the new line, whose top is where the floor's was";
}

TEST_F(PlayerRig, AHazardSwitchedOffColliderComesBackOnceThePlayerFalls)
{
    AddFloor();
    AddPlayer({0.0f, 300.0f});
    player->velocity.y = 100.0f;
    ColliderOf(playerObject)->SetEnabled(false);
    // The check comes before gravity: the speeds 100, 68, 36, 4 keep it off; -28 turns it on, in
    // the fifth frame.
    Frame(4);
    EXPECT_FALSE(ColliderOf(playerObject)->IsEnabled());
    Frame();
    EXPECT_TRUE(ColliderOf(playerObject)->IsEnabled());
    Frame(60);
    EXPECT_NEAR(Position().y, 32.0f, 1e-3f);
}
