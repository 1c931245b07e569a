// The level's special objects as the player meets them on the fixed-frame rig: springs, hazards,
// peaches, the checkpoint and crumbling platforms. The rig's values make the numbers exact: gravity
// takes 32 units per second off the speed every frame, and a frame moves speed / 64 units.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TouchRig.h"
#include "gameplay/BounceUp.h"
#include "gameplay/Checkpoint.h"
#include "gameplay/Collectible.h"
#include "gameplay/Crumbling.h"
#include "gameplay/Deadly.h"
#include "render/PerpetualEmitter.h"
#include "render/PerpetualEmitterTwo.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{
// The order of the "Landed" (L) and "Jump" (J) posts.
struct LandedJumpOrder
{
    LandedJumpOrder()
        : landed("Landed", this, &LandedJumpOrder::OnLanded), jump("Jump", this, &LandedJumpOrder::OnJump)
    {
    }
    void OnLanded(const EventData&) { order += 'L'; }
    void OnJump(const EventData&) { order += 'J'; }
    std::string order;
    EventSubscription landed;
    EventSubscription jump;
};
} // namespace

// -- Springs ------------------------------------------------------------------------------------

struct SpringCase
{
    const char* name;
    glm::vec2 start;
    int32_t key; // held toward the spring, 0 for none
    float rise;  // from the contact to the apex
};

class Spring : public TouchRig, public testing::WithParamInterface<SpringCase>
{
};

// From above or from the side, a spring throws the player up at its bounce speed (16 units a frame):
// the arc rises v^2 / 2g less half a frame's step, 256 - 8 units above the point of contact.
TEST_P(Spring, ThrowsThePlayerUpToTheApexOfItsBounceSpeedAndGivesTheDashBack)
{
    const SpringCase& c = GetParam();
    AddFloor();
    auto* spring = AddBox("Spring", {0.0f, 16.0f}, {64.0f, 32.0f}, new BounceUp());
    spring->bounceSpeed = 1024.0f;
    AddPlayer(c.start);
    if (c.key != 0)
        Settle();
    player->dashAvailable = false;
    LandedJumpOrder posts;
    if (c.key != 0)
        Press(c.key);

    float contactY = 0.0f;
    for (int frame = 0; frame < 200 && player->velocity.y <= 0.0f; ++frame)
    {
        Frame();
        contactY = Position().y;
    }
    ASSERT_EQ(player->velocity.y, 1024.0f);
    EXPECT_TRUE(player->dashAvailable);
    EXPECT_EQ(posts.order, "LJ");
    if (c.key != 0)
        Release(c.key);

    float highest = contactY;
    for (int frame = 0; frame < 64; ++frame)
    {
        Frame();
        highest = std::max(highest, Position().y);
    }
    EXPECT_EQ(highest - contactY, c.rise);
}

// Standing on the floor when it runs into the spring's side, the player is still pressed 10 units
// into the ground in the frame after.
const SpringCase kSprings[] = {
    {"FromAbove", {0.0f, 200.0f}, 0, 248.0f},
    {"FromTheSide", {-200.0f, 32.0f}, kKeyD, 238.0f},
};
INSTANTIATE_TEST_SUITE_P(Touch, Spring, testing::ValuesIn(kSprings),
                         [](const testing::TestParamInfo<SpringCase>& info) { return info.param.name; });

TEST_F(TouchRig, ASpringNeverSlowsAFasterPlayerAndOneThatMovesIntoThePlayerOnlyLaunchesIt)
{
    AddFloor();
    auto* spring = AddBox("Spring", {0.0f, -20.0f}, {64.0f, 24.0f}, new BounceUp());
    spring->bounceSpeed = 1024.0f;
    AddPlayer({0.0f, 32.0f});
    Settle();
    EventCounter jump("Jump");
    spring->GetOwner()->Move({0.0f, 16.0f}); // its top, at -8, rises into the player's feet at 0
    EXPECT_EQ(player->velocity.y, 1024.0f);
    EXPECT_EQ(jump.count, 0);
    EXPECT_EQ(spring->GetOwner()->position, glm::vec2(0.0f, -4.0f));

    player->velocity.y = 2000.0f;
    spring->GetOwner()->Move({0.0f, 1.0f});
    EXPECT_EQ(player->velocity.y, 2000.0f);
}

// -- Hazards ------------------------------------------------------------------------------------

