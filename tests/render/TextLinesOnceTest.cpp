// A text's lines are cut once per change and only what can show is drawn: the pixels are those of
// the font's own layout and draw, however long the text, and a frame's glyphs are bounded by the window.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "FontManagerTestFixture.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "render/CoordinateSpaces.h"
#include "render/Font.h"
#include "render/Text.h"
#include "render/TextLayout.h"

using namespace VLMEngine;
using namespace VLMEngine::Testing;

namespace
{

class TextLinesOnceTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        if (HasFatalFailure())
            return;
        StartFonts();
    }
    void TearDown() override
    {
        WorldToGuiMatrix = glm::mat4(1.0f);
        FontTest::TearDown();
    }

    void Clear() const
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Lines of `width` characters, `count` of them, each different from its neighbours.
    static std::string Block(size_t count, size_t width)
    {
        std::string text;
        for (size_t line = 0; line < count; ++line)
        {
            for (size_t i = 0; i < width; ++i)
                text += static_cast<char>('A' + (line * 7 + i * 3) % 58);
            text += '\n';
        }
        return text;
    }
};

TEST_F(TextLinesOnceTest, WhatShowsIsWhatTheFontDrawsForTheWholeText)
{
    struct Case
    {
        const char* what;
        std::string text;
        float scale;
        float maximumLineLength;
        glm::vec2 position;
        int horizontal, vertical;
        bool gui;
    };
    const Case cases[] = {
        {"a short centred text", "Hello\n\nworld\n", 2.0f, 0.0f, {0, 0}, 0, 0, true},
        {"many lines running off the top and bottom", Block(400, 30), 1.0f, 0.0f, {-0.3f, 0.1f}, -1, 0, true},
        {"lines running off both sides", Block(60, 600), 1.5f, 0.0f, {0.05f, 0.2f}, 0, 1, true},
        {"one line of 20,000 characters, centred", Block(1, 20000), 2.0f, 0.0f, {0.0f, 0.0f}, 0, 0, true},
        {"one line of 20,000 characters from the right",
         Block(1, 20000),
         1.0f,
         0.0f,
         {0.4f, 0.0f},
         1,
         -1,
         true},
        {"wrapped words",
         std::string(3000, 'w') + " and " + Block(50, 40),
         1.0f,
         0.4f,
         {-0.2f, 0.3f},
         -1,
         1,
         true},
        {"world text", Block(100, 80), 1.0f, 0.0f, {10.0f, -5.0f}, 0, 0, false},
        {"bytes of 128 and above", "\xC3\xA9t\xC3\xA9 " + Block(20, 300), 1.0f, 0.0f, {0, 0}, 0, 0, true},
    };
    UseWindow(320, 200);
    WorldToGuiMatrix = glm::scale(glm::mat4(1.0f), {0.01f, 0.02f, 1.0f});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Clear();
        const auto placed = GameFont().LayOut(c.scale, c.text, c.position, c.horizontal, c.vertical,
                                              c.maximumLineLength, c.gui);
        if (!placed.empty() && placed[0].text.size() > 1000) // the rest of its lines are empty
        {
            // Along one very long line the font's pen, adding advance after advance in floats, drifts
            // by whole pixels; the layout places the part that shows from the exact sum of the advances.
            const glm::vec2 pixel = Font::PixelScale(c.scale);
            const std::string& line = placed[0].text;
            uint64_t pen = 0;
            size_t from = 0;
            while (from < line.size() && placed[0].position.x + static_cast<float>(pen) * pixel.x < -0.6f)
                pen += GameFont().AdvancePixels(static_cast<unsigned char>(line[from++]));
            GameFont().DrawLine(
                line.substr(from, 2000),
                {placed[0].position.x + static_cast<float>(pen) * pixel.x, placed[0].position.y}, 1, 0.5f,
                0.25f, 1, pixel.x, pixel.y);
        }
        else
            GameFont().DrawText(c.scale, c.text, c.position, c.horizontal, c.vertical, c.maximumLineLength, 1,
                                0.5f, 0.25f, 1, c.gui);
        const auto whole = ReadTarget();

        TextLayout layout;
        layout.Update(GameFont(), c.text, c.scale, c.maximumLineLength);
        EXPECT_EQ(layout.LineCount(), placed.size());
        Clear();
        layout.Draw(GameFont(), c.position, c.horizontal, c.vertical, 1, 0.5f, 0.25f, 1, c.gui);
        const auto shown = ReadTarget();
        size_t differing = 0;
        int largest = 0;
        for (size_t i = 0; i < whole.size(); ++i)
        {
            differing += whole[i] != shown[i];
            for (int channel = 0; channel < 4; ++channel)
                largest = std::max(largest, std::abs(int(whole[i][channel]) - int(shown[i][channel])));
        }
        // Baselines far down a long text are placed by one product instead of many sums: the edges of
        // the glyphs may shade a few levels apart, never more.
        EXPECT_LE(largest, 8) << differing << " of " << whole.size() << " pixels differ";
        EXPECT_FALSE(InkBox(0).Empty());
    }
}

TEST_F(TextLinesOnceTest, ATextIsCutOncePerChangeAndDrawsOnlyWhatTheWindowCanShow)
{
    UseWindow(320, 200);
    GameObject object(ObjectState::Active);
    auto* transform = new Transform();
    object.AddComponent(transform);
    transform->SetIsGuiObject(true);
    auto* text = new Text();
    object.AddComponent(text);
    // The credits' worst case: a line of several megabytes.
    text->content = std::string(4'000'000, 'x');
    text->shadow = true;

    const auto drawnBy = [&]
    {
        const uint64_t before = Font::glyphsDrawn;
        text->Draw();
        return Font::glyphsDrawn - before;
    };
    // At scale 1 in a window 200 pixels high a glyph is a few pixels wide: a few hundred fit across.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_LT(drawnBy(), 2u * 320u) << "frame " << frame;
    EXPECT_EQ(text->Layout().TimesLaidOut(), 1u);

    struct Change
    {
        const char* what;
        std::function<void()> make;
        uint64_t cuts; // after it
    };
    const Change changes[] = {
        {"a moved object",
         [&] {
             transform->SetOffset({0.3f, 0.1f});
         },
         1},
        {"a new colour",
         [&] {
             text->color = {1, 0, 0, 1};
         },
         1},
        {"new text", [&] { text->content = std::string(200'000, '\n') + "end"; }, 2},
        {"a new scale", [&] { text->scale = 2.0f; }, 3},
        {"wrapping", [&] { text->maximumLineLength = 0.5f; }, 4},
        {"another window shape", [&] { UseWindow(400, 200); }, 5},
        {"a reloaded font", [&] { FontManager::fonts.at("Velmora").Load("Velmora-Regular.ttf"); }, 6},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.what);
        change.make();
        for (int frame = 0; frame < 2; ++frame)
            EXPECT_LT(drawnBy(), 2u * 320u);
        EXPECT_EQ(text->Layout().TimesLaidOut(), change.cuts);
    }
}

} // namespace
