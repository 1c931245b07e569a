// The debug overlays: where world points and vectors land on the overlay, the arrows' strokes, the
// colours by what an object is and what the player stands on, and drawing scenes whose colliders were
// switched off, removed or rebuilt under the player.

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "HeadlessImGui.h"
#include "editor/EWDebugDraw.h"
#include "editor/EWSelectedObject.h"
#include "engine/Events.h"
#include "engine/Graphics.h"
#include "gameplay/Collider.h"
#include "gameplay/Player.h"
#include "gameplay/Solid.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"
#include "render/CoordinateSpaces.h"
#include "tests/support/ColliderObjects.h"
#include "tests/support/StoreFixture.h"

using namespace VLMEngine;

namespace
{

// Straight-line distance in overlay pixels. It ignores direction, so the arrow tests check a
// stroke's direction separately through its end points.
float Length(ImVec2 from, ImVec2 to)
{
    return std::hypot(to.x - from.x, to.y - from.y);
}

// The overlay code reads the world-to-screen matrix and the framebuffer size from globals, so the
// fixture saves them, sets known values and puts the old ones back for whatever test runs next in
// the process.
class DebugOverlayTest : public Testing::StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        savedMatrix = WorldToScreenMatrix;
        savedHeight = Graphics::height;
        savedWidth = Graphics::width;
        Graphics::width = 1280;
        Graphics::height = 720;
        // With the identity matrix one world unit is one pixel, and only the y flip remains: world
        // (x, y) lands at (x, 720 - y).
        WorldToScreenMatrix = glm::mat4(1.0f);
    }
    void TearDown() override
    {
        // The selection is static and outlives the test, so it is cleared before the base fixture
        // takes the scene down.
        EWSelectedObject::target = nullptr;
        StoreFixture::TearDown();
        WorldToScreenMatrix = savedMatrix;
        Graphics::height = savedHeight;
        Graphics::width = savedWidth;
    }

    // A stored object with a rectangle collider of `size` at `position`.
    static GameObject* Box(glm::vec2 position, glm::vec2 size)
    {
        GameObject* object = Testing::MakeBox("", position, size);
        GameObjectManager::AddObject(object);
        return object;
    }

    // The index of the first world edge of the object's collider with that facing.
    static int32_t EdgeFacing(GameObject* object, Direction facing)
    {
        // The object must still have its collider, since the result of GetComponent is used
        // unchecked. Look edges up before removing the component.
        const auto& segments = object->GetComponent<Collider>()->GetWorldSegments();
        for (size_t i = 0; i < segments.size(); ++i)
            if (segments[i].facing == facing)
                return static_cast<int32_t>(i);
        // ASSERT_ macros need a function returning void, so the failure is recorded here and index
        // 0 lets the caller carry on.
        ADD_FAILURE() << "no such edge";
        return 0;
    }

    glm::mat4 savedMatrix{1.0f};
    int savedHeight = 0, savedWidth = 0;
};

TEST_F(DebugOverlayTest, WorldPointsAndVectorsLandOnTheOverlay)
{
    // Twice the size, shifted by (100, 50) on the screen; the screen's y grows upward.
    WorldToScreenMatrix = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(100.0f, 50.0f, 0.0f)),
                                     glm::vec3(2.0f, 2.0f, 1.0f));
    // The matrix is translate times scale, so a point is scaled first and then shifted. World (10,
    // -5) becomes screen (2 * 10 + 100, 2 * -5 + 50) = (120, 40), and overlay y is 720 - 40 = 680.
    // As a vector it skips the shift and only flips y, giving (20, 10).
    struct Case
    {
        glm::vec2 world;
        int height;
        ImVec2 point;  // 720 - screen y: the game's picture lies under the menu bar too
        ImVec2 vector; // no shift, y pointing down the overlay
    } cases[] = {
        {{0.0f, 0.0f}, 720, {100.0f, 670.0f}, {0.0f, 0.0f}},
        {{10.0f, -5.0f}, 720, {120.0f, 680.0f}, {20.0f, 10.0f}},
        {{-50.0f, 100.0f}, 720, {0.0f, 470.0f}, {-100.0f, -200.0f}},
        // The height is read when drawing, not taken at start-up.
        {{0.0f, 0.0f}, 1000, {100.0f, 950.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.world.x << ", " << c.world.y << " at height " << c.height);
        Graphics::height = c.height;
        const ImVec2 point = EWDebugDraw::OverlayPoint(c.world);
        const ImVec2 vector = EWDebugDraw::OverlayVector(c.world);
        EXPECT_FLOAT_EQ(point.x, c.point.x);
        EXPECT_FLOAT_EQ(point.y, c.point.y);
        EXPECT_FLOAT_EQ(vector.x, c.vector.x);
        EXPECT_FLOAT_EQ(vector.y, c.vector.y);
    }
}

