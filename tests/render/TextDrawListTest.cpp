// Text in the frame: a Text is drawn by RenderManager's Draw pass only as part of an object in the
// draw list, so only when that object has a Sprite, and in the slot of that object's layer.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TextSceneTest.h"
#include "objects/Transform.h"
#include "render/Font.h"
#include "render/FontManager.h"
#include "render/Text.h"

using namespace VLMEngine;
using namespace VLMEngine::Testing;

namespace
{

// The sprite scene of SpriteSceneTest with the game font loaded. One font pixel of a Text of scale
// 24 is 0.64 target pixels on both axes.
class TextDrawListTest : public TextSceneTest
{
protected:
    static constexpr float textScale = 24.0f;

    // An object with a Transform at `position` (GUI or world) and a red Text "H" of scale 24, centred
    // across its anchor with its baseline on it; no Sprite.
    GameObject* MakeTextObject(glm::vec2 position, bool gui)
    {
        GameObject* object = MakeEmpty();
        auto* transform = new Transform();
        transform->isGuiObject = gui;
        object->AddComponent(transform);
        object->SetPosition(position);
        auto* text = new Text();
        text->content = "H";
        text->color = {1, 0, 0, 1};
        text->scale = textScale;
        text->horizontalDrawPosition = 0;
        text->verticalDrawPosition = -1;
        object->AddComponent(text);
        return object;
    }

    // A sprite that would cover the whole text in blue, but is fully transparent.
    static Sprite* AddInvisibleSprite(GameObject* object, int layer)
    {
        Sprite* sprite = AddSprite(object, "blue", layer);
        sprite->alpha = 0.0f;
        return sprite;
    }

    // A green backdrop behind everything, filling the target.
    GameObject* MakeBackdrop() { return Make({0.0f, 0.0f}, {width, height}, "green", 50); }

    std::vector<Rgba> ReadTarget() const
    {
        std::vector<Rgba> pixels(static_cast<size_t>(width) * height);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        for (Rgba& pixel : pixels)
            pixel = Opaque(pixel);
        return pixels;
    }

    // The box of the target pixels whose red channel is above half.
    struct Box
    {
        int left = width, bottom = height, right = -1, top = -1; // inclusive
        bool Empty() const { return right < left; }
        bool Contains(int x, int y, int margin) const
        {
            return x >= left - margin && x <= right + margin && y >= bottom - margin && y <= top + margin;
        }
    };
    Box RedBox() const
    {
        const std::vector<Rgba> pixels = ReadTarget();
        Box box;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (pixels[static_cast<size_t>(y) * width + x].r > 127)
                {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.bottom = std::min(box.bottom, y);
                    box.top = std::max(box.top, y);
                }
        return box;
    }

    // Where the font puts the H of a Text anchored at GUI `anchor`: its ink's left edge and baseline
    // in target pixels.
    static glm::vec2 ExpectedInk(glm::vec2 anchor)
    {
        const Font& font = FontManager::fonts.at("Velmora");
        const std::vector<Font::PlacedLine> lines = font.LayOut(textScale, "H", anchor, 0, -1, 0.0f, true);
        EXPECT_EQ(lines.size(), 1u);
        const float pixelsPerFontPixel = textScale / 1200.0f * height;
        const glm::vec2 start = (lines.at(0).position + 0.5f) * glm::vec2(width, height);
        return {start.x + static_cast<float>(font.glyphs['H'].left) * pixelsPerFontPixel, start.y};
    }
};

TEST_F(TextDrawListTest, ATextShowsOnlyWhenItsObjectHasASpriteThatItselfNeedNotShow)
{
    // Both anchors are target pixel (48, 4): right of the centre, near the bottom.
    struct Case
    {
        const char* name;
        glm::vec2 position;
        bool gui;
    } cases[] = {
        {"GUI text", {0.25f, -0.375f}, true},
        {"world text", {16.0f, -12.0f}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* backdrop = MakeBackdrop();
        DrawFrame();
        const std::vector<Rgba> backdropOnly = ReadTarget();
        ASSERT_EQ(Opaque(Pixel(48, 4)), green);

        // Without a Sprite the object is not in the draw list and its text never reaches the frame.
        GameObject* object = MakeTextObject(c.position, c.gui);
        EXPECT_EQ(EntriesOf(object), 0);
        DrawFrame();
        EXPECT_TRUE(ReadTarget() == backdropOnly);

        // With a transparent Sprite the text shows where its anchor puts it...
        Sprite* sprite = AddInvisibleSprite(object, 1);
        if (c.gui)
            object->GetComponent<Transform>()->SetScale({0.5f, 0.5f});
        else
            object->GetComponent<Transform>()->SetScale({32.0f, 16.0f});
        EXPECT_EQ(EntriesOf(object), 1);
        DrawFrame();
        const Box ink = RedBox();
        ASSERT_FALSE(ink.Empty());
        const glm::vec2 expected = ExpectedInk({0.25f, -0.375f});
        EXPECT_NEAR(ink.left, expected.x, 1.5);
        EXPECT_NEAR(ink.bottom, expected.y, 1.0);
        EXPECT_GT(ink.top - ink.bottom, 15); // a capital of about 22 pixels

        // ...and the sprite adds nothing: away from the glyph the frame is the backdrop's, and no
        // pixel anywhere has any of the sprite's blue.
        const std::vector<Rgba> withText = ReadTarget();
        int bluePixels = 0;
        int changedPixels = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const size_t i = static_cast<size_t>(y) * width + x;
                bluePixels += withText[i].b != 0;
                changedPixels += !ink.Contains(x, y, 1) && withText[i] != backdropOnly[i];
            }
        EXPECT_EQ(bluePixels, 0);
        EXPECT_EQ(changedPixels, 0);

        // With nothing to say, the object shows nothing at all.
        object->GetComponent<Text>()->content = "";
        DrawFrame();
        EXPECT_TRUE(ReadTarget() == backdropOnly);

        // Once the Sprite goes the text goes with it.
        object->GetComponent<Text>()->content = "H";
        object->RemoveComponent(sprite);
        EXPECT_EQ(EntriesOf(object), 0);
        DrawFrame();
        EXPECT_TRUE(ReadTarget() == backdropOnly);

        Destroy(object);
        Destroy(backdrop);
    }
}

TEST_F(TextDrawListTest, TheTextIsDrawnInItsObjectsSlotOfTheDrawOrder)
{
    // A white square over the text's area, on a layer in front of or behind the text's object.
    struct Case
    {
        int coverLayer;
        bool textVisible;
    } cases[] = {{2, false}, {4, true}, {3, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "cover on layer " << c.coverLayer);
        GameObject* backdrop = MakeBackdrop();
        GameObject* object = MakeTextObject({16.0f, -12.0f}, false);
        AddInvisibleSprite(object, 3);
        // Listed after the text's object: on an equal layer it is drawn first and the text covers it.
        GameObject* cover = Make({16.0f, 0.0f}, {32.0f, 32.0f}, "white", c.coverLayer);
        DrawFrame();
        // The glyph's red shows on the white only when the text is drawn after the cover.
        const std::vector<Rgba> pixels = ReadTarget();
        const bool redOverWhite = std::any_of(
            pixels.begin(), pixels.end(), [](const Rgba& pixel) { return pixel.r > 200 && pixel.g < 60; });
        EXPECT_EQ(redOverWhite, c.textVisible);
        Destroy(cover);
        Destroy(object);
        Destroy(backdrop);
    }
}

} // namespace
