// One sprite on screen: where its Transform, offset and effects put it, how it is tinted, faded,
// flipped and which cell it shows; its members and its registry form.

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include "SpriteSceneTest.h"
#include "data/JsonObject.h"
#include "data/Serialization.h"
#include "objects/ComponentRegistry.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"
#include "tests/support/TestDocument.h"

using namespace VLMEngine;
using namespace VLMEngine::Testing;

namespace
{

// Adds a rectangle check to the sprite scene. It reads the pixels of the last drawn frame, so a
// test changes its sprites, calls DrawFrame and only then asks what shows.
class SpriteTest : public SpriteSceneTest
{
protected:
    // The world rectangle [left, right] x [bottom, top] shows `colour` (sampled one unit inside
    // each corner) and nothing shows one unit outside the middle of each edge.
    ::testing::AssertionResult ShowsRectangle(float left, float right, float bottom, float top,
                                              Rgba colour) const
    {
        // The samples sit one unit in from both edges, so the rectangle must be more than two
        // units wide and high, or they would cross to the far side. A height of 4 from -2 to 2 is
        // sampled at -1 and 1.
        const glm::vec2 inside[] = {
            {left + 1, bottom + 1}, {right - 1, bottom + 1}, {left + 1, top - 1}, {right - 1, top - 1}};
        const float midX = (left + right) / 2, midY = (bottom + top) / 2;
        // Outside, only the middle of each edge is sampled, so a quad that is too large or shifted
        // by more than a unit is caught. It also means nothing else may be drawn near the
        // rectangle.
        const glm::vec2 outside[] = {
            {left - 1, midY}, {right + 1, midY}, {midX, bottom - 1}, {midX, top + 1}};
        for (glm::vec2 point : inside)
            if (WorldPixel(point) != colour)
                return ::testing::AssertionFailure()
                       << "(" << point.x << ", " << point.y << ") shows " << ColourName(WorldPixel(point));
        for (glm::vec2 point : outside)
            if (WorldPixel(point) != black)
                return ::testing::AssertionFailure() << "(" << point.x << ", " << point.y
                                                     << ") outside shows " << ColourName(WorldPixel(point));
        return ::testing::AssertionSuccess();
    }
};

// -- Placement ----------------------------------------------------------------------------------

TEST_F(SpriteTest, WorldSpritesSitAtTheirTransformShiftedByOffsetAndEffectOffset)
{
    struct Case
    {
        const char* name;
        glm::vec2 position, scale, offset, effectOffset;
        // The expected edges are centre plus or minus half the scale, where the centre is position
        // + offset + effectOffset. In the last case that is (-20 + 2 + 3, 0 + 1 - 2) = (-15, -1),
        // and a scale of 6 x 10 gives -18 to -12 and -6 to 4. The offsets are plain world units;
        // the scale does not multiply them.
        float left, right, bottom, top;
    };
    const Case cases[] = {
        {"transform only", {10, 4}, {8, 6}, {0, 0}, {0, 0}, 6, 14, 1, 7},
        {"offset", {10, 4}, {8, 6}, {-20, -8}, {0, 0}, -14, -6, -7, -1},
        {"offset and effect", {-20, 0}, {6, 10}, {2, 1}, {3, -2}, -18, -12, -6, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* object = Make(c.position, c.scale, "red");
        Sprite* sprite = object->GetComponent<Sprite>();
        sprite->offset = c.offset;
        sprite->effectOffset = c.effectOffset;
        DrawFrame();
        EXPECT_TRUE(ShowsRectangle(c.left, c.right, c.bottom, c.top, red));
        // Each case starts with an empty scene. A sprite left over from the previous case would
        // still be drawn and could colour a sample that must be black.
        Destroy(object);
    }
}

TEST_F(SpriteTest, GuiSpritesIgnoreOffsetAndEffects)
{
    GameObject* object = Make({0.0f, 0.0f}, {1.0f, 1.0f}, "green");
    Transform* transform = object->GetComponent<Transform>();
    transform->SetIsGuiObject(true);
    // GUI sizes and positions are fractions of the 64 x 32 target, with the origin at its centre:
    // 0.125 * 64 = 8 and 0.25 * 32 = 8. Below, x = -0.25 lands on (-0.25 + 0.5) * 64 = 16.
    transform->SetScale({0.125f, 0.25f}); // 8 x 8 pixels
    object->SetPosition({-0.25f, 0.0f});  // centred on pixel (16, 16)
    Sprite* sprite = object->GetComponent<Sprite>();
    // In GUI units an offset of 5 is five whole targets, and a scale of 3 would spread the quad
    // over 24 pixels, so either of them taking effect would change the samples below.
    sprite->offset = {5.0f, 5.0f};
    sprite->effectOffset = {0.2f, 0.2f};
    sprite->effectScale = {3.0f, 3.0f};
    sprite->effectRotation = 0.7;
    DrawFrame();
    // The quad covers pixels 12 to 19 on both axes, so 13 and 18 lie just inside it, while 10 and
    // 21 in the next loop lie just outside.
    for (int x : {13, 18})
        for (int y : {13, 18})
            EXPECT_EQ(Opaque(Pixel(x, y)), green) << x << ", " << y;
    for (auto [x, y] : {std::pair{10, 16}, {21, 16}, {16, 10}, {16, 21}})
        EXPECT_EQ(Opaque(Pixel(x, y)), black) << x << ", " << y;
}

TEST_F(SpriteTest, EffectRotationTurnsTheQuadAboutItsAnchorInsideTheTransform)
{
    // Anchor (0.5, 0.5) is the quad's upper-right corner wherever the Transform puts and scales it.
    struct Case
    {
        const char* name;
        glm::vec2 position, scale;
        double rotation;
        float left, right, bottom, top;
    };
    // Rotation happens on the unit quad, before the Transform scales it, so the size stays 6 x 4
    // after a quarter turn instead of becoming 4 x 6. Counterclockwise about (0.5, 0.5) the unit
    // quad moves to x 0.5 to 1.5 and y -0.5 to 0.5; scaled that is 3 to 9 and -2 to 2, and moved
    // by (-10, -6) it is -7 to -1 and -8 to -4.
    const Case cases[] = {
        {"half turn", {0, 0}, {8, 8}, glm::pi<double>(), 4, 12, 4, 12},
        // A quarter turn inside a wide scale: the quad steps one width to the right.
        {"quarter turn", {-10, -6}, {6, 4}, glm::half_pi<double>(), -7, -1, -8, -4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* object = Make(c.position, c.scale, "blue");
        Sprite* sprite = object->GetComponent<Sprite>();
        // The anchor is given in unit quad coordinates, not world units, which is why one value
        // fits both cases.
        sprite->rotationShakeAnchor = {0.5f, 0.5f};
        sprite->effectRotation = c.rotation;
        DrawFrame();
        EXPECT_TRUE(ShowsRectangle(c.left, c.right, c.bottom, c.top, blue));
        Destroy(object);
    }
}

TEST_F(SpriteTest, EffectsLastUntilTheNextUpdate)
{
    GameObject* object = Make({0.0f, 0.0f}, {8.0f, 8.0f}, "red");
    Sprite* sprite = object->GetComponent<Sprite>();
    sprite->effectScale = {2.0f, 0.5f};
    sprite->effectOffset = {-10.0f, 0.0f};
    sprite->effectRotation = 1.0;
    sprite->rotationShakeAnchor = {0.5f, 0.5f};
    // With the rotation back at zero the anchor has no influence on the frame, so only the scale
    // and the offset show.
    sprite->effectRotation = 0.0;
    DrawFrame();
    // Scale last, about the quad's own centre: 16 x 4, then moved ten units left.
    EXPECT_TRUE(ShowsRectangle(-18, -2, -2, 2, red));

    // Made nonzero again so that the check for 0.0 below can only pass if Update really resets it.
    sprite->effectRotation = 1.0;
    // Update puts the offset, scale and rotation effects back to neutral. Code that wants an
    // effect in a frame therefore has to set it after the object's Update and before the draw, and
    // again for every frame.
    object->Update(0.016f);
    EXPECT_EQ(sprite->effectOffset, glm::vec2(0.0f));
    EXPECT_EQ(sprite->effectScale, glm::vec2(1.0f));
    EXPECT_EQ(sprite->effectRotation, 0.0);
    DrawFrame();
    EXPECT_TRUE(ShowsRectangle(-4, 4, -4, 4, red));
}

TEST_F(SpriteTest, ASpriteWithoutTransformDrawsItsMeshInTheWorld)
{
    // Valid, if odd: the unit quad at the world origin, one pixel.
    GameObject* object = MakeEmpty();
    AddSprite(object, "white", 0);
    // Whatever the draw prints is caught here, and the empty result shows that a missing Transform
    // is not reported as an error. The capture has to be ended by GetCapturedStdout before another
    // one can begin.
    testing::internal::CaptureStdout();
    DrawFrame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(EntriesOf(object), 1);
    // The quad reaches only half a unit from the origin, so (5, 5) must stay black. A sprite
    // stretched by some stale or default transform would reach it.
    EXPECT_EQ(WorldPixel({5.0f, 5.0f}), black);
}

// -- Looks --------------------------------------------------------------------------------------

TEST_F(SpriteTest, ColorTintsByItsAlphaAndAlphaFades)
{
    struct Case
    {
        glm::vec4 color;
        float alpha;
        Rgba expected; // over black
    };
    // The tint replaces the texture's colour in proportion to color.a, and alpha then fades the
    // result. Half blue over red gives 255 * 0.5 = 128 in both channels; no tint at alpha 0.5
    // gives 128 red over black. So color.a is the strength of the tint and does not make the
    // sprite transparent.
    const Case cases[] = {
        {{0, 0, 0, 0}, 1.0f, red},
        {{0, 0, 1, 0}, 1.0f, red}, // a colour with alpha 0 changes nothing
        {{0, 0, 1, 1}, 1.0f, blue},
        {{0, 0, 1, 0.5f}, 1.0f, {128, 0, 128, 255}},
        {{0, 0, 0, 0}, 0.5f, {128, 0, 0, 255}},
        {{0, 1, 0, 1}, 0.0f, black},
    };
    // One object serves all cases, because each case writes both fields it depends on.
    GameObject* object = Make({0.0f, 0.0f}, {8.0f, 8.0f}, "red");
    Sprite* sprite = object->GetComponent<Sprite>();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.color.r << " " << c.color.g << " " << c.color.b << " "
                                        << c.color.a << " alpha " << c.alpha);
        sprite->color = c.color;
        sprite->alpha = c.alpha;
        DrawFrame();
        // The comparison is a near one because half of 255 is 127.5 and may be rounded either way.
        EXPECT_TRUE(ColourNear(WorldPixel({0.5f, 0.5f}), c.expected));
    }
}

TEST_F(SpriteTest, FlipsMirrorTheCell)
{
    // One cell in four quarters of 2 x 2 pixels: red, green on top, blue, white below.
    WriteImage(
        "quad.png", 4, 4,
        {red, red, green, green, red, red, green, green, blue, blue, white, white, blue, blue, white, white});
    // GetOrCreate is given the alias rather than the file name, so the alias goes into the table
    // first.
    TextureManager::aliases["quad"] = "quad.png";
    GameObject* object = Make({0.0f, 0.0f}, {16.0f, 16.0f}, "white");
    Sprite* sprite = object->GetComponent<Sprite>();
    sprite->source = SpriteSourceManager::GetOrCreate("quad", 1, 1);
    struct Case
    {
        bool flipX, flipY;
        Rgba topLeft, bottomRight;
    };
    // Both flips together are a half turn, so white comes to the top left and red to the bottom
    // right. Checking two opposite corners is enough to tell all four combinations apart.
    for (const Case& c : {Case{false, false, red, white}, Case{true, false, green, blue},
                          Case{false, true, blue, green}, Case{true, true, white, red}})
    {
        SCOPED_TRACE(testing::Message() << "flip x " << c.flipX << ", y " << c.flipY);
        sprite->flipX = c.flipX;
        sprite->flipY = c.flipY;
        DrawFrame();
        // Each quarter of the image covers 8 x 8 units here, and the samples lie near the middle
        // of theirs, well away from the borders where texture filtering could mix two colours.
        EXPECT_TRUE(ColourNear(WorldPixel({-4.5f, 4.5f}), c.topLeft));
        EXPECT_TRUE(ColourNear(WorldPixel({3.5f, -4.5f}), c.bottomRight));
    }
}

TEST_F(SpriteTest, SpritesOnOneSheetEachShowTheirOwnFrame)
{
    // Two cells side by side, two pixels each: green, then blue. The sheet is shared, so each sprite
    // stores its frame into it right before it draws.
    WriteImage("pair.png", 4, 1, {green, green, blue, blue});
    TextureManager::aliases["pair"] = "pair.png";
    GameObject* left = Make({-10.0f, 0.0f}, {8.0f, 8.0f}, "white");
    GameObject* right = Make({10.0f, 0.0f}, {8.0f, 8.0f}, "white");
    // The counts are columns first, then rows: 2, 1 cuts the 4 x 1 image into two cells of 2 x 1
    // pixels.
    SpriteSource* sheet = SpriteSourceManager::GetOrCreate("pair", 2, 1);
    left->GetComponent<Sprite>()->source = sheet;
    right->GetComponent<Sprite>()->source = sheet;
    right->GetComponent<Sprite>()->frame = 1;
    // The sheet starts on cell 0. If the right sprite did not store its own frame before drawing,
    // it would show green like the left one.
    sheet->frame = 0;
    DrawFrame();
    EXPECT_TRUE(ColourNear(WorldPixel({-10.5f, 0.5f}), green));
    EXPECT_TRUE(ColourNear(WorldPixel({10.5f, 0.5f}), blue));
}

// -- Members and the registry -------------------------------------------------------------------

TEST_F(SpriteTest, TheRegistryMakesTheDefaultSprite)
{
    // The three tables are static and outlive a test. Emptying them first makes sure that the
    // entry found below comes from this call to RegisterComponentTypes.
    GameObjectManager::componentFactories.clear();
    GameObjectManager::componentLoaders.clear();
    GameObjectManager::componentNames.clear();
    GameObjectManager::RegisterComponentTypes();
    ASSERT_EQ(GameObjectManager::componentFactories.count("Sprite"), 1u);
    // The factory returns a raw pointer that the caller must delete. The sprite does not depend on
    // the tables, which are emptied again right after this so that later tests do not find them
    // filled.
    std::unique_ptr<Component> made(GameObjectManager::componentFactories.at("Sprite")());
    GameObjectManager::componentFactories.clear();
    GameObjectManager::componentLoaders.clear();
    GameObjectManager::componentNames.clear();

    auto* sprite = dynamic_cast<Sprite*>(made.get());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->typeName, "Sprite");
    EXPECT_EQ(sprite->GetOwner(), nullptr);
    EXPECT_FALSE(sprite->IsListed());
    EXPECT_EQ(sprite->meshIndex, 0);
    // The draw mode is taken from the mesh at meshIndex, so it is compared with the mesh rather
    // than with a fixed value.
    EXPECT_EQ(sprite->drawMode, MeshManager::meshes[0]->drawMode);
    EXPECT_EQ(sprite->indexCount, 4);
    EXPECT_EQ(sprite->program, ShaderManager::GetProgram(ShaderId::BasicColor));
    EXPECT_EQ(sprite->source, SpriteSourceManager::Get("_Default"));
    EXPECT_EQ(sprite->source->name, "_Default");
    EXPECT_EQ(sprite->frame, 0);
    // An alpha of 0 in the colour means no tint, so a default sprite shows its texture unchanged.
    EXPECT_EQ(sprite->color, glm::vec4(0.0f));
    EXPECT_EQ(sprite->alpha, 1.0f);
    EXPECT_FALSE(sprite->flipX);
    EXPECT_FALSE(sprite->flipY);
    EXPECT_EQ(sprite->GetDrawLayer(), 0);
    EXPECT_EQ(sprite->offset, glm::vec2(0.0f));
    EXPECT_EQ(sprite->effectScale, glm::vec2(1.0f));
    EXPECT_EQ(sprite->rotationShakeAnchor, glm::vec2(0.0f));
}

