// The player's chained swept move: its step limit, the work list, one-way lines, and surfaces that
// move into the player or carry it.

#include <vector>

#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "gameplay/MovementBehavior.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{
const PlayerValues kValues;

// A collidable that sends the player back the way it came with what is left of the move, and counts
// its hits.
class Bouncer : public PlayerCollidable
{
public:
    Bouncer() : PlayerCollidable(ComponentTypeName<Bouncer>()) {}
    Bouncer* Clone() const override { return new Bouncer(*this); }
    bool OnPlayerCollision(Player*, glm::vec2* remaining, WorkList& workList, int32_t) override
    {
        ++hits;
        if (pushed.empty())
            workList.push_back(-*remaining);
        for (const glm::vec2& motion : pushed)
            workList.push_back(motion);
        return false;
    }
    void Move(glm::vec2 delta) override { owner->position += delta; }
    int hits = 0;
    std::vector<glm::vec2> pushed; // pushed in this order instead of the bounce, when not empty
};

GameObject* AddBouncer(const std::string& name, glm::vec2 center, glm::vec2 size)
{
    GameObject* object = MakeBox(name, center, size);
    object->AddComponent(new Bouncer());
    GameObjectManager::AddObject(object);
    return object;
}

// Moves its object at a fixed velocity, through GameObject::Move, and reports that velocity.
class Conveyor : public MovementBehavior
{
public:
    explicit Conveyor(glm::vec2 velocity = {0, 0})
        : MovementBehavior(ComponentTypeName<Conveyor>()), velocity(velocity)
    {
    }
    Conveyor* Clone() const override { return new Conveyor(*this); }
    void GetVelocity(glm::vec2& out) const override { out = velocity; }
    void Update(float dt) override { owner->Move(dt * velocity); }
    glm::vec2 velocity;
};
} // namespace

// -- The chain of steps -------------------------------------------------------------------------

// A corridor 4 wider than the player between two bouncers. A move of 20 to the right: 2 to the right
// wall (0.1 of it), 18 back: 4 to the left wall, 14 forth: 4, 10 back: 4, 6 forth: 4, leaving 2 to go
// back. That sixth motion is dropped, so the player stays touching the right wall.
TEST_F(PlayerRig, AMoveTakesAtMostFiveStepsAndDropsTheSixth)
{
    GameObject* left = AddBouncer("Left", {-16.0f - 2.0f - 50.0f, 0.0f}, {100.0f, 200.0f});
    GameObject* right = AddBouncer("Right", {16.0f + 2.0f + 50.0f, 0.0f}, {100.0f, 200.0f});
    AddPlayer({0.0f, 0.0f});
    player->MoveWithCollision({20.0f, 0.0f}, true, nullptr);
    EXPECT_EQ(left->GetComponent<Bouncer>()->hits + right->GetComponent<Bouncer>()->hits, 5);
    EXPECT_EQ(right->GetComponent<Bouncer>()->hits, 3);
    EXPECT_NEAR(Position().x, 2.0f, 1e-4f);
    EXPECT_EQ(Position().y, 0.0f);
}

TEST_F(PlayerRig, AZeroMotionOnTopOfTheWorkListEndsTheMoveAtOnce)
{
    // The wall pushes (0, 5) and then (0, 0): the move ends without the (0, 5).
    GameObject* wall = AddBouncer("Wall", {16.0f + 2.0f + 50.0f, 0.0f}, {100.0f, 200.0f});
    wall->GetComponent<Bouncer>()->pushed = {{0.0f, 5.0f}, {0.0f, 0.0f}};
    AddPlayer({0.0f, 0.0f});
    player->MoveWithCollision({2.0f, 0.0f}, true, nullptr); // reaches the wall exactly: no hit
    EXPECT_EQ(wall->GetComponent<Bouncer>()->hits, 0);
    player->MoveWithCollision({1.0f, 0.0f}, true, nullptr); // touching: hit at 0, nothing left
    EXPECT_EQ(wall->GetComponent<Bouncer>()->hits, 1);
    EXPECT_EQ(Position(), glm::vec2(2.0f, 0.0f));
}

