// The first level as shipped, played by the shipped player: every surface has an outline, no two
// grounds meet at one height, and the moves of the level's route work with the player's own values.
// The route is driven by positions, not by time, so every run sees the same frames.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DrawnPlayerRig.h"
#include "data/JsonObject.h"
#include "engine/EngineState.h"
#include "gameplay/CaveTransitionOnTouch.h"
#include "gameplay/Checkpoint.h"
#include "gameplay/CreditsCameraMovement.h"
#include "gameplay/Crumbling.h"
#include "gameplay/GuiButton.h"
#include "gameplay/InkSplotch.h"
#include "gameplay/MovingPathBehavior.h"
#include "gameplay/WinOnTouch.h"
#include "objects/CaveTransitionRequest.h"
#include "objects/SceneManager.h"
#include "render/CameraViewable.h"
#include "render/Sprite.h"
#include "render/Text.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{
constexpr float kFrame = 0.016f; // the frame cap's frame time
const char* const kScene = "..\\Resources\\Data\\SceneData\\Section1_Test.json";

class FirstLevel : public DrawnPlayerRig
{
protected:
    void SetUp() override
    {
        DrawnPlayerRig::SetUp();
        // What the game's frame reports while the objects run on it: moving platforms carry by it.
        FrameTiming::dt = kFrame;
        objects.Init(); // the component types and the shipped archetypes
        GameObjectManager::ReadObjects(
            JsonObject(kScene, 0).GetObject("Section1_Test").GetObject("GameObjects"), ObjectState::Active);
        playerObject = GameObjectManager::FindObject("Player");
        ASSERT_NE(playerObject, nullptr);
        player = playerObject->GetComponent<Player>();
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override
    {
        objects.Shutdown();
        DrawnPlayerRig::TearDown();
    }

    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            objects.Update(kFrame);
    }
    // Frames until `done` holds; false when `limit` frames were not enough.
    bool StepUntil(const std::function<bool()>& done, int limit = 600)
    {
        for (int frame = 0; frame < limit; ++frame)
        {
            if (done())
                return true;
            Step();
        }
        return done();
    }
    // The player at rest at `position`, standing after a few frames.
    void StartAt(glm::vec2 position)
    {
        player->MoveTo(position);
        player->standingSurface = nullptr;
        ASSERT_TRUE(StepUntil([&] { return player->standingSurface != nullptr; }, 120));
        Step();
        Step();
    }
    std::string StandingOn() const
    {
        return player->standingSurface != nullptr ? player->standingSurface->GetOwner()->name : "";
    }
    // The scene object of that name; fails the test when there is none.
    static GameObject* Find(const char* name)
    {
        GameObject* object = GameObjectManager::FindObject(name);
        EXPECT_NE(object, nullptr) << name;
        return object;
    }

    // One jump of a route: hold `key` toward the next surface, jump (held until landing) at `jumpAt`,
    // let the key go past `stopAt`; the leg ends standing on `to`.
    struct Leg
    {
        int32_t key;
        float jumpAt;
        float stopAt;
        const char* to;
    };
    void RunLegs(const std::vector<Leg>& legs)
    {
        for (const Leg& leg : legs)
        {
            SCOPED_TRACE(leg.to);
            Press(leg.key);
            const bool left = leg.key == kKeyA;
            ASSERT_TRUE(
                StepUntil([&] { return left ? Position().x <= leg.jumpAt : Position().x >= leg.jumpAt; }));
            Press(kKeyW);
            bool airborne = false;
            ASSERT_TRUE(StepUntil(
                [&]
                {
                    if (left ? Position().x <= leg.stopAt : Position().x >= leg.stopAt)
                        Release(leg.key);
                    airborne = airborne || StandingOn().empty();
                    return airborne && !StandingOn().empty();
                }));
            Release(kKeyW);
            Release(leg.key);
            Step(5);
            ASSERT_EQ(StandingOn(), leg.to);
        }
    }

    GameObjectManager objects;
};

// Up-facing world segments of the level's surfaces.
struct Top
{
    std::string name;
    float left, right, y;
};
std::vector<Top> Tops()
{
    std::vector<Top> tops;
    auto range = GameObjectManager::sceneObjects.equal_range(1);
    for (auto entry = range.first; entry != range.second; ++entry)
        if (Collider* collider = entry->second->GetComponent<Collider>())
            for (const ColliderSegment& segment : collider->GetWorldSegments())
                if (segment.facing == Direction::Up && segment.edge.y == 0.0f)
                    tops.push_back(
                        {entry->second->name, std::min(segment.start.x, segment.start.x + segment.edge.x),
                         std::max(segment.start.x, segment.start.x + segment.edge.x), segment.start.y});
    return tops;
}
} // namespace

// Every object the player can run into has an outline and says what touching it does: the surfaces are
// Solids, the rest the level's special objects (springs, hazards, peaches, the checkpoint, the exits).
TEST_F(FirstLevel, EverySurfaceHasASolidOutlineWithoutZeroLengthEdges)
{
    int surfaces = 0;
    auto range = GameObjectManager::sceneObjects.equal_range(1);
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        GameObject* object = entry->second;
        SCOPED_TRACE(object->name);
        Collider* collider = object->GetComponent<Collider>();
        ASSERT_NE(collider, nullptr);
        ASSERT_NE(object->GetComponent<PlayerCollidable>(), nullptr);
        if (object->GetComponent<Solid>() != nullptr)
            ++surfaces;
        ASSERT_FALSE(collider->GetWorldSegments().empty());
        for (const ColliderSegment& segment : collider->GetWorldSegments())
            EXPECT_GT(std::hypot(segment.edge.x, segment.edge.y), 1.0f);
    }
    EXPECT_GE(surfaces, 25);
    EXPECT_EQ(playerObject->layer, 0);
}

// Where two tops at one height meet or overlap, a player walking across them is handed from one to
// the other (posting "Landed" each time), or, where they merely meet, may sink through the seam.
TEST_F(FirstLevel, NoTwoTopsMeetAtTheSameHeight)
{
    const std::vector<Top> tops = Tops();
    for (size_t i = 0; i < tops.size(); ++i)
        for (size_t j = i + 1; j < tops.size(); ++j)
        {
            const Top& a = tops[i];
            const Top& b = tops[j];
            if (std::abs(a.y - b.y) < 1.0f && a.left <= b.right + 1.0f && b.left <= a.right + 1.0f)
                ADD_FAILURE() << a.name << " and " << b.name << " meet at y " << a.y;
        }
}