TEST_F(SpriteTest, MissingPartsAreRefusedWhenTheSpriteIsMade)
{
    EXPECT_THROW(Sprite(7), std::runtime_error);                                               // no such mesh
    // The exception types tell the failures apart: an unknown alias gives out_of_range, while an
    // alias that is in the table but has no sheet gets past that lookup and gives runtime_error.
    // As out_of_range is not a runtime_error, one cannot pass for the other.
    EXPECT_THROW(Sprite(0, ShaderId::BasicColor, false, false, 0, "nope"), std::out_of_range); // no alias
    TextureManager::aliases["unmade"] = "red-too.png";
    EXPECT_THROW(Sprite(0, ShaderId::BasicColor, false, false, 0, "unmade"), std::runtime_error); // no sheet
}

TEST_F(SpriteTest, MembersReadEveryFieldFromAnObjectFile)
{
    GameObject* object = MakeEmpty();
    object->AddComponent(new Transform());
    // The object has no Sprite yet, so ReadComponent makes one and then loads the members into it.
    // The numbers are binary fractions, which lets the checks below compare floats exactly.
    GameObjectManager::ReadComponent<Sprite>(*object, Document(R"({
        "Color": [0.25, 0.5, 0.75, 1.0], "Offset": [1, 2], "Texture": "green", "Draw Layer": 4,
        "Alpha": 0.5, "X Axis-Flip": true, "Y Axis-Flip": true, "Rotation Shake Anchor": [0.5, -0.5]})"));

    Sprite* sprite = object->GetComponent<Sprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->color, glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(sprite->offset, glm::vec2(1.0f, 2.0f));
    EXPECT_EQ(sprite->source->name, "green");
    EXPECT_EQ(sprite->source->rows, 1u);
    EXPECT_EQ(sprite->source->columns, 1u);
    EXPECT_EQ(sprite->GetDrawLayer(), 4);
    EXPECT_EQ(sprite->alpha, 0.5f);
    EXPECT_TRUE(sprite->flipX);
    EXPECT_TRUE(sprite->flipY);
    EXPECT_EQ(sprite->rotationShakeAnchor, glm::vec2(0.5f, -0.5f));
    // Made while the object was active, then re-keyed by the layer.
    EXPECT_EQ(ListedLayers(), (std::vector<int>{4}));

    std::vector<std::string> names;
    for (const ModifiableMemberInternal* member : sprite->GetMembers())
        names.push_back(member->name);
    // The order matters as well as the names, since code can pick a member by position, as the
    // next test does with index 2 for the texture.
    EXPECT_EQ(names, (std::vector<std::string>{"Color", "Offset", "Texture", "Draw Layer", "Alpha",
                                               "X Axis-Flip", "Y Axis-Flip", "Rotation Shake Anchor"}));
}

