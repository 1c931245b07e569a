#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "FontManagerTestFixture.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "render/CoordinateSpaces.h"
#include "render/FontManager.h"
#include "render/Text.h"

using namespace VLMEngine;
using namespace VLMEngine::Testing;

namespace
{

// Glyphs drawn through the font, read back from an offscreen window-sized target.
class TextPixelTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        if (HasFatalFailure())
            return;
        StartFonts();
    }

    // Pen advance of every byte of `text` but the last, in font pixels.
    int PenBefore(const std::string& text, size_t index) const
    {
        int pen = 0;
        for (size_t i = 0; i < index; ++i)
            pen += static_cast<int>(GameFont().AdvancePixels(static_cast<unsigned char>(text[i])));
        return pen;
    }
    int LineWidth(const std::string& text) const { return PenBefore(text, text.size()); }

    void Draw(const std::string& text, glm::vec2 position, int horizontal, int vertical, float scale = 1.0f,
              glm::vec4 colour = {1, 1, 1, 1}, bool gui = true) const
    {
        GameFont().DrawText(scale, text, position, horizontal, vertical, 0, colour.r, colour.g, colour.b,
                            colour.a, gui);
    }
};

TEST_F(TextPixelTest, GlyphsAreTheirRasterisedSizeInAWindow1200PixelsHigh)
{
    struct Case
    {
        int width, height;
        float factor; // drawn size / rasterised size
    } cases[] = {{1600, 1200, 1.0f}, {900, 1200, 1.0f}, {1920, 1080, 0.9f}};
    const Glyph& h = GameFont().glyphs['H'];
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        UseWindow(c.width, c.height);
        Draw("H", {0, 0}, -1, -1);
        // Any coverage counts: the bitmap's edge columns are partly covered.
        const Box ink = InkBox(0, 0);
        ASSERT_FALSE(ink.Empty());
        EXPECT_NEAR(ink.Height(), h.rows * c.factor, 1.5);
        EXPECT_NEAR(ink.Width(), h.width * c.factor, 1.5);
        // "From bottom" with one line: the baseline is at the anchor, and a capital stands on it.
        EXPECT_NEAR(ink.bottom, PixelY(0), 1.0);
        EXPECT_NEAR(ink.left, PixelX(0) + h.left * c.factor, 1.5);
    }
}

TEST_F(TextPixelTest, LinesAreAlignedLeftCentredOrRightOfTheAnchor)
{
    // Scale 2 in a window 600 pixels high: one font pixel is one window pixel.
    UseWindow(1000, 600);
    const std::string text = "Hello";
    const Glyph& first = GameFont().glyphs['H'];
    const Glyph& last = GameFont().glyphs['o'];
    const float anchorX = 0.1f;
    const int width = LineWidth(text);
    struct Case
    {
        int horizontal;
        float lineStart; // in pixels from the anchor
    } cases[] = {{-1, 0.0f}, {0, -width / 2.0f}, {1, static_cast<float>(-width)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.horizontal);
        UseWindow(1000, 600);
        Draw(text, {anchorX, 0}, c.horizontal, -1, 2.0f);
        const Box ink = InkBox();
        ASSERT_FALSE(ink.Empty());
        const float start = PixelX(anchorX) + c.lineStart;
        EXPECT_NEAR(ink.left, start + first.left, 2.0);
        EXPECT_NEAR(ink.right + 1, start + PenBefore(text, 4) + last.left + last.width, 2.0);
    }
}

TEST_F(TextPixelTest, TheVerticalDrawPositionPlacesTheBaseline)
{
    UseWindow(1000, 600);
    const float lineHeight = 48 * 1.3f; // pixels at scale 2 in this window
    const Glyph& h = GameFont().glyphs['H'];
    struct Case
    {
        const char* text;
        int vertical;
        float lastBaseline; // pixels from the anchor
    } cases[] = {
        {"H", -1, 0.0f},
        {"H", 0, -lineHeight / 2},
        {"H", 1, -lineHeight},
        // Two lines from the centre: the first baseline is at the anchor, the second one line below.
        {"H\nH", 0, -lineHeight},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.vertical << " " << c.text);
        UseWindow(1000, 600);
        Draw(c.text, {0, 0.1f}, -1, c.vertical, 2.0f);
        const Box ink = InkBox();
        ASSERT_FALSE(ink.Empty());
        EXPECT_NEAR(ink.bottom, PixelY(0.1f) + c.lastBaseline, 1.0);
        if (std::string(c.text) == "H")
            EXPECT_NEAR(ink.Height(), h.rows, 1.5);
        else
            EXPECT_NEAR(ink.top + 1, PixelY(0.1f) + h.top, 1.0);
    }
}