// Where one top ends and another begins less than a player's height above it, within a player's width,
// a player walking off the end passes under the higher one's edge and falls instead of walking on (the
// right shaft wall's top once lay so under the top ledge). A higher box stops the walk, which the walk
// test below checks; this finds the one-way lines it cannot.
TEST_F(FirstLevel, NoTopEndsJustUnderTheEdgeOfAnother)
{
    constexpr float kWidth = 32.0f, kHeight = 64.0f; // the shipped player's collider
    const std::vector<Top> tops = Tops();
    for (const Top& low : tops)
        for (const Top& high : tops)
        {
            const float rise = high.y - low.y;
            if (&low == &high || rise <= 0.5f || rise >= kHeight)
                continue;
            const bool right = high.left >= low.right - 0.5f && high.left - low.right < kWidth;
            const bool left = high.right <= low.left + 0.5f && low.left - high.right < kWidth;
            if (right || left)
                ADD_FAILURE() << low.name << " ends " << rise << " under the " << (right ? "left" : "right")
                              << " edge of " << high.name;
        }
}

// Where faces of two surfaces of different kinds lie on one line, face the same way and overlap, a
// player moving along them touches both at once and gets both reactions in turn: a wall run along a
// run wall and a plain ground's side stutters (its vertical speed jumps between the two rules).
TEST_F(FirstLevel, NoFacesOfDifferentKindsLieOnOneAnother)
{
    struct Face
    {
        std::string name;
        std::string kind; // the archetype the surface comes from
        Direction facing;
        float line;     // x of a side, y of a top or a bottom
        float from, to; // the span along the line
    };
    std::vector<Face> faces;
    auto range = GameObjectManager::sceneObjects.equal_range(1);
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        GameObject* object = entry->second;
        Collider* collider = object->GetComponent<Collider>();
        if (collider == nullptr)
            continue;
        const std::string kind = object->archetype != nullptr ? object->archetype->name : object->name;
        for (const ColliderSegment& segment : collider->GetWorldSegments())
        {
            const glm::vec2 a = segment.start;
            const glm::vec2 b = segment.start + segment.edge;
            if (segment.edge.x == 0.0f)
                faces.push_back(
                    {object->name, kind, segment.facing, a.x, std::min(a.y, b.y), std::max(a.y, b.y)});
            else if (segment.edge.y == 0.0f)
                faces.push_back(
                    {object->name, kind, segment.facing, a.y, std::min(a.x, b.x), std::max(a.x, b.x)});
        }
    }
    ASSERT_GT(faces.size(), 50u);
    for (size_t i = 0; i < faces.size(); ++i)
        for (size_t j = i + 1; j < faces.size(); ++j)
        {
            const Face& a = faces[i];
            const Face& b = faces[j];
            if (a.kind == b.kind || a.facing != b.facing || std::abs(a.line - b.line) >= 1.0f)
                continue;
            const float overlap = std::min(a.to, b.to) - std::max(a.from, b.from);
            if (overlap > 1.0f)
                ADD_FAILURE() << a.name << " (" << a.kind << ") and " << b.name << " (" << b.kind
                              << ") share a face at " << a.line << " over " << overlap << " units";
        }
}