TEST_F(SpriteTest, TheTextureMemberOffersTheAliasesAndKeepsTheSheetWhenTheChoiceFails)
{
    GameObject* object = Make({0.0f, 0.0f}, {8.0f, 8.0f}, "blue");
    Sprite* sprite = object->GetComponent<Sprite>();
    ModifiableMemberInternal* texture = sprite->GetMembers()[2];

    // Saved as the sheet's alias.
    JsonObject saved = Document("{}");
    texture->Save(sprite, saved);
    EXPECT_EQ(saved.Get<std::string>("Texture"), "blue");

    // An alias that has since left the table keeps the sheet as it is.
    SpriteSource* before = sprite->source;
    TextureManager::aliases["gone"] = "gone.png";
    // The choices are a list built from the alias table, and erasing an alias does not rebuild it.
    // That order of calls makes "gone" a valid choice whose lookup then fails, which is the case
    // wanted here.
    TextureManager::RebuildAliasList();
    JsonObject choice = Document(R"({"Texture": "gone"})");
    TextureManager::aliases.erase("gone");
    texture->Load(sprite, choice);
    EXPECT_EQ(sprite->source, before);

    // A text that is no alias is refused by the choice itself.
    EXPECT_THROW(texture->Load(sprite, Document(R"({"Texture": "no such alias"})")), std::runtime_error);
    EXPECT_EQ(sprite->source, before);
}