TEST_F(PlayerRig, TheEarliestHitOfAStepWinsAndTheLaterObstacleOnlyWhenStrictlyEarlier)
{
    // Two floors, the lower one stored first: falling 10 meets the upper one (2 below) first.
    GameObject* lower = AddSolid("Lower", {0.0f, -55.0f}, {400.0f, 100.0f}); // top -5
    GameObject* upper = AddSolid("Upper", {0.0f, -52.0f}, {400.0f, 100.0f}); // top -2
    AddPlayer({0.0f, 32.0f});
    CollisionRecorder instant("Collision occured (instant)");
    player->MoveWithCollision({0.0f, -10.0f}, true, nullptr);
    EXPECT_EQ(player->standingSurface, SolidOf(upper));
    EXPECT_NEAR(Position().y, 30.0f, 1e-4f);
    // The lower floor posted its hit first (it was tested first), then the earlier one improved it.
    ASSERT_EQ(instant.hits.size(), 2u);
    EXPECT_EQ(instant.hits[0].obstacle, lower);
    EXPECT_EQ(instant.hits[1].obstacle, upper);
}

TEST_F(PlayerRig, ATieGoesToTheSurfaceFirstInStoreOrderThroughEveryChangeToTheStore)
{
    // Equal floors (top -2) under the player: every fall of 10 meets them all at the same fraction.
    const glm::vec2 center{0.0f, -52.0f}, size{400.0f, 100.0f};
    GameObject* first = AddSolid("First", center, size);
    GameObject* second = AddSolid("Second", center, size);
    AddPlayer({0.0f, 32.0f});

    // On the first hit of the first fall, the hit floor leaves the surface layer and a third floor is
    // stored. The fall still ends on the floor it hit: the surfaces of a step are taken before it.
    struct Reshuffle
    {
        Reshuffle() : subscription("Collision occured (instant)", this, &Reshuffle::On) {}
        void On(const EventData& event)
        {
            if (done)
                return;
            done = true;
            event.Get<CollisionEventData>()->obstacle->SetLayer(2);
            late = AddSolid("Late", {0.0f, -52.0f}, {400.0f, 100.0f});
        }
        bool done = false;
        GameObject* late = nullptr;
        EventSubscription subscription;
    } reshuffle;
    auto fall = [this]
    {
        player->MoveTo({0.0f, 32.0f});
        player->MoveWithCollision({0.0f, -10.0f}, true, nullptr);
        EXPECT_NEAR(Position().y, 30.0f, 1e-4f);
        return player->standingSurface;
    };
    EXPECT_EQ(fall(), SolidOf(first));
    ASSERT_NE(reshuffle.late, nullptr);
    EXPECT_EQ(fall(), SolidOf(second)); // First is off the surface layer

    first->SetLayer(1);  // back, behind Late
    second->SetLayer(1); // re-keyed to its own layer: now last
    EXPECT_EQ(fall(), SolidOf(reshuffle.late));
    reshuffle.late->SetLayer(0);
    EXPECT_EQ(fall(), SolidOf(first));
}

namespace
{
// On a hit, pushes the player back the way it came with what is left, then moves the player up by
// `lift` through a move of its own, started inside the outer one (and ignoring this collidable).
class LiftingBouncer : public PlayerCollidable
{
public:
    LiftingBouncer() : PlayerCollidable(ComponentTypeName<LiftingBouncer>()) {}
    LiftingBouncer* Clone() const override { return new LiftingBouncer(*this); }
    bool OnPlayerCollision(Player* player, glm::vec2* remaining, WorkList& workList, int32_t) override
    {
        ++hits;
        workList.push_back(-*remaining);
        player->MoveWithCollision({0.0f, lift}, false, this);
        return false;
    }
    void Move(glm::vec2 delta) override { owner->position += delta; }
    int hits = 0;
    float lift = 3.0f;
};
} // namespace

