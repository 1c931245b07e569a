// The ink splotch: it waits until the player comes close in height, grows to its largest size, and
// kills a player inside its circle, once.

#include <gtest/gtest.h>

#include "InkTestSupport.h"
#include "gameplay/InkSplotch.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{

class InkSplotchTest : public InkFixture
{
protected:
    // A splotch of scale 10 at (0, 0) that starts growing once the player is less than 100 below it,
    // grows 40 per second up to 60, and kills from a size above 20.
    InkSplotch* AddSplotch(float growthSpeed = 40.0f)
    {
        splotchObject = AddObject("Splotch", {0.0f, 0.0f});
        splotchObject->GetComponent<Transform>()->SetScale({10.0f, 10.0f});
        auto* splotch = new InkSplotch();
        splotch->growthSpeed = growthSpeed;
        splotch->triggerDistance = 100.0f;
        splotch->deathSize = 20.0f;
        splotch->maxSize = 60.0f;
        splotchObject->AddComponent(splotch);
        return splotch;
    }
    glm::vec2 Scale() const { return splotchObject->GetComponent<Transform>()->GetScale(); }

    GameObject* splotchObject = nullptr;
};

TEST_F(InkSplotchTest, ItWaitsForThePlayerToComeCloseInHeightThenGrowsToItsLargestSize)
{
    InkSplotch* splotch = AddSplotch();
    AddPlayer({500.0f, -150.0f});
    splotch->Update(0.5f);
    EXPECT_FALSE(splotch->triggered);
    EXPECT_EQ(splotch->size, 0.0f);

    playerObject->position.y = -99.0f;
    splotch->Update(0.5f);
    EXPECT_TRUE(splotch->triggered);
    EXPECT_EQ(splotch->size, 20.0f);
    EXPECT_EQ(Scale(), glm::vec2(30.0f, 30.0f));

    // Once triggered it goes on growing wherever the player goes; the last step may pass the largest
    // size, and then growth stops.
    playerObject->position.y = -5000.0f;
    splotch->Update(0.75f);
    EXPECT_EQ(splotch->size, 50.0f);
    splotch->Update(0.75f);
    EXPECT_EQ(splotch->size, 80.0f);
    splotch->Update(0.75f);
    EXPECT_EQ(splotch->size, 80.0f);
    EXPECT_EQ(Scale(), glm::vec2(90.0f, 90.0f));
}

TEST_F(InkSplotchTest, APlayerAboveTheSplotchTriggersIt)
{
    InkSplotch* splotch = AddSplotch();
    splotch->triggerDistance = 0.0f;
    AddPlayer({500.0f, 10.0f});
    splotch->Update(0.1f);
    EXPECT_TRUE(splotch->triggered);
}

TEST_F(InkSplotchTest, ItKillsAPlayerInsideItsCircleOnceBigEnough)
{
    struct Case
    {
        const char* what;
        float growthSpeed;
        glm::vec2 player;
        int deaths;
    };
    // After one second of growth at 40 the size is 40: a circle of radius 20.
    const Case cases[] = {
        {"inside", 40.0f, {12.0f, -12.0f}, 1},
        {"outside", 40.0f, {15.0f, -15.0f}, 0},
        {"inside, but too small to kill", 15.0f, {1.0f, 0.0f}, 0},
        {"a splotch that never grows", 0.0f, {0.0f, 0.0f}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameObjectManager::ClearObjects(ObjectState::Active);
        InkSplotch* splotch = AddSplotch(c.growthSpeed);
        Player* player = AddPlayer(c.player);
        EventCounter deaths("Player Death");
        splotch->Update(1.0f);
        EXPECT_EQ(deaths.count, c.deaths);
        EXPECT_EQ(player->dead, c.deaths == 1);
    }
}

// The player stays inside the ink while it sinks in and the view fills: a second death would post
// "Player Death" and play the reset sound again in every one of those frames.
TEST_F(InkSplotchTest, ADeadPlayerIsNotKilledAgain)
{
    InkSplotch* splotch = AddSplotch();
    AddPlayer({0.0f, -5.0f});
    EventCounter deaths("Player Death");
    for (int frame = 0; frame < 10; ++frame)
        splotch->Update(1.0f);
    EXPECT_EQ(deaths.count, 1);
}

TEST_F(InkSplotchTest, WithoutAPlayerNothingHappens)
{
    InkSplotch* splotch = AddSplotch();
    splotch->Update(1.0f);
    EXPECT_FALSE(splotch->triggered);
    EXPECT_EQ(Scale(), glm::vec2(10.0f, 10.0f));
    // A player object without its component is only not killed.
    AddObject("Player", {0.0f, 0.0f});
    splotch->Update(1.0f);
    splotch->Update(1.0f);
    EXPECT_EQ(splotch->size, 80.0f);
}

} // namespace