// The walk along every top, in both directions. What the walk climbs follows from the movement rules: a
// standing frame moves the player along its ground and presses it 10 units down into it, so the walk
// keeps to a floor that falls away under it, and nothing in the rules ever lifts a walking player. The
// step a walk climbs is therefore 0: any rise in front of it, however small, stops it dead (a run wall
// starts a wall run instead). So a walk may stop only where a wall stands on purpose, one at least as
// tall as the player, which reads as a wall to jump or run up; a smaller rise reads as a seam in the
// floor, and a player holding the key there does not know why the run ended.
TEST_F(FirstLevel, TheWalkAlongEveryTopStopsOnlyAtAWallTallerThanThePlayer)
{
    constexpr float kStep = 0.0f;       // the rise the walk climbs
    constexpr float kHalfWidth = 16.0f; // the shipped player's collider: 32 x 64
    constexpr float kHeight = 64.0f;
    // Only where surfaces meet: the level's other touches (hazards, springs, peaches, exits, the ink)
    // and whatever moves or falls away are taken out of the walk.
    std::vector<std::pair<GameObject*, Component*>> removed;
    for (const auto& [layer, object] : GameObjectManager::sceneObjects)
    {
        for (Component* component : {static_cast<Component*>(object->GetComponent<MovingPathBehavior>()),
                                     static_cast<Component*>(object->GetComponent<Crumbling>()),
                                     static_cast<Component*>(object->GetComponent<InkSplotch>())})
            if (component != nullptr)
                removed.emplace_back(object, component);
        if (layer == 1 && object->GetComponent<Solid>() == nullptr)
            if (Collider* collider = object->GetComponent<Collider>())
                collider->SetEnabled(false);
    }
    for (auto& [object, component] : removed)
        object->RemoveComponent(component);
    std::vector<const GameObject*> moving;
    for (const auto& [layer, object] : GameObjectManager::sceneObjects)
        if (object->archetype != nullptr &&
            (object->archetype->name == "MovingPlatform" || object->archetype->name == "CrumblingPlatform"))
            moving.push_back(object);

    // The boxes of the surfaces (a line has no body to stand in), and every top.
    struct Box
    {
        const GameObject* object;
        glm::vec2 low, high;
    };
    struct Walk
    {
        const GameObject* object;
        glm::vec2 left, right;
    };
    std::vector<Box> boxes;
    std::vector<Walk> tops;
    for (const auto& [layer, object] : GameObjectManager::sceneObjects)
    {
        if (layer != 1 || object->GetComponent<Solid>() == nullptr)
            continue;
        const std::vector<ColliderSegment>& segments = object->GetComponent<Collider>()->GetWorldSegments();
        Box box{object, segments.front().start, segments.front().start};
        for (const ColliderSegment& segment : segments)
        {
            box.low = glm::min(box.low, glm::min(segment.start, segment.start + segment.edge));
            box.high = glm::max(box.high, glm::max(segment.start, segment.start + segment.edge));
            const glm::vec2 a = segment.start, b = segment.start + segment.edge;
            if (segment.facing == Direction::Up &&
                std::find(moving.begin(), moving.end(), object) == moving.end())
                tops.push_back({object, a.x < b.x ? a : b, a.x < b.x ? b : a});
        }
        if (segments.size() > 2)
            boxes.push_back(box);
    }
    ASSERT_GE(tops.size(), 20u);

    int walks = 0;
    for (const Walk& top : tops)
    {
        // The stretches of the top where the player fits, between the boxes that stand on it.
        std::vector<std::pair<float, float>> free{{top.left.x + kHalfWidth, top.right.x - kHalfWidth}};
        const float floorY = std::max(top.left.y, top.right.y);
        for (const Box& box : boxes)
        {
            if (box.object == top.object || box.high.y <= floorY + 0.5f || box.low.y >= floorY + kHeight)
                continue;
            std::vector<std::pair<float, float>> cut;
            for (const auto& [from, to] : free)
            {
                if (from < box.low.x - kHalfWidth)
                    cut.emplace_back(from, std::min(to, box.low.x - kHalfWidth));
                if (to > box.high.x + kHalfWidth)
                    cut.emplace_back(std::max(from, box.high.x + kHalfWidth), to);
            }
            free = cut;
        }
        for (const auto& [from, to] : free)
        {
            if (to - from < 1.0f)
                continue;
            const float startX = (from + to) / 2.0f;
            const float t = (startX - top.left.x) / (top.right.x - top.left.x);
            const float startY = top.left.y + t * (top.right.y - top.left.y);
            for (const int32_t key : {kKeyA, kKeyD})
            {
                const float direction = key == kKeyD ? 1.0f : -1.0f;
                SCOPED_TRACE(top.object->name + " from x " + std::to_string(startX) +
                             (key == kKeyD ? " right" : " left"));
                ++walks;
                player->health = player->startingHealth;
                player->velocity = {0.0f, 0.0f};
                player->wallRunTimer = 0.0f;
                StartAt({startX, startY + kHeight / 2.0f + 1.0f});
                ASSERT_EQ(player->standingSurface->GetOwner(), top.object);
                EventCounter wallRuns("StartWallRun");
                Press(key);
                float lastX = Position().x;
                int still = 0;
                bool ended = false;
                for (int frame = 0; frame < 600 && !ended; ++frame)
                {
                    Step();
                    const float x = Position().x;
                    const bool off = x < top.left.x - kHalfWidth || x > top.right.x + kHalfWidth;
                    // Off this top: past its end, or standing on another surface. (A walk into a wall that
                    // cannot be run up may leave the ground for a frame; it is still on this top.)
                    const Component* on = player->standingSurface;
                    if (wallRuns.count == 0 && (off || (on != nullptr && on->GetOwner() != top.object)))
                    {
                        ended = true;
                        break;
                    }
                    still = x == lastX ? still + 1 : 0;
                    lastX = x;
                    if (wallRuns.count == 0 && still < 3)
                        continue;
                    // A wall run, or a stop: what stands in front must be a wall on purpose.
                    ended = true;
                    const float side = x + direction * kHalfWidth;
                    const float feet = Position().y - kHeight / 2.0f;
                    const Direction facing = direction > 0.0f ? Direction::Left : Direction::Right;
                    std::optional<float> rise;
                    std::string what;
                    for (const auto& [layer, object] : GameObjectManager::sceneObjects)
                    {
                        if (layer != 1 || object->GetComponent<Solid>() == nullptr)
                            continue;
                        for (const ColliderSegment& segment :
                             object->GetComponent<Collider>()->GetWorldSegments())
                        {
                            const glm::vec2 a = segment.start, b = segment.start + segment.edge;
                            if (segment.facing != facing || segment.edge.x != 0.0f ||
                                std::abs(a.x - side) > 1.0f || std::max(a.y, b.y) <= feet ||
                                std::min(a.y, b.y) >= feet + kHeight)
                                continue;
                            if (!rise || std::max(a.y, b.y) - feet > *rise)
                            {
                                rise = std::max(a.y, b.y) - feet;
                                what = object->name;
                            }
                        }
                    }
                    if (!rise)
                        ADD_FAILURE() << "stopped at x " << x << " with nothing in front";
                    else if (!(*rise > kStep && *rise >= kHeight))
                        ADD_FAILURE() << "stopped at x " << x << " by " << what << ", which rises only "
                                      << *rise << " above the floor";
                }
                Release(key);
                EXPECT_TRUE(ended) << "still walking after 600 frames";
            }
        }
    }
    EXPECT_GE(walks, 40);
}

// A wall drawn apart from its collider ("WallLeft" and "WallLeftCollision") must show all of it down to
// the ground the collider reaches into: a gap under the picture is a wall the player sees end in the air.
TEST_F(FirstLevel, WallPicturesReachTheGroundTheirCollidersReach)
{
    const std::vector<Top> tops = Tops();
    int walls = 0;
    for (const auto& [layer, object] : GameObjectManager::sceneObjects)
    {
        if (object->archetype == nullptr || object->archetype->name != "Wall")
            continue;
        SCOPED_TRACE(object->name);
        const GameObject* collision = GameObjectManager::FindObject(object->name + "Collision");
        ASSERT_NE(collision, nullptr);
        const Transform* picture = object->GetComponent<Transform>();
        const Transform* collider = collision->GetComponent<Transform>();
        ASSERT_TRUE(picture != nullptr && collider != nullptr);
        const float pictureBottom = object->position.y - picture->scale.y / 2.0f;
        const float colliderBottom = collision->position.y - collider->scale.y / 2.0f;
        const float colliderTop = collision->position.y + collider->scale.y / 2.0f;
        // The highest ground top inside the collider's height, under its x.
        std::optional<float> ground;
        for (const Top& top : tops)
            if (top.name != collision->name && top.left <= collision->position.x &&
                collision->position.x <= top.right && top.y > colliderBottom && top.y < colliderTop)
                ground = std::max(ground.value_or(top.y), top.y);
        ASSERT_TRUE(ground.has_value());
        EXPECT_LE(pictureBottom, *ground + 0.5f);
        ++walls;
    }
    EXPECT_EQ(walls, 2);
}

TEST_F(FirstLevel, TheStartRunsIntoTheRightWallAndRunsUpIt)
{
    EventCounter wallRun("StartWallRun");
    StartAt({0.0f, -252.0f});
    EXPECT_EQ(StandingOn(), "GroundPlatformCollision1");
    Press(kKeyD);
    ASSERT_TRUE(StepUntil([&] { return wallRun.count > 0; }));
    EXPECT_EQ(Position().x, 960.0f - 16.0f);
    const float start = Position().y;
    Step(10);
    EXPECT_GT(Position().y, start + 50.0f);
    EXPECT_EQ(StandingOn(), "WallRightCollision");
}