struct HitCase
{
    const char* name;
    int health;
    float invulnerability; // timer before the hit
    bool dead;             // already
    int healthAfter;
    float velocityAfter;
    bool deadAfter;
    int deathPosts;
};

class HazardHit : public TouchRig, public testing::WithParamInterface<HitCase>
{
};

TEST_P(HazardHit, CostsHealthOrOnlyLaunchesAndTheLastPointKills)
{
    const HitCase& c = GetParam();
    AddPlayer({0.0f, 500.0f});
    Sprite* sprite = GivePlayerASprite();
    auto* spikes = AddBox("Spikes", {0.0f, 0.0f}, {128.0f, 32.0f}, new Deadly());
    player->health = c.health;
    player->invulnerabilityTimer = c.invulnerability;
    player->dead = c.dead;
    player->velocity = {0.0f, -100.0f};
    EventCounter death("Player Death");

    spikes->HurtPlayer(player);

    EXPECT_EQ(player->health, c.healthAfter);
    EXPECT_EQ(player->velocity.y, c.velocityAfter);
    EXPECT_EQ(player->dead, c.deadAfter);
    EXPECT_EQ(death.count, c.deathPosts);
    EXPECT_FALSE(ColliderOf(playerObject)->IsEnabled()) << "it passes through the hazard";
    const float window = c.dead ? 0.0f : (c.invulnerability != 0.0f ? c.invulnerability : 1.0f);
    EXPECT_EQ(player->invulnerabilityTimer, window) << "a hit that costs health starts the window";
    const bool fatal = c.deathPosts == 1;
    EXPECT_EQ(sprite->alpha, fatal ? 0.0f : 1.0f);
    EXPECT_EQ(sprite->GetDrawLayer(), fatal ? -999 : 0);
}

const HitCase kHits[] = {
    {"Hurts", 3, 0.0f, false, 2, 512.0f, false, 0},
    {"WhileInvulnerableOnlyLaunches", 3, 0.5f, false, 3, 512.0f, false, 0},
    {"InvulnerableAtTheLastPointSurvives", 1, 0.5f, false, 1, 512.0f, false, 0},
    {"TheLastPointKills", 1, 0.0f, false, 0, -100.0f, true, 1},
    {"TheDeadAreNotKilledAgain", 0, 0.0f, true, 0, -100.0f, true, 0},
};
INSTANTIATE_TEST_SUITE_P(Touch, HazardHit, testing::ValuesIn(kHits),
                         [](const testing::TestParamInfo<HitCase>& info) { return info.param.name; });

// Falling onto spikes: the move ends at the contact, and the player is thrown up through them with its
// collider off (512 a second: 28 frames up, the collider back at the top, 32 frames in all). It falls
// back onto them every half second: each hit that costs a point makes the next one find it still
// invulnerable, so the points go at the first, third and fifth hits, and the last one kills.
TEST_F(TouchRig, SpikesLaunchThePlayerAndHurtAgainOnlyAfterItsInvulnerability)
{
    AddBox("Spikes", {0.0f, 16.0f}, {128.0f, 32.0f}, new Deadly());
    AddPlayer({0.0f, 100.0f});
    EventCounter death("Player Death");
    struct Hit
    {
        int frame;
        int health;
        bool dead;
        bool operator==(const Hit&) const = default;
    };
    std::vector<Hit> hits;
    for (int frame = 1; frame <= 160 && !player->dead; ++frame)
    {
        Frame();
        if (player->velocity.y == 512.0f || player->dead)
        {
            hits.push_back({frame, player->health, player->dead});
            EXPECT_EQ(Position().y, 32.0f + 32.0f) << "frame " << frame << ": stops on the spikes' top";
            EXPECT_FALSE(ColliderOf(playerObject)->IsEnabled());
        }
    }
    const std::vector<Hit> expected{
        {12, 2, false}, {44, 2, false}, {76, 1, false}, {108, 1, false}, {140, 0, true}};
    EXPECT_EQ(hits, expected);
    EXPECT_EQ(death.count, 1);
}

TEST_F(TouchRig, AHazardMovingIntoADeadPlayerDoesNotKillItAgain)
{
    AddFloor();
    AddPlayer({0.0f, 32.0f});
    Settle();
    auto* spikes = AddBox("Spikes", {100.0f, 32.0f}, {32.0f, 32.0f}, new Deadly());
    player->health = 1;
    EventCounter death("Player Death");
    spikes->GetOwner()->Move({-80.0f, 0.0f});
    ASSERT_EQ(death.count, 1);
    ASSERT_TRUE(player->dead);
    ColliderOf(playerObject)->SetEnabled(true);
    spikes->GetOwner()->Move({80.0f, 0.0f});
    spikes->GetOwner()->Move({-80.0f, 0.0f});
    EXPECT_EQ(death.count, 1);
}

