// A rectangle collider whose "Offset" puts its box away from its object's position: the offset is in
// the object's local units, so it is scaled with the object, and the player's sweep meets the box
// where it is placed, both when the player moves into it and when it moves into the player.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayerRig.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{
// The surface object: scaled 200 x 100, its collider a unit rectangle, so its box is 200 x 100 world
// units around position + offset x scale.
constexpr glm::vec2 kScale{200.0f, 100.0f};
constexpr glm::vec2 kAt{40.0f, -20.0f};
constexpr glm::vec2 kHalfPlayer{16.0f, 32.0f};
// The player starts this far from the face it is sent at, and is sent four times as far.
constexpr float kGap = 5.0f;

// Offsets small and large, on either axis and both, in either direction. The member's edit settings
// name 0 as its minimum, but its drag widget does not hold to it and files hold negative offsets too
// (shipped hazards hang their boxes below the sprite).
const glm::vec2 kOffsets[] = {
    {0.0f, 0.0f}, {0.25f, 0.0f},  {0.75f, 0.0f},  {0.0f, 0.75f},  {2.0f, 0.0f},
    {0.0f, 3.0f}, {-0.75f, 0.0f}, {0.0f, -0.75f}, {0.75f, 0.75f}, {-2.0f, 1.5f},
};

// The four faces of the box, by their outward facing, and the segment index a rectangle gives each.
struct Face
{
    const char* name;
    glm::vec2 normal;
    int32_t segment;
};
const Face kFaces[] = {
    {"Right", {1.0f, 0.0f}, 0},
    {"Top", {0.0f, 1.0f}, 1},
    {"Left", {-1.0f, 0.0f}, 2},
    {"Bottom", {0.0f, -1.0f}, 3},
};

struct OffsetCase
{
    glm::vec2 offset;
    Face face;
};

// A failing case names its face and offset rather than its bytes.
void PrintTo(const OffsetCase& c, std::ostream* out)
{
    *out << c.face.name << " face, offset (" << c.offset.x << ", " << c.offset.y << ")";
}

std::vector<OffsetCase> AllCases()
{
    std::vector<OffsetCase> cases;
    for (const glm::vec2& offset : kOffsets)
        for (const Face& face : kFaces)
            cases.push_back({offset, face});
    return cases;
}

std::string Signed(float value)
{
    std::string text = std::to_string(static_cast<int>(value * 100.0f));
    return value < 0.0f ? "Minus" + text.substr(1) : text;
}

std::string CaseName(const testing::TestParamInfo<OffsetCase>& info)
{
    return std::string(info.param.face.name) + "_" + Signed(info.param.offset.x) + "_" +
           Signed(info.param.offset.y);
}

// A stored Solid as a level holds one: scaled by its Transform, the collider's size and offset in the
// object's units, the outline built from them as a scene file's members build it.
GameObject* AddOffsetSolid(glm::vec2 offset)
{
    GameObject* object = MakeBox("Offset", kAt, {1.0f, 1.0f});
    object->GetComponent<Transform>()->SetScale(kScale);
    ColliderOf(object)->SetOffset(offset);
    object->AddComponent(new Solid());
    GameObjectManager::AddObject(object);
    return object;
}

class OffsetBox : public PlayerRig, public testing::WithParamInterface<OffsetCase>
{
protected:
    // Where the player's centre is when it touches the middle of the face from outside.
    static glm::vec2 Touching(glm::vec2 offset, const Face& face)
    {
        const glm::vec2 centre = kAt + offset * kScale;
        return centre + face.normal * (kScale / 2.0f + kHalfPlayer);
    }
};

// A still box and a moving player: the player is sent at the middle of a face from 5 away, moving
// 20, and stops on the face. It then clings to (or stands on) any face but the bottom.
TEST_P(OffsetBox, ThePlayersMoveStopsOnTheFaceWhereTheOffsetPutsIt)
{
    const OffsetCase& c = GetParam();
    GameObject* box = AddOffsetSolid(c.offset);
    const glm::vec2 touching = Touching(c.offset, c.face);
    AddPlayer(touching + kGap * c.face.normal);
    CollisionRecorder hits("Collision occured (instant)");

    player->MoveWithCollision(-4.0f * kGap * c.face.normal, true, nullptr);

    EXPECT_NEAR(Position().x, touching.x, 1e-3f);
    EXPECT_NEAR(Position().y, touching.y, 1e-3f);
    ASSERT_EQ(hits.hits.size(), 1u);
    EXPECT_EQ(hits.hits[0].obstacle, box);
    EXPECT_EQ(hits.hits[0].obstacleSegment, c.face.segment);
    EXPECT_NEAR(hits.hits[0].fraction, 0.25f, 1e-4f);
    EXPECT_EQ(player->standingSurface == SolidOf(box), c.face.segment != 3);
}

// A still player and a moving box: the box is sent at the player from 5 away, moving 20 through
// GameObject::Move, and pushes the player by the 15 it goes on; rising into it, it carries it.
TEST_P(OffsetBox, TheBoxMovedIntoThePlayerPushesItWhereTheOffsetPutsIt)
{
    const OffsetCase& c = GetParam();
    GameObject* box = AddOffsetSolid(c.offset);
    const glm::vec2 touching = Touching(c.offset, c.face);
    AddPlayer(touching + kGap * c.face.normal);

    box->Move(4.0f * kGap * c.face.normal);

    const glm::vec2 pushed = touching + 4.0f * kGap * c.face.normal;
    EXPECT_NEAR(Position().x, pushed.x, 1e-3f);
    EXPECT_NEAR(Position().y, pushed.y, 1e-3f);
    EXPECT_EQ(box->position, kAt + 4.0f * kGap * c.face.normal);
    if (c.face.segment == 3)
        EXPECT_EQ(player->standingSurface, nullptr) << "a box coming down on the head does not carry";
    else
    {
        EXPECT_EQ(player->standingSurface, SolidOf(box));
        EXPECT_EQ(player->standingSegment, c.face.segment);
    }
}

INSTANTIATE_TEST_SUITE_P(Offsets, OffsetBox, testing::ValuesIn(AllCases()), CaseName);

} // namespace

// Where the box would lie without its offset is empty: a player sent through that place passes, for
// offsets that move the box clear of it.
TEST_F(PlayerRig, ThePlaceTheOffsetMovedTheBoxAwayFromIsEmpty)
{
    for (const glm::vec2 offset : {glm::vec2(2.0f, 0.0f), glm::vec2(0.0f, 3.0f), glm::vec2(-2.0f, 1.5f)})
    {
        SCOPED_TRACE(std::to_string(offset.x) + ", " + std::to_string(offset.y));
        GameObjectManager::ClearObjects(ObjectState::Active);
        AddOffsetSolid(offset);
        const glm::vec2 start = kAt + glm::vec2(0.0f, kScale.y / 2.0f + kHalfPlayer.y + kGap);
        AddPlayer(start);
        player->MoveWithCollision({0.0f, -4.0f * kGap}, true, nullptr);
        EXPECT_EQ(Position(), start + glm::vec2(0.0f, -4.0f * kGap));
        EXPECT_EQ(player->standingSurface, nullptr);
    }
}