TEST_F(FirstLevel, TheSlopeLeadsUpUnderTheCeilingToTheRaisedBlock)
{
    StartAt({1250.0f, -252.0f});
    // Under the low ceiling (its bottom at y -112) a held jump, which would rise some 270, meets it
    // with the head.
    Press(kKeyW);
    float highest = Position().y;
    for (int frame = 0; frame < 40; ++frame)
    {
        Step();
        highest = std::max(highest, Position().y);
    }
    Release(kKeyW);
    EXPECT_NEAR(highest + 32.0f, -112.0f, 0.5f);
    StepUntil([&] { return !StandingOn().empty(); });
    Press(kKeyD);
    ASSERT_TRUE(StepUntil([&] { return StandingOn() == "SlopePlatformB"; }));
    ASSERT_TRUE(StepUntil([&] { return StandingOn() == "GroundPlatformB3"; }));
    EXPECT_NEAR(Position().y, -156.0f + 32.0f, 1e-2f);
}

// The first climb, as a new player tries it: running right from the start, a jump somewhere on the
// way, and a second one somewhere up the wall the first one ends on. Whichever of those moments the
// player picks, it comes over the right wall and lands beyond it.
TEST_F(FirstLevel, RunJumpAndJumpAgainAtTheWallClimbsOutOfTheFirstScreen)
{
    // Nothing but the climb: no hazard hurts, no ink splotch catches the player between tries.
    for (const auto& [layer, object] : GameObjectManager::sceneObjects)
    {
        if (InkSplotch* splotch = object->GetComponent<InkSplotch>())
            object->RemoveComponent(splotch);
        if (layer == 1 && object->GetComponent<Solid>() == nullptr)
            if (Collider* collider = object->GetComponent<Collider>())
                collider->SetEnabled(false);
    }
    for (const float jumpAt : {300.0f, 500.0f, 700.0f, 900.0f})
        for (const int again : {5, 15, 25})
        {
            SCOPED_TRACE("jump at x " + std::to_string(jumpAt) + ", again " + std::to_string(again) +
                         " frames up the wall");
            EventCounter wallRuns("StartWallRun");
            player->wallRunTimer = 0.0f;
            StartAt({0.0f, -252.0f});
            Press(kKeyD);
            ASSERT_TRUE(StepUntil([&] { return Position().x >= jumpAt || wallRuns.count > 0; }));
            Press(kKeyW);
            ASSERT_TRUE(StepUntil([&] { return wallRuns.count > 0; }, 200));
            Release(kKeyW);
            Step(again);
            Press(kKeyW);
            EXPECT_TRUE(StepUntil([&] { return Position().x > 1040.0f && !StandingOn().empty(); }, 300));
            Release(kKeyW);
            Release(kKeyD);
        }
}

// The way up the first screen: its platforms one after the other, then over the right wall.
TEST_F(FirstLevel, TheFirstScreenIsClimbedByItsPlatformsAndLeftOverTheRightWall)
{
    StartAt({0.0f, -252.0f});
    RunLegs({
        {kKeyA, -300.0f, -480.0f, "Platform1Collision"},
        {kKeyD, -420.0f, -180.0f, "PlatformSmall2Collision"},
        {kKeyD, -120.0f, 260.0f, "Platform3Collision"},
        {kKeyD, 380.0f, 380.0f, "PlatformLong4Collision"},
        {kKeyD, 860.0f, 1060.0f, "GroundPlatformCollision1"},
    });
    EXPECT_GT(Position().x, 1024.0f);
}

TEST_F(FirstLevel, TheTopIsCrossedByWayOfThePlaceOfTheMovingPlatform)
{
    StartAt({3600.0f, 752.0f});
    ASSERT_EQ(StandingOn(), "TopPlatform1");
    RunLegs({
        {kKeyD, 3925.0f, 4300.0f, "MovingPlatform1"},
        {kKeyD, 4395.0f, 4780.0f, "ExitPlatform"},
    });
}

TEST_F(FirstLevel, WhoFallsIntoThePitClimbsOutByItsLedgesAndItsWall)
{
    StartAt({2300.0f, -840.0f});
    ASSERT_EQ(StandingOn(), "GroundPlatformPitCollision");
    RunLegs({
        {kKeyD, 2330.0f, 2330.0f, "PitPlatform1"},
        {kKeyD, 2460.0f, 2520.0f, "PitPlatform2"},
    });
    // Into the right wall with a jump, up it by a wall run, and over its top onto the ground.
    Press(kKeyD);
    ASSERT_TRUE(StepUntil([&] { return Position().x >= 2600.0f; }));
    Press(kKeyW);
    ASSERT_TRUE(StepUntil([&] { return StandingOn() == "GroundPlatformCollisionC"; }, 300));
}

TEST_F(FirstLevel, WhoFallsFromTheTopClimbsBackByTheSteps)
{
    StartAt({4000.0f, -124.0f});
    ASSERT_EQ(StandingOn(), "GroundPlatformCollisionC");
    RunLegs({
        {kKeyA, 3990.0f, 3900.0f, "StepPlatform1"},
        {kKeyD, 3960.0f, 4200.0f, "StepPlatform2"},
        {kKeyA, 4150.0f, 3960.0f, "StepPlatform3"},
        {kKeyA, 3900.0f, 3900.0f, "TopPlatform1"},
    });
}

struct GapCase
{
    const char* name;
    bool dash;
    bool crosses;
};

class TheGap : public FirstLevel, public testing::WithParamInterface<GapCase>
{
};

TEST_P(TheGap, IsCrossedOnlyWithADash)
{
    const GapCase& c = GetParam();
    StartAt({1900.0f, -124.0f});
    Press(kKeyD);
    // Jump at the edge, dash at the top of the jump.
    ASSERT_TRUE(StepUntil([&] { return Position().x >= 2215.0f; }));
    Press(kKeyW);
    ASSERT_TRUE(StepUntil([&] { return player->standingSurface == nullptr && player->velocity.y < 300.0f; }));
    if (c.dash)
        Press(kKeyPeriod);
    Step(3);
    Release(kKeyPeriod);
    Release(kKeyW);
    // The first surface it comes down on.
    StepUntil([&] { return !StandingOn().empty(); });
    if (c.crosses)
    {
        EXPECT_EQ(StandingOn(), "GroundPlatformCollisionC");
        EXPECT_NEAR(Position().y, -156.0f + 32.0f, 1e-2f);
    }
    else
    {
        EXPECT_NE(StandingOn(), "GroundPlatformCollisionC");
        EXPECT_LT(Position().y, -156.0f + 32.0f);
    }
}