// A move started inside another (from a collidable's reaction) has its own work list and obstacle
// list: the outer move still goes on with the motion the reaction pushed.
TEST_F(PlayerRig, AMoveStartedInsideAnotherLeavesTheOuterWorkListAlone)
{
    GameObject* wall = MakeBox("Wall", {16.0f + 2.0f + 50.0f, 0.0f}, {100.0f, 200.0f});
    wall->AddComponent(new LiftingBouncer());
    GameObjectManager::AddObject(wall);
    AddPlayer({0.0f, 0.0f});
    // 2 to the wall (a third of the move), lifted 3 by the inner move, then the 4 left back.
    player->MoveWithCollision({6.0f, 0.0f}, true, nullptr);
    EXPECT_EQ(wall->GetComponent<LiftingBouncer>()->hits, 1);
    EXPECT_NEAR(Position().x, -2.0f, 1e-4f);
    EXPECT_NEAR(Position().y, 3.0f, 1e-4f);
    // The next move starts from its own motion alone, not from anything a previous move left.
    player->MoveWithCollision({-1.0f, 0.0f}, true, nullptr);
    EXPECT_NEAR(Position().x, -3.0f, 1e-4f);
    EXPECT_NEAR(Position().y, 3.0f, 1e-4f);
}

TEST_F(PlayerRig, WithoutAColliderThePlayerMovesFreely)
{
    AddFloor();
    AddPlayer({0.0f, 100.0f});
    playerObject->RemoveComponent(playerObject->GetComponent<Collider>());
    player->MoveWithCollision({3.0f, -500.0f}, true, nullptr);
    EXPECT_EQ(Position(), glm::vec2(3.0f, -400.0f));
}

// -- One-way lines ------------------------------------------------------------------------------

namespace
{
GameObject* AddLineSolid(const std::string& name, glm::vec2 center, float width, bool oneWay)
{
    GameObject* object = MakeLine(name, center, {width, 0.0f}, Direction::Up, oneWay);
    object->AddComponent(new Solid());
    GameObjectManager::AddObject(object);
    return object;
}
} // namespace

TEST_F(PlayerRig, AOneWayLineLetsThePlayerUpThroughAndCatchesItFromAbove)
{
    GameObject* line = AddLineSolid("Ledge", {0.0f, 200.0f}, 400.0f, true);
    AddPlayer({0.0f, 100.0f}); // top at 132, under the line
    player->velocity.y = kValues.jumpSpeed;
    EventCounter landed("Landed");
    float top = Position().y;
    for (int frame = 0; frame < 120 && player->standingSurface == nullptr; ++frame)
    {
        Frame();
        top = std::max(top, Position().y);
    }
    EXPECT_GT(top - 32.0f, 200.0f) << "rose through the line";
    EXPECT_EQ(player->standingSurface, SolidOf(line));
    EXPECT_NEAR(Position().y, 232.0f, 1e-3f);
    EXPECT_EQ(landed.count, 1);
}

TEST_F(PlayerRig, ATwoWayLineStopsAJumpFromBelow)
{
    // The band's lower face is 0.1 under the line. The head bumps it: the vertical speed is gone, the
    // player does not stand, and falls back.
    AddLineSolid("Bar", {0.0f, 200.0f}, 400.0f, false);
    AddPlayer({0.0f, 100.0f});
    player->velocity.y = kValues.jumpSpeed;
    player->jumpHoldTimer = 1.0f;
    player->wallRunTimer = -1.0f;
    float top = Position().y;
    for (int frame = 0; frame < 30; ++frame)
    {
        Frame();
        top = std::max(top, Position().y);
    }
    EXPECT_NEAR(top + 32.0f, 199.9f, 1e-3f);
    EXPECT_EQ(player->standingSurface, nullptr);
    EXPECT_LT(Position().y, top);
    EXPECT_EQ(player->wallRunTimer, 0.0f) << "a bump on the head readies the wall run again";
}

// -- Surfaces that move -------------------------------------------------------------------------

TEST_F(PlayerRig, APlatformRisingIntoThePlayerPushesItUpAndCarriesIt)
{
    // The platform's top is 5 under the player's bottom; it rises by 20 through GameObject::Move: it
    // meets the player after a quarter and pushes it by the other 15, then stands it on itself.
    GameObject* platform = AddSolid("Platform", {0.0f, -50.0f}, {200.0f, 100.0f}); // top 0
    AddPlayer({0.0f, 37.0f});
    platform->Move({0.0f, 20.0f});
    EXPECT_EQ(platform->position, glm::vec2(0.0f, -30.0f));
    EXPECT_NEAR(Position().y, 37.0f + 15.0f, 1e-4f);
    EXPECT_EQ(player->standingSurface, SolidOf(platform));
    EXPECT_EQ(player->lastSurface, SolidOf(platform));
    EXPECT_EQ(player->standingSegment, 1);
}

