// Collider outlines, their world-space copies and the swept test between two colliders.

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "GameplayTestSupport.h"
#include "data/NeoMember.h"
#include "objects/ComponentRegistry.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{
constexpr float kShrink = 0.9998f; // both edges of a tested pair are shortened at their far end

void ExpectSegment(const ColliderSegment& actual, glm::vec2 start, glm::vec2 edge, Direction facing,
                   const std::string& what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.start.x, start.x, 1e-4f);
    EXPECT_NEAR(actual.start.y, start.y, 1e-4f);
    EXPECT_NEAR(actual.edge.x, edge.x, 1e-4f);
    EXPECT_NEAR(actual.edge.y, edge.y, 1e-4f);
    EXPECT_EQ(static_cast<int>(actual.facing), static_cast<int>(facing));
}

std::vector<Direction> Facings(Collider* collider)
{
    std::vector<Direction> facings;
    for (const ColliderSegment& segment : collider->GetWorldSegments())
        facings.push_back(segment.facing);
    return facings;
}

// The stores stay empty; objects are owned by the test.
class ColliderTest : public GameplayFixture
{
protected:
    GameObject* Own(GameObject* object)
    {
        owned.emplace_back(object);
        return object;
    }
    std::vector<std::unique_ptr<GameObject>> owned;
};
} // namespace

// -- Outlines -----------------------------------------------------------------------------------

TEST_F(ColliderTest, ARectangleIsFourEdgesAroundTheOffsetEachFacingOutward)
{
    Collider collider;
    collider.size = {32.0f, 64.0f};
    collider.offset = {4.0f, -2.0f};
    collider.layout = Collider::Rectangle;
    collider.BuildSegments();
    ASSERT_EQ(collider.localSegments.size(), 4u);
    // ox 4, oy -2, w 32, h 64
    ExpectSegment(collider.localSegments[0], {20, 30}, {0, -64}, Direction::Right, "right");
    ExpectSegment(collider.localSegments[1], {-12, 30}, {32, 0}, Direction::Up, "top");
    ExpectSegment(collider.localSegments[2], {-12, -34}, {0, 64}, Direction::Left, "left");
    ExpectSegment(collider.localSegments[3], {20, -34}, {-32, 0}, Direction::Down, "bottom");
}

TEST_F(ColliderTest, ALineIsOneEdgeOneWayOrAThinBandTwoWay)
{
    Collider collider;
    collider.BuildLineSegment({100.0f, 0.0f}, {10.0f, 5.0f}, Direction::Up, true);
    EXPECT_EQ(collider.layout, Collider::LineSegment);
    ASSERT_EQ(collider.localSegments.size(), 1u);
    ExpectSegment(collider.localSegments[0], {-40, 5}, {100, 0}, Direction::Up, "one-way");

    // Two-way along x with normal Up: c = 100 * 1 - 0 * 0 > 0, so the end at a faces (Up + 1) = Left and
    // the end at b faces (Up - 1) = Right; a = (-40, 5), b = (60, 5), n = (0, 1).
    collider.BuildLineSegment({100.0f, 0.0f}, {10.0f, 5.0f}, Direction::Up, false);
    ASSERT_EQ(collider.localSegments.size(), 4u);
    ExpectSegment(collider.localSegments[0], {-40, 5.1f}, {100, 0}, Direction::Up, "top");
    ExpectSegment(collider.localSegments[1], {-40, 4.9f}, {0, 0.2f}, Direction::Left, "left end");
    ExpectSegment(collider.localSegments[2], {60, 4.9f}, {-100, 0}, Direction::Down, "bottom");
    ExpectSegment(collider.localSegments[3], {60, 5.1f}, {0, -0.2f}, Direction::Right, "right end");

    // Upright with normal Right: c = 0 * 0 - 80 * 1 <= 0, so the end at a faces (Right - 1) = Down.
    collider.BuildLineSegment({0.0f, 80.0f}, {0.0f, 0.0f}, Direction::Right, false);
    ExpectSegment(collider.localSegments[0], {0.1f, -40}, {0, 80}, Direction::Right, "right side");
    ExpectSegment(collider.localSegments[1], {-0.1f, -40}, {0.2f, 0}, Direction::Down, "bottom end");
    ExpectSegment(collider.localSegments[2], {-0.1f, 40}, {0, -80}, Direction::Left, "left side");
    ExpectSegment(collider.localSegments[3], {0.1f, 40}, {-0.2f, 0}, Direction::Up, "top end");
}