const GapCase kGap[] = {{"Jumping", false, false}, {"JumpingAndDashing", true, true}};
INSTANTIATE_TEST_SUITE_P(Gap, TheGap, testing::ValuesIn(kGap),
                         [](const testing::TestParamInfo<GapCase>& info) { return info.param.name; });

// The shaft's ledges, on alternate sides, each a plain jump above the last: a newcomer climbs it by
// jumping from ledge to ledge and over the right wall's top onto the top ledge, with no wall jump. The
// jumps go from anywhere on each ledge.
TEST_F(FirstLevel, TheShaftIsClimbedByItsLedgesWithPlainJumps)
{
    for (const float from : {0.0f, 40.0f})
    {
        SCOPED_TRACE("jumping " + std::to_string(from) + " units in from each ledge's edge");
        StartAt({2900.0f, -124.0f});
        RunLegs({
            {kKeyD, 3180.0f + from, 3260.0f, "ShaftLedge1"},
            {kKeyA, 3300.0f - from, 3200.0f, "ShaftLedge2"},
            {kKeyD, 3160.0f + from, 3280.0f, "ShaftLedge3"},
            {kKeyA, 3300.0f - from, 3200.0f, "ShaftLedge4"},
            {kKeyD, 3160.0f + from, 3280.0f, "ShaftLedge5"},
        });
        // From the last ledge a jump holding right goes over the right wall, whose top leads on, level,
        // onto the top ledge.
        if (from > 0.0f)
            Step(20); // a moment's rest on the ledge first
        Press(kKeyD);
        Press(kKeyW);
        ASSERT_TRUE(StepUntil([&] { return StandingOn() == "TopPlatform1"; }, 120));
        Release(kKeyW);
        Release(kKeyD);
    }
}

TEST_F(FirstLevel, TheShaftIsClimbedByWallRunsAndWallJumps)
{
    StartAt({3300.0f, -124.0f});
    EventCounter wallRuns("StartWallRun");
    // Into the right wall; near the end of each run, jump off toward the other wall and push into it.
    int32_t key = kKeyD;
    Press(key);
    for (int climb = 0; climb < 4; ++climb)
    {
        SCOPED_TRACE("climb " + std::to_string(climb));
        ASSERT_TRUE(StepUntil([&] { return wallRuns.count > climb; }));
        ASSERT_TRUE(StepUntil([&] { return player->wallRunTimer < 0.1f; }));
        Press(kKeyW);
        Step();
        Release(kKeyW);
        Release(key);
        key = key == kKeyD ? kKeyA : kKeyD;
        Press(key);
    }
    // From the left wall the last jump goes right, over the right wall onto the top ledge.
    ASSERT_TRUE(StepUntil([&] { return StandingOn() == "TopPlatform1"; }));
    EXPECT_NEAR(Position().y, 720.0f + 32.0f, 1e-2f);
}

// Every swinging platform really swings, and at neither end of its swing does its top meet another
// top at the same height (the player would be handed from one to the other).
TEST_F(FirstLevel, NoMovingPlatformMeetsAnotherTopAtEitherEndOfItsSwing)
{
    std::vector<Top> still = Tops();
    int swinging = 0;
    auto range = GameObjectManager::sceneObjects.equal_range(1);
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        const MovingPathBehavior* swing = entry->second->GetComponent<MovingPathBehavior>();
        if (swing == nullptr)
            continue;
        SCOPED_TRACE(entry->second->name);
        ++swinging;
        EXPECT_GT(swing->GetPeriod(), 0.0f);
        EXPECT_GT(std::hypot(swing->GetPath().x, swing->GetPath().y), 50.0f);
        std::erase_if(still, [&](const Top& top) { return top.name == entry->second->name; });
    }
    EXPECT_GE(swinging, 3);
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        const MovingPathBehavior* swing = entry->second->GetComponent<MovingPathBehavior>();
        if (swing == nullptr)
            continue;
        for (const ColliderSegment& segment : entry->second->GetComponent<Collider>()->GetWorldSegments())
        {
            if (segment.facing != Direction::Up)
                continue;
            for (const glm::vec2 shift : {glm::vec2(0.0f, 0.0f), swing->GetPath()})
            {
                const float left = std::min(segment.start.x, segment.start.x + segment.edge.x) + shift.x;
                const float right = std::max(segment.start.x, segment.start.x + segment.edge.x) + shift.x;
                const float y = segment.start.y + shift.y;
                for (const Top& top : still)
                    if (std::abs(top.y - y) < 1.0f && top.left <= right + 1.0f && left <= top.right + 1.0f)
                        ADD_FAILURE() << entry->second->name << " meets " << top.name << " at y " << y;
            }
        }
    }
}

// From the ground by the steps: onto the lift at its lowest, up with it, and off it onto the exit.
TEST_F(FirstLevel, TheLiftByTheStepsTakesThePlayerUpToTheExit)
{
    GameObject* lift = Find("MovingPlatform2");
    ASSERT_NE(lift, nullptr);
    StartAt({4560.0f, -124.0f});
    ASSERT_EQ(StandingOn(), "GroundPlatformCollisionC");
    ASSERT_TRUE(StepUntil([&] { return lift->position.y > -60.0f; }));
    ASSERT_TRUE(StepUntil([&] { return lift->position.y < -80.0f; }, 800));
    Press(kKeyW);
    ASSERT_TRUE(StepUntil([&] { return StandingOn() == "MovingPlatform2"; }));
    Release(kKeyW);
    ASSERT_TRUE(StepUntil([&] { return lift->position.y > 500.0f; }, 800));
    EXPECT_EQ(StandingOn(), "MovingPlatform2");
    EXPECT_NEAR(Position().y, lift->position.y + 24.0f + 32.0f, 1.0f);
    RunLegs({{kKeyD, 4560.0f, 4800.0f, "ExitPlatform"}});
}

// The top is crossed on the ferry: it is boarded near the top ledge and carried toward the exit.
TEST_F(FirstLevel, TheFerryAcrossTheTopCarriesThePlayerTowardTheExit)
{
    GameObject* ferry = Find("MovingPlatform1");
    ASSERT_NE(ferry, nullptr);
    StartAt({3850.0f, 752.0f});
    ASSERT_EQ(StandingOn(), "TopPlatform1");
    // Board it at the near end of its swing.
    ASSERT_TRUE(StepUntil([&] { return ferry->position.x > 4300.0f; }));
    ASSERT_TRUE(StepUntil([&] { return ferry->position.x < 4130.0f; }, 800));
    RunLegs({{kKeyD, 3900.0f, 4260.0f, "MovingPlatform1"}});
    const float onIt = Position().x - ferry->position.x;
    ASSERT_TRUE(StepUntil([&] { return ferry->position.x > 4500.0f; }, 800));
    EXPECT_EQ(StandingOn(), "MovingPlatform1");
    EXPECT_NEAR(Position().x - ferry->position.x, onIt, 1.0f);
    RunLegs({{kKeyD, Position().x, 4800.0f, "ExitPlatform"}});
}