TEST_F(PlayerRig, APlatformComingDownOntoTheHeadPushesWithoutStanding)
{
    GameObject* platform = AddSolid("Crusher", {0.0f, 32.0f + 5.0f + 50.0f}, {200.0f, 100.0f}); // bottom 37
    AddPlayer({0.0f, 0.0f});                                                                    // top at 32
    platform->Move({0.0f, -20.0f});
    EXPECT_NEAR(Position().y, -15.0f, 1e-4f);
    EXPECT_EQ(player->standingSurface, nullptr);
}

TEST_F(PlayerRig, AMovingPlatformCarriesTheStandingPlayer)
{
    GameObject* platform = AddSolid("Platform", {0.0f, -50.0f}, {400.0f, 100.0f});
    platform->AddComponent(new Conveyor({64.0f, 0.0f}));
    AddPlayer({0.0f, 32.0f});
    Settle();
    const glm::vec2 start = Position();
    const glm::vec2 platformStart = platform->position;
    Frame(10);
    // Both go 64 x dt = 1 per frame: the player by the carry, the platform by its behaviour.
    EXPECT_NEAR(Position().x - start.x, 10.0f, 1e-3f);
    EXPECT_NEAR(platform->position.x - platformStart.x, 10.0f, 1e-3f);
    EXPECT_NEAR(Position().y, 32.0f, 1e-3f);
    EXPECT_EQ(player->standingSurface, SolidOf(platform));
}

TEST_F(PlayerRig, OnlyTheFirstMovementBehaviourOfAPlatformCarries)
{
    GameObject* platform = AddSolid("Platform", {0.0f, -50.0f}, {400.0f, 100.0f});
    auto* first = new Conveyor({0.0f, 0.0f});
    auto* second = new Conveyor({64.0f, 0.0f});
    platform->AddComponent(first);
    platform->AddComponent(second);
    AddPlayer({0.0f, 32.0f});
    Settle();
    const glm::vec2 start = Position();
    const float platformStart = platform->position.x;
    Frame(10);
    // The first reports (0, 0): the player is not carried, though the second moves the platform.
    EXPECT_EQ(Position(), start);
    EXPECT_NEAR(platform->position.x - platformStart, 10.0f, 1e-3f);
}

TEST_F(PlayerRig, ARisingPlatformCarriesThePlayerUp)
{
    GameObject* platform = AddSolid("Lift", {0.0f, -50.0f}, {400.0f, 100.0f});
    platform->AddComponent(new Conveyor({0.0f, 64.0f}));
    AddPlayer({0.0f, 32.0f});
    Frame(12);
    EXPECT_NEAR(Position().y - 32.0f, platform->position.y + 50.0f, 1e-3f);
    EXPECT_EQ(player->standingSurface, SolidOf(platform));
    EXPECT_GT(platform->position.y, -50.0f + 10.0f);
}

// -- What a move keeps of the surfaces between moves ---------------------------------------------

namespace
{
// A change to the level made between two falls of 10 from y 32 onto a floor with its top at -2.
struct BetweenMoves
{
    const char* name;
    void (*change)(GameObject* floor);
    float landsAt;      // the player's y after the second fall
    bool standsOnFloor; // whether it then stands on the floor
};

const BetweenMoves kBetweenMoves[] = {
    {"Nothing", [](GameObject*) {}, 30.0f, true},
    {"Moved",
     [](GameObject* floor) {
         floor->Move({0.0f, -3.0f});
     },
     27.0f, true},
    {"Resized",
     [](GameObject* floor) {
         ColliderOf(floor)->SetSize({400.0f, 98.0f});
     },
     29.0f, true},
    {"Disabled", [](GameObject* floor) { ColliderOf(floor)->SetEnabled(false); }, 22.0f, false},
    {"ColliderRemoved", [](GameObject* floor) { floor->RemoveComponent(ColliderOf(floor)); }, 22.0f, false},
    // The floor keeps its Solid (and its place on the surface layer) and gets a new, lower collider.
    {"ColliderReplaced",
     [](GameObject* floor)
     {
         floor->RemoveComponent(ColliderOf(floor));
         auto* collider = new Collider();
         floor->AddComponent(collider);
         collider->size = {400.0f, 96.0f};
         collider->layout = Collider::Rectangle;
         collider->BuildSegments();
     },
     28.0f, true},
    {"SolidRemoved", [](GameObject* floor) { floor->RemoveComponent(floor->GetComponent<Solid>()); }, 22.0f,
     false},
    {"LeftTheSurfaceLayer", [](GameObject* floor) { floor->SetLayer(2); }, 22.0f, false},
};

class KeptSurfaces : public PlayerRig, public testing::WithParamInterface<BetweenMoves>
{
};
} // namespace