TEST_F(ColliderTest, ACustomOutlineStaysAsBuiltAndMarksTheWorldListForRebuilding)
{
    Collider collider({5.0f, 5.0f}, {{{0, 0}, {5, 0}, Direction::Up}});
    collider.GetWorldSegments();
    EXPECT_FALSE(collider.dirty);
    collider.BuildSegments();
    EXPECT_TRUE(collider.dirty);
    ASSERT_EQ(collider.localSegments.size(), 1u);
    EXPECT_EQ(collider.layout, Collider::Custom);
}

// -- World space --------------------------------------------------------------------------------

struct FacingCase
{
    const char* name;
    glm::vec2 scale;
    float rotation;
    std::vector<Direction> facings; // of segments 0 (right), 1 (top), 2 (left), 3 (bottom) in local order
};

class TransformSegmentCases : public ColliderTest, public testing::WithParamInterface<FacingCase>
{
};

using D = Direction;
const FacingCase kFacingCases[] = {
    {"Unchanged", {1, 1}, 0.0f, {D::Right, D::Up, D::Left, D::Down}},
    // One negative scale mirrors: every edge keeps its direction's side, so all face into the box.
    {"MirroredInX", {-1, 1}, 0.0f, {D::Right, D::Down, D::Left, D::Up}},
    {"MirroredInY", {1, -1}, 0.0f, {D::Left, D::Up, D::Right, D::Down}},
    // Two negative scales are a half turn made of exact zeros: the facings stay outward.
    {"MirroredInBoth", {-1, -1}, 0.0f, {D::Left, D::Down, D::Right, D::Up}},
    // A rotation whose matrix holds no exact zeros classes every edge as horizontal.
    // The right edge (0, -2) turns into (2 sin, -2 cos), x above 0: Up; the top (2 cos, 2 sin): Up; the
    // left and bottom edges likewise Down.
    {"TurnedAFewDegrees", {1, 1}, 5.0f * 3.14159265f / 180.0f, {D::Up, D::Up, D::Down, D::Down}},
    // A half turn by angle: the top edge faces Down (it is now at the bottom). sin of the float pi is
    // -8.7e-8, not 0, so the sides are classed horizontal too: the right edge (0, -2) becomes
    // (-1.7e-7, 2), x below 0: Down; the left edge Up.
    {"HalfTurn", {1, 1}, 3.14159265f, {D::Down, D::Down, D::Up, D::Up}},
};

TEST_P(TransformSegmentCases, TheFacingStaysOnTheSameSideOfTheEdge)
{
    const FacingCase& c = GetParam();
    GameObject* box = Own(MakeBox("box", {100, 50}, {2, 2}));
    Transform* transform = box->GetComponent<Transform>();
    transform->SetScale(c.scale);
    transform->SetRotation(c.rotation);
    EXPECT_EQ(Facings(ColliderOf(box)), c.facings);
}

INSTANTIATE_TEST_SUITE_P(Facings, TransformSegmentCases, testing::ValuesIn(kFacingCases),
                         [](const testing::TestParamInfo<FacingCase>& info) { return info.param.name; });

TEST_F(ColliderTest, AHalfTurnPutsTheTopEdgeAtTheBottom)
{
    GameObject* box = Own(MakeBox("box", {0, 0}, {2, 2}));
    box->GetComponent<Transform>()->SetRotation(3.14159265f);
    const ColliderSegment top = ColliderOf(box)->GetWorldSegments()[1];
    // Local (-1, 1) with edge (2, 0) turned by a half turn: (1, -1) with edge (-2, 0).
    EXPECT_NEAR(top.start.x, 1.0f, 1e-5f);
    EXPECT_NEAR(top.start.y, -1.0f, 1e-5f);
    EXPECT_NEAR(top.edge.x, -2.0f, 1e-5f);
    EXPECT_EQ(top.facing, Direction::Down);
}