TEST_F(SpriteTest, AnArchetypeCloneKeepsWhatTheSceneDoesNotWrite)
{
    GameObject* archetype = Make({0.0f, 0.0f}, {8.0f, 8.0f}, "green", 6, ObjectState::Archetype);
    Sprite* original = archetype->GetComponent<Sprite>();
    original->color = glm::vec4(1.0f, 0.0f, 0.0f, 0.25f);
    original->flipY = true;
    original->offset = {3.0f, 4.0f};
    EXPECT_TRUE(RenderManager::drawList.empty()); // archetypes are never drawn

    // The clone is made active from an archetype that is not listed, so it needs an entry of its
    // own in the draw list; the count of 1 below confirms it.
    GameObject* clone = archetype->CloneAs(ObjectState::Active);
    Make({0, 0}, {1, 1}, "red"); // a neighbour, so the clone is not alone in the list
    // This test owns the clone and deletes it through the pointer when it ends.
    std::unique_ptr<GameObject> held(clone);
    // The clone already has a Sprite, so the values are read into that one instead of a second.
    // Only Alpha is in the document, and the keys it lacks leave the copied values alone.
    GameObjectManager::ReadComponent<Sprite>(*clone, Document(R"({"Alpha": 0.5})"));

    Sprite* copy = clone->GetComponent<Sprite>();
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->alpha, 0.5f);
    EXPECT_EQ(original->alpha, 1.0f);
    EXPECT_EQ(copy->color, original->color);
    // The sheet is shared by pointer between original and copy, while plain values such as alpha
    // are separate.
    EXPECT_EQ(copy->source, original->source);
    EXPECT_TRUE(copy->flipY);
    EXPECT_EQ(copy->offset, original->offset);
    EXPECT_EQ(copy->GetDrawLayer(), 6);
    EXPECT_EQ(EntriesOf(clone), 1);
    EXPECT_EQ(EntriesOf(archetype), 0);
}

} // namespace