TEST_F(DebugOverlayTest, ArrowsHaveAShaftAndTwoHeadStrokes)
{
    // A vector of no length has no direction to put a head on, so the result is an empty list and
    // callers must check before taking the shaft at index 0.
    EXPECT_TRUE(EWDebugDraw::ArrowStrokes(ImVec2(5.0f, 5.0f), ImVec2(0.0f, 0.0f)).empty());

    const auto strokes = EWDebugDraw::ArrowStrokes(ImVec2(10.0f, 20.0f), ImVec2(100.0f, 0.0f));
    // An ASSERT, because the lines below index all three strokes: 0 is the shaft, 1 and 2 are the
    // head.
    ASSERT_EQ(strokes.size(), 3u);
    EXPECT_FLOAT_EQ(strokes[0].second.x, 110.0f);
    EXPECT_FLOAT_EQ(strokes[0].second.y, 20.0f);
    for (size_t i : {1u, 2u})
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(strokes[i].first.x, 110.0f) << "from the tip";
        EXPECT_NEAR(Length(strokes[i].first, strokes[i].second), 16.0f, 1e-4f);
        // 135 degrees off the arrow's direction: back along it and out to one side.
        EXPECT_NEAR(strokes[i].second.x, 110.0f - 16.0f * std::sqrt(0.5f), 1e-3f);
    }
    // Length and x are fixed above, so each head stroke ends about 11.31 above or below the
    // shaft's y of 20. Only opposite sides add up to 40; two strokes on the same side would give
    // about 62.63 or 17.37.
    EXPECT_NEAR(strokes[1].second.y + strokes[2].second.y, 40.0f, 1e-3f) << "one stroke to each side";

    // A platform moving at 100 units a second: a shaft 10 units long on screen.
    const ImVec2 velocity = EWDebugDraw::OverlayVector(glm::vec2(0.0f, 100.0f) * EWDebugDraw::VelocityScale);
    // The matrix is still the identity here, so the expected 10 pixels for 100 units a second come
    // from VelocityScale alone, a factor of 0.1.
    const auto up = EWDebugDraw::ArrowStrokes(ImVec2(0.0f, 0.0f), velocity);
    ASSERT_FALSE(up.empty());
    EXPECT_FLOAT_EQ(Length(up[0].first, up[0].second), 10.0f);
    EXPECT_LT(up[0].second.y, 0.0f) << "upward in the world is up the overlay";
}