TEST_F(ColliderTest, TheWorldListFollowsMovesOfTheObjectAndOfItsParents)
{
    GameObject* parent = Own(MakeBox("parent", {0, 0}, {10, 10}));
    GameObject* child = MakeBox("child", {0, 0}, {2, 2});
    parent->GetComponent<Transform>()->AddChild(child);
    Collider* childCollider = ColliderOf(child);

    // A world child sits at twice its parent's position plus offsets (the hierarchy's placement rule).
    parent->SetPosition({10, 0});
    EXPECT_NEAR(ColliderOf(parent)->GetWorldSegments()[1].start.x, 10 - 5, 1e-5f);
    const float before = childCollider->GetWorldSegments()[1].start.x;
    EXPECT_FALSE(childCollider->dirty);

    parent->Move({5, 0});
    EXPECT_TRUE(childCollider->dirty);
    EXPECT_NEAR(childCollider->GetWorldSegments()[1].start.x, before + 10, 1e-4f);
    EXPECT_NEAR(ColliderOf(parent)->GetWorldSegments()[1].start.x, 15 - 5, 1e-5f);
}

TEST_F(ColliderTest, ADisabledColliderHasNoWorldSegmentsAndGetsThemBackUnchanged)
{
    GameObject* box = Own(MakeBox("box", {0, 0}, {4, 4}));
    Collider* collider = ColliderOf(box);
    ASSERT_EQ(collider->GetWorldSegments().size(), 4u);
    collider->SetEnabled(false);
    EXPECT_TRUE(collider->GetWorldSegments().empty());
    collider->SetEnabled(true);
    EXPECT_EQ(collider->GetWorldSegments().size(), 4u);
    EXPECT_EQ(collider->localSegments.size(), 4u);
}

// -- Sweep --------------------------------------------------------------------------------------

namespace
{
struct Sweep
{
    bool hit = false;
    float fraction = 1.0f;
    int32_t moverSegment = -1, obstacleSegment = -1;
};

Sweep SweepAgainst(GameObject* obstacle, GameObject* mover, glm::vec2 motion, float fraction = 1.0f)
{
    Sweep result;
    result.fraction = fraction;
    result.hit = ColliderOf(obstacle)->SweepTest(*ColliderOf(mover), motion, result.fraction,
                                                 result.moverSegment, result.obstacleSegment);
    return result;
}
} // namespace

TEST_F(ColliderTest, ABoxFallingOntoAnotherHitsItsTopAtTheGapOverTheFall)
{
    CollisionRecorder instant("Collision occured (instant)");
    CollisionRecorder impact("Collision occured");
    // Floor 200 x 20 at the origin: top at y 10, x -100..100. Mover 32 x 64 at (30, 48): bottom at 16.
    GameObject* floor = Own(MakeBox("floor", {0, 0}, {200, 20}));
    GameObject* mover = Own(MakeBox("mover", {30, 48}, {32, 64}));
    const float gap = 16 - 10, fall = 10;

    const Sweep sweep = SweepAgainst(floor, mover, {0, -fall});
    ASSERT_TRUE(sweep.hit);
    EXPECT_NEAR(sweep.fraction, gap / fall, 1e-6f);
    EXPECT_EQ(sweep.moverSegment, 3);    // the mover's bottom (Down)
    EXPECT_EQ(sweep.obstacleSegment, 1); // the floor's top (Up)

    // Parallel edges meet at the middle of the overlap of their shortened forms. The mover's bottom
    // runs from x 46 leftward over 32 x shrink; the floor's top from x -100 rightward over 200 x shrink.
    const float moverRight = 46, moverLeft = 46 - 32 * kShrink;
    const float floorLeft = -100, floorRight = -100 + 200 * kShrink;
    const float middle = (std::max(moverLeft, floorLeft) + std::min(moverRight, floorRight)) / 2;
    const float s = (moverRight - middle) / (32 * kShrink);
    const float u = (middle - floorLeft) / (200 * kShrink);

    ASSERT_EQ(instant.hits.size(), 1u);
    ASSERT_EQ(impact.hits.size(), 1u);
    const CollisionEventData& hit = instant.hits[0];
    EXPECT_EQ(hit.mover, mover);
    EXPECT_EQ(hit.obstacle, floor);
    EXPECT_NEAR(hit.fraction, gap / fall, 1e-6f);
    EXPECT_NEAR(hit.s, s, 1e-5f);
    EXPECT_NEAR(hit.u, u, 1e-5f);
    EXPECT_EQ(hit.moverSegment, 3);
    EXPECT_EQ(hit.obstacleSegment, 1);
    // The contact is on the unshortened edge, at the mover's position before the move.
    EXPECT_NEAR(hit.contact.x, 46 - s * 32, 1e-3f);
    EXPECT_NEAR(hit.contact.y, 16, 1e-5f);
    EXPECT_NEAR(impact.hits[0].u, u, 1e-5f);
}