TEST_F(TextPixelTest, GlyphsShowTheColourScaledByAlpha)
{
    struct Case
    {
        glm::vec4 colour;
        Rgba expected; // over opaque black, blended as the game blends
    } cases[] = {
        {{1, 0.5f, 0, 1}, {255, 128, 0, 255}},
        {{0, 1, 1, 0.5f}, {0, 128, 128, 191}},
        {{1, 1, 1, 0}, {0, 0, 0, 255}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.colour.r << " " << c.colour.g << " " << c.colour.b << " " << c.colour.a);
        UseWindow(1000, 600);
        Draw("H", {0, 0}, -1, -1, 2.0f, c.colour);
        // The middle of the left stem of the H is fully covered.
        const Glyph& h = GameFont().glyphs['H'];
        const int x = static_cast<int>(PixelX(0)) + h.left + 2;
        const int y = static_cast<int>(PixelY(0)) + h.top / 2;
        EXPECT_TRUE(ColourNear(Pixel(x, y), c.expected, 3));
        // Outside the glyph the target is untouched.
        EXPECT_TRUE(ColourNear(Pixel(x, y + h.top), {0, 0, 0, 255}, 0));
    }
}

TEST_F(TextPixelTest, BytesOf128AndAboveAreNeitherDrawnNorGivenRoom)
{
    UseWindow(1000, 600);
    Draw("HH", {-0.2f, 0}, -1, 0, 2.0f);
    const auto plain = ReadTarget();

    // Every byte from 128 to 255, between and after the two letters.
    std::string high;
    for (int byte = 128; byte < 256; ++byte)
        high += static_cast<char>(byte);
    UseWindow(1000, 600);
    Draw("H" + high + "H" + high, {-0.2f, 0}, -1, 0, 2.0f);
    EXPECT_TRUE(ReadTarget() == plain);

    UseWindow(1000, 600);
    Draw("\xC3\xA9\xFF\x80", {0, 0}, 0, 0, 2.0f);
    EXPECT_TRUE(InkBox(0, 0).Empty());
}

TEST_F(TextPixelTest, EmptyTextDrawsNothing)
{
    for (const char* text : {"", "\n", "\n\n\n", "   "})
    {
        SCOPED_TRACE(testing::Message() << '"' << text << '"');
        UseWindow(200, 200);
        Draw(text, {0, 0}, 0, 0, 4.0f);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_TRUE(InkBox(channel, 0).Empty());
    }
}

TEST_F(TextPixelTest, WorldTextIsPlacedThroughTheWorldToGuiMatrix)
{
    UseWindow(1000, 600);
    // A view 1000 x 600 world units around (200, 100).
    WorldToGuiMatrix =
        glm::translate(glm::scale(glm::mat4(1.0f), {1 / 1000.0f, 1 / 600.0f, 1}), {-200, -100, 0});
    Draw("H", {300, 160}, -1, -1, 2.0f, {1, 1, 1, 1}, false);
    WorldToGuiMatrix = glm::mat4(1.0f);
    const Box ink = InkBox();
    ASSERT_FALSE(ink.Empty());
    // World (300, 160) is 100 units right of and 60 above the view's centre: pixel (600, 360).
    EXPECT_NEAR(ink.left, 600 + GameFont().glyphs['H'].left, 1.5);
    EXPECT_NEAR(ink.bottom, 360, 1.0);
}

// ---- The Text component ---------------------------------------------------------------------------

// A Text on an object of its own, drawn through its own Draw.
class TextComponentPixelTest : public TextPixelTest
{
protected:
    void SetUp() override
    {
        TextPixelTest::SetUp();
        object = std::make_unique<GameObject>(ObjectState::Active);
        transform = new Transform();
        object->AddComponent(transform);
        text = new Text();
        object->AddComponent(text);
        text->content = "H";
        text->scale = 2.0f;
        text->horizontalDrawPosition = -1;
        text->verticalDrawPosition = -1;
    }
    void TearDown() override
    {
        WorldToGuiMatrix = glm::mat4(1.0f);
        object.reset();
        TextPixelTest::TearDown();
    }