// In the first screen the swinging platform leads from the small ledge up to the high one.
TEST_F(FirstLevel, TheSwingInTheFirstScreenLeadsUpToTheHighLedge)
{
    GameObject* swing = Find("MovingPlatform3");
    ASSERT_NE(swing, nullptr);
    StartAt({200.0f, 628.0f});
    ASSERT_EQ(StandingOn(), "PlatformSmall5Collision");
    ASSERT_TRUE(StepUntil([&] { return swing->position.x > 35.0f; }, 800));
    RunLegs({{kKeyA, 170.0f, 60.0f, "MovingPlatform3"}});
    ASSERT_TRUE(StepUntil([&] { return swing->position.x < -80.0f; }, 800));
    RunLegs({{kKeyA, Position().x, -300.0f, "Platform6Collision"}});
}

// -- Winning and losing -------------------------------------------------------------------------

TEST_F(FirstLevel, ThePeachOverTheThirdPlatformIsCountedOnce)
{
    EventCounter touched("Collectible touched");
    StartAt({200.0f, 264.0f});
    ASSERT_EQ(StandingOn(), "Platform3Collision");
    Press(kKeyD);
    ASSERT_TRUE(StepUntil([&] { return Position().x >= 380.0f; }));
    Release(kKeyD);
    Press(kKeyA);
    ASSERT_TRUE(StepUntil([&] { return Position().x <= 220.0f; }));
    Release(kKeyA);
    EXPECT_EQ(touched.count, 1);
    EXPECT_EQ(player->health, 2);
}

// A dead player waits for Jump in front of the dark screen; its own text says so once the death
// animation calls for it, and shows nothing while it lives.
TEST_F(FirstLevel, TheDeadPlayerIsToldToPressJumpToTryAgain)
{
    const Text* text = playerObject->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->content.find("Jump"), std::string::npos) << text->content;
    StartAt({0.0f, -252.0f});
    EXPECT_EQ(text->color.a, 0.0f);
    player->Die();
    Step();
    EXPECT_EQ(text->color.a, 0.0f) << "before the animation calls for it";
    Events::TriggerEvent("Fade in death text", *player);
    Step(70);
    EXPECT_EQ(text->color.a, 1.0f);
    // Light on the dark screen.
    EXPECT_GT(text->color.r + text->color.g + text->color.b, 2.4f);
}