TEST_F(ColliderTest, AHitWithinTheFirstHundredthPostsOnlyTheInstantEvent)
{
    CollisionRecorder instant("Collision occured (instant)");
    CollisionRecorder impact("Collision occured");
    GameObject* floor = Own(MakeBox("floor", {0, 0}, {200, 20}));
    GameObject* mover = Own(MakeBox("mover", {0, 42.05f}, {32, 64})); // bottom 0.05 above the floor

    const Sweep sweep = SweepAgainst(floor, mover, {0, -10});
    ASSERT_TRUE(sweep.hit);
    EXPECT_NEAR(sweep.fraction, 0.05f / 10, 1e-5f);
    EXPECT_EQ(instant.hits.size(), 1u);
    EXPECT_TRUE(impact.hits.empty());
}

TEST_F(ColliderTest, MotionsThatDoNotGoIntoAFaceNeverHit)
{
    CollisionRecorder instant("Collision occured (instant)");
    GameObject* floor = Own(MakeBox("floor", {0, 0}, {200, 20}));
    // Resting on the floor and moving along it: parallel to the top.
    GameObject* resting = Own(MakeBox("resting", {0, 42}, {32, 64}));
    EXPECT_FALSE(SweepAgainst(floor, resting, {10, 0}).hit);
    // Moving away from it.
    EXPECT_FALSE(SweepAgainst(floor, resting, {0, 10}).hit);
    // The bottom-left corner reaching the floor's top-right corner diagonally touches one point only:
    // corner at (105, 15) moving (-10, -10) passes (100, 10) at half the motion.
    GameObject* diagonal = Own(MakeBox("diagonal", {105 + 16, 15 + 32}, {32, 64}));
    EXPECT_FALSE(SweepAgainst(floor, diagonal, {-10, -10}).hit);
    EXPECT_TRUE(instant.hits.empty());
}

TEST_F(ColliderTest, AnIncomingFractionOfZeroOrAnEarlierOneIsNeverBeaten)
{
    GameObject* floor = Own(MakeBox("floor", {0, 0}, {200, 20}));
    GameObject* mover = Own(MakeBox("mover", {0, 48}, {32, 64})); // 6 above, hit at 0.6
    const Sweep fromZero = SweepAgainst(floor, mover, {0, -10}, 0.0f);
    EXPECT_FALSE(fromZero.hit);
    EXPECT_EQ(fromZero.fraction, 0.0f);
    EXPECT_EQ(fromZero.moverSegment, -1); // outputs untouched

    // An obstacle tested later wins a tie only when strictly earlier.
    GameObject* twin = Own(MakeBox("twin", {0, 0}, {200, 20}));
    Sweep first = SweepAgainst(floor, mover, {0, -10});
    ASSERT_TRUE(first.hit);
    int32_t moverSegment = -1, obstacleSegment = -1;
    EXPECT_FALSE(ColliderOf(twin)->SweepTest(*ColliderOf(mover), {0, -10}, first.fraction, moverSegment,
                                             obstacleSegment));
    EXPECT_EQ(moverSegment, -1);
}