TEST_F(DebugOverlayTest, FacingArrowsStartOffTheEdgesMiddle)
{
    // Every row uses the same edge, from (0, 0) to (100, 0), so the arrow must follow the facing
    // passed in and not the edge's own slope. It starts 16 pixels from the middle (50, 0) and is
    // 32 long: for Right, 50 + 16 = 66 and 66 + 32 = 98. Up has negative y because the overlay's y
    // points down.
    struct Case
    {
        Direction facing;
        ImVec2 start, tip;
    } cases[] = {
        {Direction::Up, {50.0f, -16.0f}, {50.0f, -48.0f}},
        {Direction::Down, {50.0f, 16.0f}, {50.0f, 48.0f}},
        {Direction::Right, {66.0f, 0.0f}, {98.0f, 0.0f}},
        {Direction::Left, {34.0f, 0.0f}, {2.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.facing));
        const auto strokes =
            EWDebugDraw::EdgeNormalStrokes(ImVec2(0.0f, 0.0f), ImVec2(100.0f, 0.0f), c.facing);
        ASSERT_EQ(strokes.size(), 3u);
        EXPECT_FLOAT_EQ(strokes[0].first.x, c.start.x);
        EXPECT_FLOAT_EQ(strokes[0].first.y, c.start.y);
        EXPECT_FLOAT_EQ(strokes[0].second.x, c.tip.x);
        EXPECT_FLOAT_EQ(strokes[0].second.y, c.tip.y);
    }
    EXPECT_TRUE(
        EWDebugDraw::EdgeNormalStrokes(ImVec2(0.0f, 0.0f), ImVec2(100.0f, 0.0f), static_cast<Direction>(7))
            .empty())
        << "no facing, no arrow";
}

TEST_F(DebugOverlayTest, ColoursFollowWhatTheObjectIsAndWhatThePlayerStandsOn)
{
    GameObject* floor = Box(glm::vec2(0.0f, -100.0f), glm::vec2(400.0f, 50.0f));
    auto* solid = new Solid();
    floor->AddComponent(solid);
    GameObject* plain = Box(glm::vec2(500.0f, 0.0f), glm::vec2(10.0f, 10.0f));
    GameObject* playerObject = Box(glm::vec2(0.0f, 0.0f), glm::vec2(32.0f, 64.0f));
    auto* player = new Player();
    playerObject->AddComponent(player);

    // Both objects have a collider; the Solid component is what makes the floor's edges cyan
    // instead of grey.
    EXPECT_EQ(EWDebugDraw::EdgeColour(*floor), EWDebugDraw::Cyan);
    EXPECT_EQ(EWDebugDraw::EdgeColour(*plain), EWDebugDraw::Grey);

    // The indices are looked up by facing, so the rows below don't depend on the order in which
    // the collider lists its edges.
    const int32_t top = EdgeFacing(floor, Direction::Up);
    const int32_t side = EdgeFacing(floor, Direction::Right);
    Collider* floorCollider = floor->GetComponent<Collider>();
    // The player's fields are written directly, with no simulation step. A named surface decides
    // first: red if the segment is an upward edge of a collider that is on, magenta if it faces
    // sideways or can't be found. Without a surface, a running coyote timer gives white and a
    // spent one green.
    struct Case
    {
        const char* what;
        bool standing;
        int32_t segment;
        float coyote;
        bool floorColliderOn;
        ImU32 colour;
    } cases[] = {
        {"in the air", false, 0, 0.0f, true, EWDebugDraw::Green},
        {"on the floor's top", true, top, 0.0f, true, EWDebugDraw::Red},
        {"clinging to its side", true, side, 0.0f, true, EWDebugDraw::Magenta},
        {"in the coyote time", false, 0, 0.05f, true, EWDebugDraw::White},
        {"standing: the timer is refilled while it stands", true, top, 0.05f, true, EWDebugDraw::Red},
        {"on an edge past the end of the list", true, 99, 0.0f, true, EWDebugDraw::Magenta},
        {"on a negative edge", true, -1, 0.0f, true, EWDebugDraw::Magenta},
        {"on the top of a collider switched off", true, top, 0.0f, false, EWDebugDraw::Magenta},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        player->standingSurface = c.standing ? solid : nullptr;
        player->standingSegment = c.segment;
        player->coyoteTimer = c.coyote;
        // Set on every row, so a row that switches the collider off doesn't affect the ones after
        // it.
        floorCollider->SetEnabled(c.floorColliderOn);
        EXPECT_EQ(EWDebugDraw::EdgeColour(*playerObject), c.colour);
    }

    // The surface's collider removed while the player still stands on the surface.
    floorCollider->SetEnabled(true);
    player->standingSurface = solid;
    player->standingSegment = top;
    player->coyoteTimer = 0.0f;
    // With the collider on, these same player fields gave red in the table, so the magenta below
    // is due to the removal alone. floorCollider must not be used after this call.
    floor->RemoveComponent(floorCollider);
    EXPECT_EQ(EWDebugDraw::EdgeColour(*playerObject), EWDebugDraw::Magenta);
    // The player must not go on naming the surface while the fixture takes the objects down.
    player->standingSurface = nullptr;
}

