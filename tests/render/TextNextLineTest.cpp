#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/Graphics.h"
#include "render/CoordinateSpaces.h"
#include "render/Font.h"

using namespace VLMEngine;

namespace
{

// A font without textures whose letters are 10 pixels wide and whose space is 5, each advance
// carrying a fraction of a pixel that the layout must drop. Nothing here needs OpenGL.
Font MetricFont()
{
    Font font;
    for (int code = 33; code < Font::glyphCount; ++code)
        font.glyphs[code].advance = 10 * 64 + 37;
    font.glyphs[static_cast<unsigned char>(' ')].advance = 5 * 64 + 63;
    return font;
}

using Lines = std::vector<std::pair<std::string, float>>;

// Every line of `text`, cut as drawing cuts them.
Lines CutLines(const Font& font, const std::string& text, float maximumLength, float xScale = 1.0f)
{
    Lines lines;
    const char* cursor = text.c_str();
    while (*cursor != '\0')
        lines.push_back(font.NextLine(cursor, maximumLength, xScale));
    return lines;
}

struct NextLineCase
{
    const char* name;
    std::string text;
    float maximumLength;
    Lines expected;
};

TEST(TextNextLineTest, CutsLinesAsTheWrapRulesSay)
{
    const Font font = MetricFont();
    const NextLineCase cases[] = {
        {"empty text", "", 0, {}},
        {"one line", "ab cd", 0, {{"ab cd", 45}}},
        {"two newlines make an empty middle line", "a\n\nb", 0, {{"a", 10}, {"", 0}, {"b", 10}}},
        {"a single leading newline is dropped", "\nab", 0, {{"ab", 20}}},
        {"two leading newlines leave one empty line", "\n\nab", 0, {{"", 0}, {"ab", 20}}},
        {"a trailing newline adds an empty line", "ab\n", 0, {{"ab", 20}, {"", 0}}},
        {"a lone newline is one empty line", "\n", 0, {{"", 0}}},
        {"newlines end lines even when wrapping", "ab\ncd", 100, {{"ab", 20}, {"cd", 20}}},
        {"the word that does not fit starts the next line with its space",
         "ab cd",
         40,
         {{"ab", 20}, {" cd", 25}}},
        {"a line may fill the length exactly", "ab cd", 45, {{"ab cd", 45}}},
        {"several words", "aa bb cc", 50, {{"aa bb", 45}, {" cc", 25}}},
        {"a word longer than a line breaks before the character that overflows",
         "abcdef",
         35,
         {{"abc", 30}, {"def", 30}}},
        {"a long word after a space moves down, then breaks",
         "a bcdefg",
         40,
         {{"a", 10}, {" bcd", 35}, {"efg", 30}}},
        {"a line keeps at least one character", "abc", 5, {{"a", 10}, {"b", 10}, {"c", 10}}},
        {"the character before a space may overflow and stay", "abc de", 25, {{"abc", 30}, {" de", 25}}},
        {"bytes of 128 and above take no width",
         "a\xC3\xA9"
         "b",
         0,
         {{"a\xC3\xA9"
           "b",
           20}}},
        {"bytes of 128 and above count as characters of their line",
         "\xC3\xA9\xC3\xA9"
         "ab",
         15,
         {{"\xC3\xA9\xC3\xA9"
           "a",
           10},
          {"b", 10}}},
        {"bytes of 128 and above stay with the character before them at a break",
         "ab\xC3\xA9"
         "cd",
         15,
         {{"a", 10}, {"b\xC3\xA9", 10}, {"c", 10}, {"d", 10}}},
        {"a line of bytes of 128 and above only", "\xE2\x80\x94", 5, {{"\xE2\x80\x94", 0}}},
    };
    for (const NextLineCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CutLines(font, c.text, c.maximumLength), c.expected);
    }
}

TEST(TextNextLineTest, LeavesTheCursorOnTheNewlineThatEndsALine)
{
    const Font font = MetricFont();
    const std::string text = "a\n\nb";
    const char* cursor = text.c_str();

    EXPECT_EQ(font.NextLine(cursor, 0, 1).first, "a");
    EXPECT_EQ(cursor - text.c_str(), 1);
    // The empty line steps over one newline and stops at the next, without taking it.
    EXPECT_EQ(font.NextLine(cursor, 0, 1).first, "");
    EXPECT_EQ(cursor - text.c_str(), 2);
    EXPECT_EQ(font.NextLine(cursor, 0, 1).first, "b");
    EXPECT_EQ(*cursor, '\0');
}

TEST(TextNextLineTest, WidthsAndTheLengthAreInScaledUnits)
{
    const Font font = MetricFont();
    // At half scale the same text wraps at half the length.
    EXPECT_EQ(CutLines(font, "ab cd", 20, 0.5f), (Lines{{"ab", 10}, {" cd", 12.5f}}));
}

// ---- Placing the lines ---------------------------------------------------------------------------------