TEST_F(ColliderTest, DisabledAndUnbuiltCollidersNeitherHitNorAreHit)
{
    GameObject* floor = Own(MakeBox("floor", {0, 0}, {200, 20}));
    GameObject* mover = Own(MakeBox("mover", {0, 48}, {32, 64}));
    ColliderOf(floor)->SetEnabled(false);
    EXPECT_FALSE(SweepAgainst(floor, mover, {0, -10}).hit);
    ColliderOf(floor)->SetEnabled(true);
    ColliderOf(mover)->SetEnabled(false);
    EXPECT_FALSE(SweepAgainst(floor, mover, {0, -10}).hit);
    ColliderOf(mover)->SetEnabled(true);
    EXPECT_TRUE(SweepAgainst(floor, mover, {0, -10}).hit);

    // A collider as the factory makes it has no geometry.
    auto fresh = std::make_unique<GameObject>(ObjectState::Active);
    fresh->AddComponent(new Transform());
    fresh->AddComponent(new Collider());
    EXPECT_FALSE(SweepAgainst(fresh.get(), mover, {0, -100}).hit);
    EXPECT_FALSE(SweepAgainst(floor, fresh.get(), {0, -100}).hit);
}

TEST_F(ColliderTest, AOneWayLineBlocksFromItsNormalSideOnlyATwoWayLineFromBoth)
{
    GameObject* oneWay = Own(MakeLine("one-way", {0, 0}, {100, 0}, Direction::Up, true));
    GameObject* twoWay = Own(MakeLine("two-way", {0, 0}, {100, 0}, Direction::Up, false));
    GameObject* above = Own(MakeBox("above", {0, 37}, {32, 64}));  // bottom at 5
    GameObject* below = Own(MakeBox("below", {0, -37}, {32, 64})); // top at -5

    const Sweep down = SweepAgainst(oneWay, above, {0, -10});
    ASSERT_TRUE(down.hit);
    EXPECT_NEAR(down.fraction, 5.0f / 10, 1e-5f);
    EXPECT_FALSE(SweepAgainst(oneWay, below, {0, 10}).hit);

    // The band's faces lie 0.1 either side of the line.
    const Sweep downOnBand = SweepAgainst(twoWay, above, {0, -10});
    ASSERT_TRUE(downOnBand.hit);
    EXPECT_NEAR(downOnBand.fraction, 4.9f / 10, 1e-5f);
    EXPECT_EQ(downOnBand.obstacleSegment, 0);
    const Sweep upIntoBand = SweepAgainst(twoWay, below, {0, 10});
    ASSERT_TRUE(upIntoBand.hit);
    EXPECT_NEAR(upIntoBand.fraction, 4.9f / 10, 1e-5f);
    EXPECT_EQ(upIntoBand.moverSegment, 1);    // the mover's top
    EXPECT_EQ(upIntoBand.obstacleSegment, 2); // the band's Down face
}

TEST_F(ColliderTest, ZeroLengthEdgesNeverEndTheProgram)
{
    GameObject* mover = Own(MakeBox("mover", {0, 48}, {32, 64}));
    // A rectangle of size (0, 0) has four zero-length edges: nothing to run into.
    GameObject* dot = Own(MakeBox("dot", {0, 0}, {0, 0}));
    EXPECT_FALSE(SweepAgainst(dot, mover, {0, -100}).hit);
    GameObject* emptyLine = Own(MakeLine("empty line", {0, 0}, {0, 0}, Direction::Up, true));
    EXPECT_FALSE(SweepAgainst(emptyLine, mover, {0, -100}).hit);
    // A zero-length two-way line keeps only the band's 0.2-long ends, upright at x 0.
    GameObject* emptyBand = Own(MakeLine("empty band", {0, 0}, {0, 0}, Direction::Up, false));
    EXPECT_FALSE(SweepAgainst(emptyBand, mover, {0, -100}).hit);

    // A mover of size (0, 0): its four edges are zero vectors, which count as vertical and face Left
    // (an edge (0, 0) is not below 0 in y). It falls through a floor, and runs into a wall's Right face
    // as a point, at its own time: 6 units of a 10-unit move.
    GameObject* floor = Own(MakeBox("floor", {0, 0}, {200, 20}));
    GameObject* point = Own(MakeBox("point", {0, 16}, {0, 0}));
    EXPECT_EQ(Facings(ColliderOf(point)), std::vector<Direction>(4, Direction::Left));
    EXPECT_FALSE(SweepAgainst(floor, point, {0, -10}).hit);
    GameObject* wall = Own(MakeBox("wall", {-100 - 16, 0}, {200, 100})); // right face at x -16
    GameObject* pointByWall = Own(MakeBox("point by wall", {-10, 0}, {0, 0}));
    const Sweep sweep = SweepAgainst(wall, pointByWall, {-10, 0});
    ASSERT_TRUE(sweep.hit);
    EXPECT_NEAR(sweep.fraction, 0.6f, 1e-5f);
}