// -- Peaches ------------------------------------------------------------------------------------

struct PeachCase
{
    const char* name;
    int health;
    int startingHealth;
    int healthAfter;
};

class Peach : public TouchRig, public testing::WithParamInterface<PeachCase>
{
};

TEST_P(Peach, HealsToTwoOrTheStartingHealthIsCountedOnceAndVanishes)
{
    const PeachCase& c = GetParam();
    AddFloor();
    PlayerValues values;
    values.startingHealth = c.startingHealth;
    AddPlayer({0.0f, 32.0f}, values);
    Sprite* sprite = GivePlayerASprite();
    auto* peach = AddBox("Peach", {80.0f, 40.0f}, {32.0f, 32.0f}, new Collectible());
    auto* sparkles = new PerpetualEmitter();
    auto* sparklesTwo = new PerpetualEmitterTwo();
    peach->GetOwner()->AddComponent(sparkles);
    peach->GetOwner()->AddComponent(sparklesTwo);
    Settle();
    player->health = c.health;
    sprite->alpha = 0.6f; // the low-health blink
    EventCounter touched("Collectible touched");

    Press(kKeyD);
    ASSERT_TRUE(
        [&]
        {
            for (int frame = 0; frame < 120; ++frame)
            {
                Frame();
                if (Position().x > 160.0f)
                    return true;
            }
            return false;
        }())
        << "the peach does not stop the player";
    Release(kKeyD);
    EXPECT_EQ(touched.count, 1);
    EXPECT_EQ(player->health, c.healthAfter);
    if (c.healthAfter != 1)
    {
        EXPECT_EQ(sprite->alpha, 1.0f) << "the blink is over";
    }
    EXPECT_FALSE(ColliderOf(peach->GetOwner())->IsEnabled());
    EXPECT_EQ(peach->GetOwner()->GetComponent<Sprite>()->alpha, 0.0f);
    EXPECT_FALSE(sparkles->active) << "a taken peach stops sparkling";
    EXPECT_FALSE(sparklesTwo->active);

    // Back through where it was: it is gone.
    Press(kKeyA);
    Frame(100);
    Release(kKeyA);
    EXPECT_LT(Position().x, 0.0f);
    EXPECT_EQ(touched.count, 1);
}

const PeachCase kPeaches[] = {
    {"AtFullHealthLeavesTwo", 3, 3, 2},
    {"AtOneHealsToTwo", 1, 3, 2},
    {"NeverAboveTheStartingHealth", 1, 1, 1},
};
INSTANTIATE_TEST_SUITE_P(Touch, Peach, testing::ValuesIn(kPeaches),
                         [](const testing::TestParamInfo<PeachCase>& info) { return info.param.name; });

// -- The checkpoint -----------------------------------------------------------------------------

namespace
{
struct PositionRecorder
{
    PositionRecorder() : subscription("Checkpoint", this, &PositionRecorder::On) {}
    void On(const EventData& event) { positions.push_back(*event.Get<glm::vec2>()); }
    std::vector<glm::vec2> positions;
    EventSubscription subscription;
};
} // namespace

TEST_F(TouchRig, TheCheckpointPostsItsPositionOnceAndShowsRedWithItsColliderOff)
{
    AddFloor();
    AddPlayer({0.0f, 32.0f});
    auto* checkpoint = AddBox("Checkpoint", {100.0f, 64.0f}, {32.0f, 128.0f}, new Checkpoint());
    Settle();
    PositionRecorder posted;
    Press(kKeyD);
    for (int frame = 0; frame < 120 && Position().x < 200.0f; ++frame)
        Frame();
    Release(kKeyD);
    EXPECT_GT(Position().x, 200.0f) << "the player runs through it";
    ASSERT_EQ(posted.positions.size(), 1u);
    EXPECT_EQ(posted.positions[0], glm::vec2(100.0f, 64.0f));
    EXPECT_TRUE(checkpoint->activated);
    EXPECT_FALSE(ColliderOf(checkpoint->GetOwner())->IsEnabled());
    EXPECT_EQ(checkpoint->GetOwner()->GetComponent<Sprite>()->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));

    // Marked again (as after a restart) it posts nothing more; a copy starts afresh.
    ColliderOf(checkpoint->GetOwner())->SetEnabled(true);
    checkpoint->Activate();
    EXPECT_EQ(posted.positions.size(), 1u);
    EXPECT_FALSE(ColliderOf(checkpoint->GetOwner())->IsEnabled());
    std::unique_ptr<Checkpoint> copy(checkpoint->Clone());
    EXPECT_FALSE(copy->activated);
}