// Keys pressed on the pause panel do not act when the game goes on: a Jump tapped or held there does not
// jump at Resume (the player is not updated while paused, so the press would wait for it), while a run
// key held through Resume keeps running, and a Jump pressed after Resume jumps.
TEST_F(FirstLevel, KeysPressedWhilePausedDoNotJumpAtResume)
{
    struct Case
    {
        const char* name;
        bool releaseBeforeResume;
    } cases[] = {{"tapped while paused", true}, {"held through Resume", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartAt({0.0f, -252.0f});
        const float ground = Position().y;
        EngineState::paused = true;
        Press(kKeyW);
        Press(kKeyD);
        Step(10);
        if (c.releaseBeforeResume)
            Release(kKeyW);
        Step();
        EngineState::paused = false;
        Step(30);
        EXPECT_NEAR(Position().y, ground, 1e-3f) << "jumped at Resume";
        EXPECT_GT(Position().x, 100.0f) << "the held run key runs";
        Release(kKeyD);
        Release(kKeyW);
        Press(kKeyW);
        Step(10);
        Release(kKeyW);
        EXPECT_GT(Position().y, ground + 50.0f) << "a press in play jumps";
        player->velocity = {0.0f, 0.0f};
        Step(60);
    }
}

// One press of Jump after the death restarts, whenever it comes while the death text fades in or
// after; a Jump pressed with the fatal hit, or held from before it, does not restart by itself.
struct JumpAfterDeath
{
    const char* name;
    bool pressedWithTheHit; // pressed in the same instant as the hit, before any frame runs
    bool heldThrough;       // held from before the death
    int framesBeforeThePress;
    bool fade; // the death animation has called for the text
};

const JumpAfterDeath kJumpsAfterDeath[] = {
    {"PressedWithTheHit", true, false, 20, false},   {"HeldFromBeforeTheDeath", false, true, 20, false},
    {"InTheNextFrame", false, false, 1, false},      {"WhileTheTextFadesIn", false, false, 30, true},
    {"AfterTheTextHasCome", false, false, 90, true},
};

class DeadPlayer : public FirstLevel, public testing::WithParamInterface<JumpAfterDeath>
{
};

TEST_P(DeadPlayer, OnePressOfJumpAfterTheDeathRestarts)
{
    const JumpAfterDeath& c = GetParam();
    StartAt({0.0f, -252.0f});
    SceneManager::sceneChangeRequested = false;
    if (c.heldThrough)
    {
        Press(kKeyW);
        Step(3);
    }
    if (c.pressedWithTheHit)
        Press(kKeyW);
    player->Die();
    if (c.pressedWithTheHit)
        Release(kKeyW);
    if (c.fade)
        Events::TriggerEvent("Fade in death text", *player);
    Step(c.framesBeforeThePress);
    if (c.pressedWithTheHit || c.heldThrough)
    {
        EXPECT_FALSE(SceneManager::sceneChangeRequested) << "restarted by itself";
        if (c.heldThrough)
            Release(kKeyW);
        Step();
        EXPECT_FALSE(SceneManager::sceneChangeRequested) << "restarted by the release";
    }
    EXPECT_TRUE(player->dead);
    Press(kKeyW);
    Step();
    EXPECT_TRUE(SceneManager::sceneChangeRequested);
    EXPECT_EQ(SceneManager::nextScene, "Restart");
    Release(kKeyW);
}

INSTANTIATE_TEST_SUITE_P(Jump, DeadPlayer, testing::ValuesIn(kJumpsAfterDeath),
                         [](const testing::TestParamInfo<JumpAfterDeath>& info) { return info.param.name; });

// Running into the spikes costs a point and throws the player up; without a push on it falls back onto
// them, thrown up again at every touch and losing a point at every one after its invulnerability, until
// the last one kills it.
TEST_F(FirstLevel, TheSpikesInThePitHurtAndKill)
{
    StartAt({2320.0f, -840.0f});
    EventCounter death("Player Death");
    Press(kKeyD);
    ASSERT_TRUE(StepUntil([&] { return player->health < 3; }));
    Release(kKeyD);
    EXPECT_EQ(player->health, 2);
    EXPECT_GT(player->velocity.y, 0.0f) << "thrown up";
    ASSERT_TRUE(StepUntil([&] { return player->health < 2; }, 300));
    EXPECT_FALSE(player->dead);
    ASSERT_TRUE(StepUntil([&] { return player->dead; }, 300));
    EXPECT_EQ(death.count, 1);
    EXPECT_EQ(player->health, 0);
}

// A player who crosses the gap with a jump and a dash, holding right all the way, flies on over the
// ground beyond; the checkpoint there is reached whether it lands before it or after it.
TEST_F(FirstLevel, WhoeverCrossesTheGapReachesTheCheckpoint)
{
    for (const float jumpAt : {2200.0f, 2215.0f, 2230.0f, 2245.0f})
        for (const int dashAfter : {10, 20, 28, 36})
        {
            SCOPED_TRACE("jump at " + std::to_string(jumpAt) + ", dash " + std::to_string(dashAfter) +
                         " frames later");
            auto* checkpoint = Find("Checkpoint")->GetComponent<Checkpoint>();
            checkpoint->activated = false;
            Find("Checkpoint")->GetComponent<Collider>()->SetEnabled(true);
            StartAt({1900.0f, -124.0f});
            Press(kKeyD);
            ASSERT_TRUE(StepUntil([&] { return Position().x >= jumpAt; }));
            Press(kKeyW);
            Step(dashAfter);
            Press(kKeyPeriod);
            Step(3);
            Release(kKeyPeriod);
            Release(kKeyW);
            ASSERT_TRUE(StepUntil([&] { return Position().x >= 3100.0f || Position().y < -300.0f; }));
            Release(kKeyD);
            if (Position().y > -300.0f)
            {
                EXPECT_TRUE(checkpoint->activated);
            }
        }
}

TEST_F(FirstLevel, TheCheckpointAfterTheGapIsReachedOnce)
{
    EventCounter reached("Checkpoint");
    StartAt({2780.0f, -124.0f});
    Press(kKeyD);
    ASSERT_TRUE(StepUntil([&] { return Position().x >= 2940.0f; }));
    Release(kKeyD);
    EXPECT_EQ(reached.count, 1);
    GameObject* checkpoint = GameObjectManager::FindObject("Checkpoint");
    ASSERT_NE(checkpoint, nullptr);
    EXPECT_TRUE(checkpoint->GetComponent<Checkpoint>()->activated);
}

// A player who finishes sees the win menu, and only one who finishes: every way out of the level (a cave
// to another scene, or a goal, which would go straight to the credits) is a cave to the win menu, past
// the checkpoint and higher than every ledge of the climb after it but the one it stands on.
TEST_F(FirstLevel, EveryWayOutLiesAtTheTopOfTheClimbAndLeadsToTheWinMenu)
{
    std::vector<const GameObject*> exits;
    for (const auto& [layer, object] : GameObjectManager::sceneObjects)
    {
        if (object->GetComponent<WinOnTouch>() != nullptr)
            ADD_FAILURE() << object->name << " leads to the credits without the win menu";
        if (const auto* cave = object->GetComponent<CaveTransitionOnTouch>())
        {
            EXPECT_EQ(cave->sceneToSwapTo, "WinMenu") << object->name;
            exits.push_back(object);
        }
    }
    ASSERT_EQ(exits.size(), 1u);
    const GameObject* exit = exits.front();
    const GameObject* checkpoint = Find("Checkpoint");
    ASSERT_NE(checkpoint, nullptr);
    EXPECT_GT(exit->position.x, checkpoint->position.x);
    int ledges = 0;
    for (const Top& top : Tops())
    {
        const GameObject* ledge = GameObjectManager::FindObject(top.name);
        const bool line = ledge->GetComponent<Collider>()->GetWorldSegments().size() == 1;
        if (!line || top.left < checkpoint->position.x ||
            (top.left <= exit->position.x && exit->position.x <= top.right))
            continue;
        ++ledges;
        EXPECT_GT(exit->position.y, top.y) << top.name;
    }
    EXPECT_GE(ledges, 4);
}

// The spring under the exit throws the player up onto the exit platform, whose cave leads out.
TEST_F(FirstLevel, TheSpringLeadsBackToTheExitWhoseCaveLeadsToTheWinMenu)
{
    StartAt({4620.0f, -124.0f});
    Press(kKeyD);
    ASSERT_TRUE(StepUntil([&] { return player->velocity.y > 2000.0f; }));
    Release(kKeyD);
    ASSERT_TRUE(StepUntil([&] { return StandingOn() == "ExitPlatform"; }));
    EXPECT_TRUE(CaveTransitionRequest::current.IsIdle());
    Press(kKeyD);
    ASSERT_TRUE(StepUntil([&] { return !CaveTransitionRequest::current.IsIdle(); }));
    Release(kKeyD);
    EXPECT_EQ(CaveTransitionRequest::current.sceneName, "WinMenu");
    CaveTransitionRequest::current = CaveTransitionRequest{};
}

// The spring throws the player far above the exit; one who keeps holding right runs up the level's
// right wall from there, and must come down again inside the level, not over the wall's top.
TEST_F(FirstLevel, HoldingRightOffTheSpringKeepsThePlayerInsideTheLevel)
{
    const GameObject* wall = Find("BoundaryWallRight");
    ASSERT_NE(wall, nullptr);
    const float inside = wall->position.x - wall->GetComponent<Transform>()->GetScale().x / 2.0f;
    // From the lift's foot, over the low spikes (which throw the player up) or through them.
    for (const float start : {4300.0f, 4400.0f, 4500.0f, 4620.0f})
    {
        SCOPED_TRACE("from x " + std::to_string(start));
        player->health = player->startingHealth;
        player->wallRunTimer = 0.0f;
        StartAt({start, -124.0f});
        Press(kKeyD);
        float rightmost = Position().x;
        for (int frame = 0; frame < 600; ++frame)
        {
            Step();
            rightmost = std::max(rightmost, Position().x);
        }
        Release(kKeyD);
        EXPECT_LE(rightmost, inside);
        EXPECT_GT(Position().y, 600.0f) << "ends up at the top";
        CaveTransitionRequest::current = CaveTransitionRequest{};
    }
}

// A run or a jump that carries the player past the cave ends against the right wall, still on the exit
// platform: no gap a player fits through lies between the two, down which it would fall back to the
// bottom of the level.
TEST_F(FirstLevel, WhoOvershootsTheCaveStaysOnTheExitPlatform)
{
    for (const bool jump : {false, true})
    {
        SCOPED_TRACE(jump ? "jumping" : "running");
        StartAt({4760.0f, 752.0f});
        ASSERT_EQ(StandingOn(), "ExitPlatform");
        // Through the cave (which does not stop the player) to the wall beyond it.
        Press(kKeyD);
        ASSERT_TRUE(StepUntil([&] { return Position().x >= 4940.0f; }));
        if (jump)
            Press(kKeyW);
        Step(60);
        Release(kKeyW);
        Release(kKeyD);
        // Off the wall it runs up or slides down, onto a floor (or falling below the top).
        ASSERT_TRUE(StepUntil(
            [&]
            {
                const std::string on = StandingOn();
                return (!on.empty() && on != "BoundaryWallRight") || Position().y < 600.0f;
            }));
        EXPECT_EQ(StandingOn(), "ExitPlatform");
        CaveTransitionRequest::current = CaveTransitionRequest{};
    }
}

// The far hills and the ground beneath them are drawn pulled toward the camera by their parallax, so one
// picture covers the view only near where it stands. Wherever the camera goes in the level, the bottom
// edge of the view lies on one of them (a hills picture or the ground under them), with no end showing.
// The camera goes as far as the level's outermost surfaces.
TEST_F(FirstLevel, TheFarHillsCoverTheBottomOfTheViewWhereverTheCameraGoes)
{
    struct Piece
    {
        std::string name;
        glm::vec2 position, scale, parallax;
    };
    std::vector<Piece> pieces;
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
    for (const auto& entry : GameObjectManager::sceneObjects)
    {
        GameObject* object = entry.second;
        if (object->name.rfind("LevelHills", 0) == 0)
            if (const CameraViewable* viewable = object->GetComponent<CameraViewable>())
                pieces.push_back({object->name, object->position,
                                  object->GetComponent<Transform>()->GetScale(),
                                  viewable->GetParalaxScale()});
        if (object->GetComponent<Solid>() != nullptr)
        {
            left = std::min(left, object->position.x);
            right = std::max(right, object->position.x);
            bottom = std::min(bottom, object->position.y);
            top = std::max(top, object->position.y);
        }
    }
    ASSERT_FALSE(pieces.empty());
    const glm::vec2 halfView(960.0f, 540.0f);
    for (float cameraY = bottom; cameraY <= top; cameraY += 100.0f)
        for (float cameraX = left; cameraX <= right; cameraX += 100.0f)
            for (float x = cameraX - halfView.x; x <= cameraX + halfView.x; x += 64.0f)
            {
                const glm::vec2 point(x, cameraY - halfView.y + 1.0f);
                const bool covered = std::any_of(
                    pieces.begin(), pieces.end(),
                    [&](const Piece& piece)
                    {
                        const glm::vec2 drawn =
                            piece.position + (glm::vec2(cameraX, cameraY) - piece.position) * piece.parallax;
                        return std::abs(point.x - drawn.x) <= piece.scale.x / 2 &&
                               std::abs(point.y - drawn.y) <= piece.scale.y / 2;
                    });
                if (!covered)
                {
                    ADD_FAILURE() << "camera at (" << cameraX << ", " << cameraY << "): nothing behind ("
                                  << point.x << ", " << point.y << ")";
                    return;
                }
            }
}

// -- The scenes around the level ---------------------------------------------------------------

namespace
{
// A shipped scene other than the level, read with the shipped archetypes.
class ShippedScene : public DrawnPlayerRig
{
protected:
    void SetUp() override
    {
        DrawnPlayerRig::SetUp();
        objects.Init();
    }
    void TearDown() override
    {
        objects.Shutdown();
        DrawnPlayerRig::TearDown();
    }
    static void Load(const std::string& scene)
    {
        GameObjectManager::ReadObjects(JsonObject("..\\Resources\\Data\\SceneData\\" + scene + ".json", 0)
                                           .GetObject(scene)
                                           .GetObject("GameObjects"),
                                       ObjectState::Active);
    }
    GameObjectManager objects;
};
} // namespace

// When the credits come after the win, the camera pans down from high above the sky picture; the
// back pictures as wide as the view must cover every height the view passes, or the sky is seen to end.
TEST_F(ShippedScene, TheCreditsSkyCoversTheViewAllTheWayDownThePan)
{
    Load("Credits");
    const GameObject* camera = GameObjectManager::FindObject("CreditsCamera");
    ASSERT_NE(camera, nullptr);
    const auto* pan = camera->GetComponent<CreditsCameraMovement>();
    ASSERT_NE(pan, nullptr);
    std::vector<std::pair<float, float>> covered;
    for (const auto& [layer, object] : GameObjectManager::sceneObjects)
    {
        const Sprite* sprite = object->GetComponent<Sprite>();
        const Transform* transform = object->GetComponent<Transform>();
        if (sprite == nullptr || transform == nullptr || sprite->GetDrawLayer() < 99 ||
            transform->GetScale().x < 1920.0f || std::abs(object->position.x) > 0.5f)
            continue;
        covered.emplace_back(object->position.y - transform->GetScale().y / 2.0f,
                             object->position.y + transform->GetScale().y / 2.0f);
    }
    ASSERT_FALSE(covered.empty());
    const float low = std::min(pan->GetStartingHeight(), pan->GetEndingHeight()) - 540.0f;
    const float high = std::max(pan->GetStartingHeight(), pan->GetEndingHeight()) + 540.0f;
    for (float y = low; y <= high; y += 8.0f)
        if (std::none_of(covered.begin(), covered.end(),
                         [&](const auto& span) { return span.first <= y && y <= span.second; }))
        {
            ADD_FAILURE() << "nothing behind height " << y;
            break;
        }
}

// The win menu's buttons are a pair: their labels are written at one size.
TEST_F(ShippedScene, TheWinMenuButtonLabelsHaveOneSize)
{
    Load("WinMenu");
    std::vector<float> scales;
    for (const auto& [layer, object] : GameObjectManager::sceneObjects)
        if (object->GetComponent<GuiButton>() != nullptr)
            if (const Text* text = object->GetComponent<Text>())
                scales.push_back(text->scale);
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_EQ(scales[0], scales[1]);
}