    std::unique_ptr<GameObject> object;
    Transform* transform = nullptr;
    Text* text = nullptr;
};

TEST_F(TextComponentPixelTest, GuiTextIsAnchoredAtItsObjectPlusTheOffset)
{
    UseWindow(1000, 600);
    transform->isGuiObject = true;
    object->SetPosition(0.1f, -0.2f);
    text->offset = {0.05f, 0.1f};
    text->Draw();
    const Box ink = InkBox();
    ASSERT_FALSE(ink.Empty());
    EXPECT_NEAR(ink.left, PixelX(0.15f) + GameFont().glyphs['H'].left, 1.5);
    EXPECT_NEAR(ink.bottom, PixelY(-0.1f), 1.0);

    // Moving the object marks the matrix dirty; the next draw follows.
    object->SetPosition(-0.3f, 0.0f);
    UseWindow(1000, 600);
    text->Draw();
    EXPECT_NEAR(InkBox().left, PixelX(-0.25f) + GameFont().glyphs['H'].left, 1.5);
}

TEST_F(TextComponentPixelTest, WorldTextIsAnchoredThroughTheWorldToGuiMatrix)
{
    UseWindow(1000, 600);
    WorldToGuiMatrix = glm::scale(glm::mat4(1.0f), {1 / 1000.0f, 1 / 600.0f, 1});
    object->SetPosition(100, 60);
    text->offset = {50, -30};
    text->Draw();
    const Box ink = InkBox();
    ASSERT_FALSE(ink.Empty());
    EXPECT_NEAR(ink.left, 650 + GameFont().glyphs['H'].left, 1.5);
    EXPECT_NEAR(ink.bottom, 330, 1.0);
}

TEST_F(TextComponentPixelTest, TheShadowFallsOneUnitRightAndBelowUnderTheText)
{
    // One world unit is four pixels.
    UseWindow(1000, 600);
    WorldToGuiMatrix = glm::scale(glm::mat4(1.0f), {4 / 1000.0f, 4 / 600.0f, 1});
    text->color = {1, 0, 0, 1};
    text->shadowColor = {0, 0, 1, 1};
    text->shadow = true;
    text->Draw();

    const Box red = InkBox(0);
    const Box blue = InkBox(2);
    ASSERT_FALSE(red.Empty());
    ASSERT_FALSE(blue.Empty());
    EXPECT_NEAR(blue.left - red.left, 4, 1);
    EXPECT_NEAR(blue.bottom - red.bottom, -4, 1);
    EXPECT_EQ(blue.Width(), red.Width());
    // The text is drawn over its shadow: inside the H's left stem it is red, just right of the right
    // stem the shadow shows.
    const Glyph& h = GameFont().glyphs['H'];
    EXPECT_TRUE(ColourNear(Pixel(red.left + 2, red.bottom + h.top / 2), {255, 0, 0, 255}, 3));
    EXPECT_TRUE(ColourNear(Pixel(red.right + 2, red.bottom + h.top / 2), {0, 0, 255, 255}, 3));
    // Without the flag there is no shadow.
    UseWindow(1000, 600);
    text->shadow = false;
    text->Draw();
    EXPECT_TRUE(InkBox(2, 0).Empty());
}

TEST_F(TextComponentPixelTest, TheShadowOfGuiTextIsAWholeWindowAway)
{
    UseWindow(1000, 600);
    transform->isGuiObject = true;
    text->shadowColor = {0, 0, 1, 1};
    text->color = {1, 0, 0, 1};
    text->shadow = true;
    text->Draw();
    EXPECT_FALSE(InkBox(0).Empty());
    EXPECT_TRUE(InkBox(2, 0).Empty());
}

TEST_F(TextComponentPixelTest, NothingIsDrawnForEmptyTextOrWithoutTheFont)
{
    UseWindow(200, 200);
    text->content = "";
    text->shadow = true;
    text->Draw();
    EXPECT_TRUE(InkBox(0, 0).Empty());
    EXPECT_TRUE(InkBox(2, 0).Empty());

    text->content = "H";
    FontManager().Shutdown();
    text->Draw();
    EXPECT_TRUE(InkBox(0, 0).Empty());

    // A text on no object draws nothing and does not fail.
    Text loose;
    loose.Draw();
    EXPECT_TRUE(InkBox(0, 0).Empty());
}

} // namespace