TEST_P(KeptSurfaces, ASurfaceIsMetWhereAndAsItIsNowWhateverChangedSinceTheLastMove)
{
    const BetweenMoves& c = GetParam();
    GameObject* floor = AddSolid("Floor", {0.0f, -52.0f}, {400.0f, 100.0f}); // top -2
    AddPlayer({0.0f, 32.0f});
    player->MoveWithCollision({0.0f, -10.0f}, true, nullptr);
    ASSERT_NEAR(Position().y, 30.0f, 1e-4f);
    ASSERT_EQ(player->standingSurface, SolidOf(floor));

    c.change(floor);
    player->MoveTo({0.0f, 32.0f});
    player->MoveWithCollision({0.0f, -10.0f}, true, nullptr);
    EXPECT_NEAR(Position().y, c.landsAt, 1e-4f);
    EXPECT_EQ(player->standingSurface != nullptr, c.standsOnFloor);
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptSurfaces, testing::ValuesIn(kBetweenMoves),
                         [](const testing::TestParamInfo<BetweenMoves>& info) { return info.param.name; });

namespace
{
// What a handler of the first "Collision occured (instant)" of a fall does to the level while the
// sweep runs. The fall of 10 from y 32 first meets "First" (top -8, stored first); "Far" lies out of
// reach at x 1000 (top -3) and "Near" under the player (top -1, stored last).
struct MidSweep
{
    const char* name;
    void (*change)(GameObject* player, GameObject* far, GameObject* near);
    glm::vec2 endsAt;     // where the player ends
    const char* standsOn; // the object whose Solid the player stands on
};

const MidSweep kMidSweeps[] = {
    {"Nothing", [](GameObject*, GameObject*, GameObject*) {}, {0.0f, 31.0f}, "Near"},
    // Far comes under the player: it is met where it now is, before Near.
    {"FarMovedUnderThePlayer",
     [](GameObject*, GameObject* far, GameObject*) {
         far->SetPosition({0.0f, -50.5f});
     },
     {0.0f, 31.5f},
     "Far"},
    // Near's collider goes away: Near is not met (and its removed collider not read).
    {"NearLosesItsCollider",
     [](GameObject*, GameObject*, GameObject* near) { near->RemoveComponent(ColliderOf(near)); },
     {0.0f, 24.0f},
     "First"},
    // Near's collider is replaced by a higher one (top -0.5): the new one is met.
    {"NearGetsANewCollider",
     [](GameObject*, GameObject*, GameObject* near)
     {
         Collider* old = ColliderOf(near);
         auto* collider = new Collider();
         near->AddComponent(collider);
         collider->size = {400.0f, 101.0f};
         collider->layout = Collider::Rectangle;
         collider->BuildSegments();
         near->RemoveComponent(old);
     },
     {0.0f, 31.5f},
     "Near"},
    // Near grows up to the player's feet: met at once.
    {"NearResized",
     [](GameObject*, GameObject*, GameObject* near) {
         ColliderOf(near)->SetSize({400.0f, 102.0f});
     },
     {0.0f, 32.0f},
     "Near"},
    // The player itself is put above Far: the later surfaces are tested against where it now is, so
    // Far (3 below) is met; Near, now out of reach, is not.
    {"PlayerMovedOverFar",
     [](GameObject* player, GameObject*, GameObject*) {
         player->SetPosition({1000.0f, 32.0f});
     },
     {1000.0f, 29.0f},
     "Far"},
};

class SurfacesChangedMidSweep : public PlayerRig, public testing::WithParamInterface<MidSweep>
{
};
} // namespace