class TextLayoutTest : public testing::Test
{
protected:
    void SetUp() override
    {
        savedAspect = Graphics::aspect;
        savedWorldToGui = WorldToGuiMatrix;
        Graphics::aspect = 1.0f;
    }
    void TearDown() override
    {
        Graphics::aspect = savedAspect;
        WorldToGuiMatrix = savedWorldToGui;
    }

    // Scale 1200 makes one pixel of the font one GUI unit at aspect 1.
    static constexpr float scale = 1200.0f;
    static constexpr float lineHeight = 48.0f * 1.3f;

    const Font font = MetricFont();

private:
    float savedAspect = 1.0f;
    glm::mat4 savedWorldToGui{1.0f};
};

TEST_F(TextLayoutTest, BaselinesFollowTheVerticalDrawPosition)
{
    const glm::vec2 anchor{100, 500};
    struct Case
    {
        int vertical;
        float firstBaseline;
    } cases[] = {
        {-1, anchor.y + lineHeight}, // from bottom: the last baseline is at the anchor
        {0, anchor.y},               // from centre, two lines: the first baseline is at the anchor
        {1, anchor.y - lineHeight},  // from top: the first line hangs below the anchor
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.vertical);
        const auto lines = font.LayOut(scale, "ab\ncd", anchor, -1, c.vertical, 0, true);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_FLOAT_EQ(lines[0].position.y, c.firstBaseline);
        EXPECT_FLOAT_EQ(lines[1].position.y, c.firstBaseline - lineHeight);
    }
}

TEST_F(TextLayoutTest, EmptyLinesCountForVerticalAlignment)
{
    // A trailing newline adds a line, so "From bottom" puts the empty line's baseline at the anchor.
    const auto lines = font.LayOut(scale, "ab\n", {0, 0}, -1, -1, 0, true);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].position.y, lineHeight);
    EXPECT_FLOAT_EQ(lines[1].position.y, 0.0f);
    EXPECT_EQ(lines[1].text, "");
}

TEST_F(TextLayoutTest, EachLineIsPlacedByTheHorizontalDrawPosition)
{
    const glm::vec2 anchor{100, 0};
    struct Case
    {
        int horizontal;
        float firstX, secondX; // lines "abcd" (40 wide) and "ab" (20 wide)
    } cases[] = {
        {-1, 100, 100},
        {0, 80, 90},
        {1, 60, 80},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.horizontal);
        const auto lines = font.LayOut(scale, "abcd\nab", anchor, c.horizontal, 1, 0, true);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_FLOAT_EQ(lines[0].position.x, c.firstX);
        EXPECT_FLOAT_EQ(lines[1].position.x, c.secondX);
        EXPECT_FLOAT_EQ(lines[0].width, 40.0f);
    }
}

TEST_F(TextLayoutTest, WidthsFollowTheWindowAspectAndHeightsDoNot)
{
    Graphics::aspect = 2.0f;
    const auto lines = font.LayOut(scale, "abcd\nab", {0, 0}, 1, 1, 0, true);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].width, 20.0f);
    EXPECT_FLOAT_EQ(lines[0].position.x, -20.0f);
    EXPECT_FLOAT_EQ(lines[0].position.y, -lineHeight);

    // Scale 1 is the rasterised size in a window 1200 pixels high: a 48-pixel line box is 1.3 x 48/1200
    // of the window's height.
    const auto small = font.LayOut(1.0f, "a", {0, 0}, -1, 1, 0, true);
    ASSERT_EQ(small.size(), 1u);
    EXPECT_FLOAT_EQ(small[0].position.y, -48.0f / 1200.0f * 1.3f);
}

TEST_F(TextLayoutTest, WorldTextIsAnchoredThroughTheWorldToGuiMatrix)
{
    WorldToGuiMatrix =
        glm::scale(glm::translate(glm::mat4(1.0f), {0.25f, -0.125f, 0.0f}), {0.5f, 0.25f, 1.0f});
    const auto world = font.LayOut(scale, "a", {100, 40}, -1, 1, 0, false);
    const auto gui = font.LayOut(scale, "a", {100, 40}, -1, 1, 0, true);
    ASSERT_EQ(world.size(), 1u);
    ASSERT_EQ(gui.size(), 1u);
    EXPECT_FLOAT_EQ(world[0].position.x, 0.25f + 50.0f);
    EXPECT_FLOAT_EQ(world[0].position.y, -0.125f + 10.0f - lineHeight);
    // GUI text takes its position as it is.
    EXPECT_FLOAT_EQ(gui[0].position.x, 100.0f);
    EXPECT_FLOAT_EQ(gui[0].position.y, 40.0f - lineHeight);
}

TEST_F(TextLayoutTest, TextEndsAtItsFirstNul)
{
    const std::string text("ab\0cd", 5);
    const auto lines = font.LayOut(scale, text, {0, 0}, -1, 1, 0, true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "ab");
    EXPECT_TRUE(font.LayOut(scale, "", {0, 0}, -1, 1, 0, true).empty());
}

} // namespace