// -- Members ------------------------------------------------------------------------------------

TEST_F(ColliderTest, MembersLoadInListOrderSoTheOutlineReflectsAllOfThem)
{
    auto object = std::make_unique<GameObject>(ObjectState::Active);
    object->AddComponent(new Transform());
    // The file lists "NormalDir" first; the member order puts it last, after "Layout".
    GameObjectManager::ReadComponent<Collider>(
        *object, Document(R"({"NormalDir": "Left", "Layout": "Line Segment", "IsOneWay": true,
                              "Size": [0, 50], "Offset": [3, 4]})"));
    Collider* collider = ColliderOf(object.get());
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->layout, Collider::LineSegment);
    EXPECT_EQ(collider->normalDirection, Direction::Left);
    ASSERT_EQ(collider->localSegments.size(), 1u);
    ExpectSegment(collider->localSegments[0], {3, -21}, {0, 50}, Direction::Left, "line");
}

TEST_F(ColliderTest, TheLineOnlyMembersAreShownForLinesOnly)
{
    Collider collider;
    collider.layout = Collider::Rectangle;
    const MemberList& members = collider.GetMembers();
    ASSERT_EQ(members.size(), 6u);
    std::vector<std::string> names;
    for (const ModifiableMemberInternal* member : members)
        names.push_back(member->name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Size", "Offset", "IsOneWay", "Enabled", "Layout", "NormalDir"}));
    EXPECT_FALSE(members[2]->visible);
    EXPECT_FALSE(members[5]->visible);
    collider.layout = Collider::LineSegment;
    collider.GetMembers();
    EXPECT_TRUE(members[2]->visible);
    EXPECT_TRUE(members[5]->visible);
}

TEST_F(ColliderTest, ACustomLayoutIsSavedAsAnEmptyTextAndReadBackAsCustom)
{
    Collider collider({1, 1}, {{{0, 0}, {1, 0}, Direction::Up}});
    JsonObject json = Document("{}");
    for (ModifiableMemberInternal* member : collider.GetMembers())
        member->Save(&collider, json);
    EXPECT_EQ(json.Get<std::string>("Layout"), "");
    EXPECT_EQ(json.Get<std::string>("NormalDir"), "Right");

    Collider reread({1, 1}, {{{0, 0}, {1, 0}, Direction::Up}});
    for (ModifiableMemberInternal* member : reread.GetMembers())
        member->Load(&reread, json);
    EXPECT_EQ(reread.layout, Collider::Custom);
    ASSERT_EQ(reread.localSegments.size(), 1u);
}

TEST_F(ColliderTest, ACloneCopiesTheOutlineAndItsSwitches)
{
    Collider collider;
    collider.BuildLineSegment({10, 0}, {1, 2}, Direction::Down, true);
    collider.SetEnabled(false);
    std::unique_ptr<Collider> copy(collider.Clone());
    EXPECT_EQ(copy->GetOwner(), nullptr);
    EXPECT_EQ(copy->size, collider.size);
    EXPECT_EQ(copy->offset, collider.offset);
    EXPECT_EQ(copy->layout, Collider::LineSegment);
    EXPECT_EQ(copy->normalDirection, Direction::Down);
    EXPECT_TRUE(copy->oneWay);
    EXPECT_FALSE(copy->enabled);
    EXPECT_EQ(copy->localSegments.size(), 1u);
    EXPECT_TRUE(copy->dirty);
}

// A collider far from where the mover starts is still found when the motion reaches it, from any
// side and at any distance, and missed when the motion stops short or passes it by.
TEST_F(ColliderTest, AColliderIsHitWheneverTheMotionReachesItFromAfar)
{
    // Floor 200 x 20 at the origin: top at y 10, x -100..100; right side at x 100.
    GameObject* floor = Own(MakeBox("floor", {0, 0}, {200, 20}));
    struct Case
    {
        const char* name;
        glm::vec2 moverAt; // centre of a 32 x 64 mover
        glm::vec2 motion;
        bool hit;
        float fraction;
    } cases[] = {
        {"falls from far above", {0, 642}, {0, -700}, true, 600.0f / 700.0f},
        {"falls but stops 0.1 short", {0, 48}, {0, -5.9f}, false, 1.0f},
        {"falls just onto the top", {0, 48}, {0, -6.5f}, true, 6.0f / 6.5f},
        {"slides in from the right", {1016, 0}, {-1000, 0}, true, 900.0f / 1000.0f},
        {"falls past the side", {120, 48}, {0, -100}, false, 1.0f},
        {"dives onto the corner", {120, 48}, {-20, -20}, true, 6.0f / 20.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* mover = Own(MakeBox(c.name, c.moverAt, {32, 64}));
        const Sweep sweep = SweepAgainst(floor, mover, c.motion);
        EXPECT_EQ(sweep.hit, c.hit);
        EXPECT_NEAR(sweep.fraction, c.fraction, 1e-4f);
    }
}

// -- The world list is made again exactly when its inputs changed ------------------------------

namespace
{
bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

// The world list a collider must hold now: every local segment mapped through the owner's current
// matrix (the unit matrix without a Transform), nothing while disabled.
std::vector<ColliderSegment> ExpectedWorld(GameObject* object)
{
    Collider* collider = ColliderOf(object);
    std::vector<ColliderSegment> expected;
    if (!collider->IsEnabled())
        return expected;
    glm::mat4 matrix(1.0f);
    if (Transform* transform = object->GetComponent<Transform>())
    {
        transform->RecalculateMatrix();
        matrix = transform->matrix;
    }
    for (const ColliderSegment& segment : collider->localSegments)
        expected.push_back(Collider::TransformSegment(matrix, segment));
    return expected;
}

void ExpectWorldBits(const std::vector<ColliderSegment>& actual, const std::vector<ColliderSegment>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
    {
        SCOPED_TRACE("segment " + std::to_string(i));
        EXPECT_TRUE(SameBits(actual[i].start.x, expected[i].start.x) &&
                    SameBits(actual[i].start.y, expected[i].start.y) &&
                    SameBits(actual[i].edge.x, expected[i].edge.x) &&
                    SameBits(actual[i].edge.y, expected[i].edge.y))
            << actual[i].start.x << "," << actual[i].start.y << " " << actual[i].edge.x << ","
            << actual[i].edge.y << " instead of " << expected[i].start.x << "," << expected[i].start.y << " "
            << expected[i].edge.x << "," << expected[i].edge.y;
        EXPECT_EQ(static_cast<int>(actual[i].facing), static_cast<int>(expected[i].facing));
    }
}

struct InputChange
{
    const char* name;
    void (*change)(GameObject* object);
};

const InputChange kInputChanges[] = {
    {"MovedAway",
     [](GameObject* o) {
         o->SetPosition({7.0f, -3.0f});
     }},
    // Moved and moved back before anyone asked: the list made at the old place still holds.
    {"MovedAndBack",
     [](GameObject* o)
     {
         o->SetPosition({7.0f, -3.0f});
         o->SetPosition({1.0f, 2.0f});
     }},
    // Moved, asked, moved back: made again at the old place.
    {"MovedAskedAndBack",
     [](GameObject* o)
     {
         o->SetPosition({7.0f, -3.0f});
         ColliderOf(o)->GetWorldSegments();
         o->SetPosition({1.0f, 2.0f});
     }},
    {"MarkedDirtyOnly", [](GameObject* o) { o->GetComponent<Transform>()->MarkDirty(); }},
    {"Resized",
     [](GameObject* o) {
         ColliderOf(o)->SetSize({6.0f, 1.0f});
     }},
    {"Offset",
     [](GameObject* o) {
         ColliderOf(o)->SetOffset({0.5f, 0.25f});
     }},
    {"Turned", [](GameObject* o) { o->GetComponent<Transform>()->SetRotation(0.3f); }},
    {"Mirrored",
     [](GameObject* o) {
         o->GetComponent<Transform>()->SetScale({-1.0f, 1.0f});
     }},
    {"ScaledByMinusZero",
     [](GameObject* o) {
         o->GetComponent<Transform>()->SetScale({1.0f, -0.0f});
     }},
    {"Disabled", [](GameObject* o) { ColliderOf(o)->SetEnabled(false); }},
    {"DisabledMovedAndEnabled",
     [](GameObject* o)
     {
         ColliderOf(o)->SetEnabled(false);
         ColliderOf(o)->GetWorldSegments();
         o->SetPosition({-4.0f, 9.0f});
         ColliderOf(o)->SetEnabled(true);
     }},
    // A custom outline changed in place and marked for rebuilding, the transform untouched.
    {"LocalListEdited",
     [](GameObject* o)
     {
         Collider* collider = ColliderOf(o);
         collider->layout = Collider::Custom;
         collider->localSegments[1].start.x = -0.0f;
         collider->localSegments[2].edge.y = 5.0f;
         collider->BuildSegments();
     }},
    {"DirtySetByHand",
     [](GameObject* o)
     {
         ColliderOf(o)->localSegments.pop_back();
         ColliderOf(o)->dirty = true;
     }},
};

class WorldListInputs : public ColliderTest, public testing::WithParamInterface<InputChange>
{
};
} // namespace

TEST_P(WorldListInputs, TheWorldListIsWhatItsInputsMakeAfterEveryChange)
{
    GameObject* box = Own(MakeBox("box", {1.0f, 2.0f}, {2.0f, 4.0f}));
    Collider* collider = ColliderOf(box);
    auto check = [&](const char* when)
    {
        SCOPED_TRACE(when);
        const std::vector<ColliderSegment> expected = ExpectedWorld(box);
        ExpectWorldBits(collider->GetWorldSegments(), expected);
        EXPECT_FALSE(collider->dirty);
    };
    check("at the start");
    GetParam().change(box);
    check("after the change");
    // And back to the start: the list follows again.
    box->SetPosition({1.0f, 2.0f});
    check("moved back");
}

INSTANTIATE_TEST_SUITE_P(Changes, WorldListInputs, testing::ValuesIn(kInputChanges),
                         [](const testing::TestParamInfo<InputChange>& info) { return info.param.name; });

// The mapping of a segment gives, bit for bit, the x and y of the matrix product, signed zeros and
// all, for turned, mirrored, scaled and far-placed matrices.
TEST_F(ColliderTest, TransformSegmentMapsEveryBitAsTheMatrixProductDoes)
{
    const float angles[] = {0.0f, 0.3f, -2.5f, 3.14159265f};
    const glm::vec2 scales[] = {{1.0f, 1.0f}, {-1.0f, 1.0f}, {0.37f, -3.0f}, {-0.0f, 2.0f}};
    const glm::vec2 places[] = {{0.0f, 0.0f}, {-0.0f, 5.5f}, {12345.678f, -0.001f}};
    const ColliderSegment segments[] = {
        {{1.0f, -1.0f}, {0.0f, 2.0f}, Direction::Right},
        {{-0.0f, 0.0f}, {-0.0f, -3.25f}, Direction::Left},
        {{7.1f, 1e-7f}, {-2.2f, 0.0f}, Direction::Down},
    };
    int cases = 0;
    for (float angle : angles)
        for (glm::vec2 scale : scales)
            for (glm::vec2 place : places)
            {
                glm::mat4 matrix = glm::translate(glm::mat4(1.0f), glm::vec3(place, 0.0f));
                matrix = glm::rotate(matrix, angle, glm::vec3(0.0f, 0.0f, 1.0f));
                matrix = glm::scale(matrix, glm::vec3(scale, 1.0f));
                for (const ColliderSegment& segment : segments)
                {
                    const ColliderSegment mapped = Collider::TransformSegment(matrix, segment);
                    const glm::vec4 start = matrix * glm::vec4(segment.start, 0.0f, 1.0f);
                    const glm::vec4 edge = matrix * glm::vec4(segment.edge, 0.0f, 0.0f);
                    EXPECT_TRUE(SameBits(mapped.start.x, start.x) && SameBits(mapped.start.y, start.y) &&
                                SameBits(mapped.edge.x, edge.x) && SameBits(mapped.edge.y, edge.y))
                        << "angle " << angle << " scale " << scale.x << "," << scale.y << " place "
                        << place.x;
                    ++cases;
                }
            }
    EXPECT_EQ(cases, 4 * 4 * 3 * 3);
}