TEST_F(DebugOverlayTest, OverlaysDrawScenesWithCollidersSwitchedOffOrRemoved)
{
    GameObject* floor = Box(glm::vec2(0.0f, -100.0f), glm::vec2(400.0f, 50.0f));
    auto* solid = new Solid();
    floor->AddComponent(solid);
    GameObject* off = Box(glm::vec2(100.0f, 0.0f), glm::vec2(10.0f, 10.0f));
    off->GetComponent<Collider>()->SetEnabled(false);
    GameObject* gone = Box(glm::vec2(200.0f, 0.0f), glm::vec2(10.0f, 10.0f));
    // This object stays in the store without a collider, so the overlay meets it while walking the
    // scene and has to cope with a missing component.
    gone->RemoveComponent(gone->GetComponent<Collider>());
    GameObject* playerObject = Box(glm::vec2(0.0f, 0.0f), glm::vec2(32.0f, 64.0f));
    auto* player = new Player();
    playerObject->AddComponent(player);
    player->velocity = glm::vec2(100.0f, 0.0f);
    player->standingSurface = solid;
    player->standingSegment = 3;

    // Declared before the two windows, so it is destroyed after them and the ImGui context
    // outlives both.
    HeadlessImGui imgui;
    EWDebugDraw debug;
    debug.Init();
    debug.open = true;
    EWSelectedObject selected;
    selected.Init();

    // The edge stood on disappears while the player still names it.
    const auto vertices = [&]
    {
        // Dear ImGui starts a window's draw list afresh each frame, so the size is the vertex
        // count of this frame alone and can be compared between calls.
        imgui.Frame([&] { debug.Draw(); });
        return HeadlessImGui::DrawnWindow("Debug Draw")->DrawList->VtxBuffer.Size;
    };
    const int withFloor = vertices();
    floor->GetComponent<Collider>()->SetEnabled(false);
    const int floorOff = vertices();
    EXPECT_LT(floorOff, withFloor) << "a collider switched off draws no edges";
    floor->RemoveComponent(floor->GetComponent<Collider>());
    // Removing the collider must look the same as switching it off. The player still names the
    // surface here, which may change the colour of its edges but not their number.
    EXPECT_EQ(vertices(), floorOff);

    // The outline follows the selection and forgets an object that is removed.
    GameObject* target = playerObject;
    Events::TriggerEvent("Editor: Selected GameObject Changed", target);
    EXPECT_EQ(EWSelectedObject::target, playerObject);
    imgui.Frame([&] { selected.Draw(); });
    EXPECT_GT(HeadlessImGui::DrawnWindow("SelectedObject")->DrawList->VtxBuffer.Size, 0);
    // Only the event is posted; the object itself stays in the store, which is why it can be
    // selected again below.
    Events::TriggerEvent("GameObject removed", target);
    EXPECT_EQ(EWSelectedObject::target, nullptr);
    // Nothing is selected now; the frame only has to draw without following the null target.
    imgui.Frame([&] { selected.Draw(); });

    // A post of the name without an object (from data) leaves the selection as it is.
    Events::TriggerEvent("Editor: Selected GameObject Changed", target);
    Events::DispatchEvent(Events::FoldName("Editor: Selected GameObject Changed"),
                          EventData::Empty("a keyframe"));
    EXPECT_EQ(EWSelectedObject::target, playerObject);

    // A typed variable, because a bare nullptr has the type std::nullptr_t and not GameObject*.
    // Unlike the empty post above, a payload holding a null pointer does clear the selection.
    GameObject* none = nullptr;
    Events::TriggerEvent("Editor: Selected GameObject Changed", none);
    EXPECT_EQ(EWSelectedObject::target, nullptr);
    player->standingSurface = nullptr;
}

} // namespace