TEST_P(SurfacesChangedMidSweep, TheSurfacesAfterAHitAreTestedAsTheHitsHandlersLeftThem)
{
    const MidSweep& c = GetParam();
    GameObject* first = AddSolid("First", {0.0f, -58.0f}, {400.0f, 100.0f}); // top -8
    GameObject* far = AddSolid("Far", {1000.0f, -53.0f}, {400.0f, 100.0f});  // top -3
    GameObject* near = AddSolid("Near", {0.0f, -51.0f}, {400.0f, 100.0f});   // top -1
    AddPlayer({0.0f, 32.0f});
    // Every surface is kept once, before the change.
    player->MoveWithCollision({0.0f, -10.0f}, true, nullptr);
    ASSERT_EQ(player->standingSurface, SolidOf(near));
    player->MoveTo({0.0f, 32.0f});
    // The first hit comes from First; Near is tested after it.
    struct Handler
    {
        Handler(const MidSweep& c, GameObject* player, GameObject* far, GameObject* near)
            : c(c), player(player), far(far), near(near),
              subscription("Collision occured (instant)", this, &Handler::On)
        {
        }
        void On(const EventData&)
        {
            if (done)
                return;
            done = true;
            c.change(player, far, near);
        }
        const MidSweep& c;
        GameObject *player, *far, *near;
        bool done = false;
        EventSubscription subscription;
    } handler(c, playerObject, far, near);

    player->MoveWithCollision({0.0f, -10.0f}, true, nullptr);
    EXPECT_TRUE(handler.done);
    EXPECT_NEAR(Position().x, c.endsAt.x, 1e-4f);
    EXPECT_NEAR(Position().y, c.endsAt.y, 1e-4f);
    ASSERT_NE(player->standingSurface, nullptr);
    EXPECT_EQ(player->standingSurface->GetOwner()->name, c.standsOn);
    (void)first;
}

INSTANTIATE_TEST_SUITE_P(Changes, SurfacesChangedMidSweep, testing::ValuesIn(kMidSweeps),
                         [](const testing::TestParamInfo<MidSweep>& info) { return info.param.name; });

// A surface left without a collider stays on the surface layer (its Solid keeps it there); a collider
// given to it later, between moves or by a hit's handler in the middle of a sweep, is met.
TEST_F(PlayerRig, AColliderGivenToAListedSurfaceIsMetByTheNextTest)
{
    auto giveCollider = [](GameObject* object, float height)
    {
        auto* collider = new Collider();
        object->AddComponent(collider);
        collider->size = {400.0f, height};
        collider->layout = Collider::Rectangle;
        collider->BuildSegments();
    };
    GameObject* first = AddSolid("First", {0.0f, -58.0f}, {400.0f, 100.0f}); // top -8
    GameObject* near = AddSolid("Near", {0.0f, -51.0f}, {400.0f, 100.0f});   // top -1 with its collider
    near->RemoveComponent(ColliderOf(near));
    ASSERT_EQ(near->layer, GameObjectManager::kSurfaceLayer);
    AddPlayer({0.0f, 32.0f});
    player->MoveWithCollision({0.0f, -10.0f}, true, nullptr);
    EXPECT_NEAR(Position().y, 24.0f, 1e-4f);
    EXPECT_EQ(player->standingSurface, SolidOf(first));

    // Between moves.
    giveCollider(near, 100.0f);
    player->MoveTo({0.0f, 32.0f});
    player->MoveWithCollision({0.0f, -10.0f}, true, nullptr);
    EXPECT_NEAR(Position().y, 31.0f, 1e-4f);
    EXPECT_EQ(player->standingSurface, SolidOf(near));

    // In the middle of a sweep: First's hit takes Near's collider away, the next fall's gives it back
    // (and the fall meets it).
    near->RemoveComponent(ColliderOf(near));
    struct Handler
    {
        Handler(GameObject* near, void (*give)(GameObject*, float))
            : near(near), give(give), subscription("Collision occured (instant)", this, &Handler::On)
        {
        }
        void On(const EventData& event)
        {
            if (event.Get<CollisionEventData>()->obstacle != near && near->FirstCollider() == nullptr)
                give(near, 101.0f); // top -0.5
        }
        GameObject* near;
        void (*give)(GameObject*, float);
        EventSubscription subscription;
    } handler(near, giveCollider);
    player->MoveTo({0.0f, 32.0f});
    player->MoveWithCollision({0.0f, -10.0f}, true, nullptr);
    EXPECT_NEAR(Position().y, 31.5f, 1e-4f);
    EXPECT_EQ(player->standingSurface, SolidOf(near));
}