// -- Crumbling platforms ------------------------------------------------------------------------

struct CrumbleCase
{
    const char* name;
    float time;
    int framesAfterLanding; // until its collider is off, counting the landing frame as 0
};

class CrumblingPlatform : public TouchRig, public testing::WithParamInterface<CrumbleCase>
{
};

TEST_P(CrumblingPlatform, FallsAwayItsTimeAfterTheLandingAndStaysGone)
{
    const CrumbleCase& c = GetParam();
    GameObject* platform = MakeBox("CrumblingPlatform", {0.0f, -16.0f}, {128.0f, 32.0f});
    platform->AddComponent(new Sprite());
    platform->AddComponent(new Solid());
    auto* crumbling = new Crumbling();
    platform->AddComponent(crumbling);
    crumbling->SetCrumblingTime(c.time);
    GameObjectManager::AddObject(platform);
    AddPlayer({0.0f, 40.0f});

    int landing = -1;
    for (int frame = 0; frame < 30 && landing < 0; ++frame)
    {
        Frame();
        if (player->standingSurface != nullptr)
            landing = frame;
    }
    ASSERT_GE(landing, 0);
    EXPECT_TRUE(crumbling->crumbling || c.framesAfterLanding == 0);
    int fell = ColliderOf(platform)->IsEnabled() ? -1 : 0;
    for (int frame = 1; frame <= 64 && fell < 0; ++frame)
    {
        Frame();
        if (!ColliderOf(platform)->IsEnabled())
            fell = frame;
    }
    EXPECT_EQ(fell, c.framesAfterLanding);
    EXPECT_EQ(platform->GetComponent<Sprite>()->alpha, 0.0f);
    EXPECT_FALSE(crumbling->crumbling);

    const float y = Position().y;
    Frame(20);
    EXPECT_LT(Position().y, y - 20.0f) << "nothing holds the player up any more";
    EXPECT_FALSE(ColliderOf(platform)->IsEnabled());
    EXPECT_EQ(platform->GetComponent<Sprite>()->alpha, 0.0f);
}

const CrumbleCase kCrumbles[] = {
    {"AtOnceWithNoTime", 0.0f, 0},
    {"HalfASecondLater", 0.5f, 31},
};
INSTANTIATE_TEST_SUITE_P(Touch, CrumblingPlatform, testing::ValuesIn(kCrumbles),
                         [](const testing::TestParamInfo<CrumbleCase>& info) { return info.param.name; });

// The shake's formula wants rand() in 0 to 32767: with the C library's 31 bits the platform would leap
// across the screen.
TEST_F(TouchRig, TheShakeStaysWithinItsReach)
{
    int lowest = 32767, highest = 0;
    for (int i = 0; i < 4000; ++i)
    {
        const int r = Crumbling::DrawShake();
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    EXPECT_GE(lowest, 0);
    EXPECT_LE(highest, 32767);
    EXPECT_LT(lowest, 1000);
    EXPECT_GT(highest, 31767);

    GameObject* platform = MakeBox("CrumblingPlatform", {0.0f, 0.0f}, {128.0f, 32.0f});
    auto* sprite = new Sprite();
    platform->AddComponent(sprite);
    auto* crumbling = new Crumbling();
    platform->AddComponent(crumbling);
    crumbling->SetCrumblingTime(2.0f);
    GameObjectManager::AddObject(platform);
    crumbling->StartCrumbling();
    for (int frame = 1; frame <= 64; ++frame)
    {
        Frame();
        const float e = frame * kDt;
        const float reach = 2.5f * e * e + 1e-4f;
        ASSERT_LE(std::abs(sprite->effectOffset.x), reach) << "frame " << frame;
        ASSERT_LE(std::abs(sprite->effectOffset.y), reach) << "frame " << frame;
    }
    crumbling->StartCrumbling(); // landing again changes nothing
    EXPECT_EQ(crumbling->countdown, 1.0f);
}
