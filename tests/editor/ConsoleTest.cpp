#include <vector>

#include <gtest/gtest.h>

#include "HeadlessImGui.h"
#include "editor/Console.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/Graphics.h"
#include "engine/InputKey.h"

using namespace VLMEngine;

namespace
{

constexpr int GraveAccent = 96;

void PostKey(const char* event, int key, uint8_t device, uint8_t mods)
{
    InputKey payload{key, device, mods, 1};
    Events::TriggerEvent(event, payload);
}

// A console initialised for a 800 x 450 framebuffer, with a live event registry and an ImGui context.
class ConsoleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        events.Init();
        savedWidth = Graphics::width;
        savedHeight = Graphics::height;
        Graphics::width = 800;
        Graphics::height = 450;
        Console::shown = true; // Init must put it up
        console.Init();
    }
    void TearDown() override
    {
        console.Shutdown();
        events.Shutdown();
        Graphics::width = savedWidth;
        Graphics::height = savedHeight;
        Console::shown = false;
        EngineState::editorOwnsInput = false;
    }

    // Draws `frames` editor frames and returns the height after each.
    std::vector<float> Slide(int frames)
    {
        std::vector<float> heights;
        for (int i = 0; i < frames; ++i)
        {
            imgui.Frame([&] { console.Draw(); });
            heights.push_back(console.GetHeight());
        }
        return heights;
    }

    Events events;
    HeadlessImGui imgui;
    Console console;
    int savedWidth = 0, savedHeight = 0;
};

} // namespace

TEST_F(ConsoleTest, StartsUpAndKeepsTheFramebufferWidthOfInit)
{
    EXPECT_FALSE(Console::shown);
    EXPECT_EQ(console.GetHeight(), 0.0f);
    EXPECT_EQ(console.GetWidth(), 800.0f);
    EXPECT_EQ(console.GetWindowFlags(),
              ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);

    // Up, it draws no window at all.
    Slide(1);
    EXPECT_EQ(HeadlessImGui::DrawnWindow("Console"), nullptr);

    // A later resize of the framebuffer does not reach the panel.
    Graphics::width = 1920;
    Console::shown = true;
    Slide(12);
    ImGuiWindow* window = HeadlessImGui::DrawnWindow("Console");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Size.x, 800.0f);
    EXPECT_EQ(window->Size.y, 500.0f);
    EXPECT_EQ(window->Pos.x, 0.0f);
    EXPECT_EQ(window->Pos.y, 20.0f);
}

TEST_F(ConsoleTest, SlidesFortyTwoPixelsPerDrawnFrameBothWays)
{
    Console::shown = true;
    EXPECT_EQ(Slide(13), (std::vector<float>{42, 84, 126, 168, 210, 252, 294, 336, 378, 420, 462, 500, 500}));

    Console::shown = false;
    // 500 - 11 x 42 = 38, then clamped to 0 on the 12th frame.
    EXPECT_EQ(Slide(12), (std::vector<float>{458, 416, 374, 332, 290, 248, 206, 164, 122, 80, 38, 0}));
    EXPECT_EQ(HeadlessImGui::DrawnWindow("Console"), nullptr);

    // Reversing mid-slide starts from where the panel stands; it is drawn until it is fully up.
    Console::shown = true;
    Slide(3);
    Console::shown = false;
    EXPECT_EQ(Slide(2), (std::vector<float>{84, 42}));
    EXPECT_NE(HeadlessImGui::DrawnWindow("Console"), nullptr);
    EXPECT_EQ(Slide(2), (std::vector<float>{0, 0}));
}

TEST_F(ConsoleTest, GraveAccentOnTheKeyboardTogglesWhateverTheModifiersAndTheEditorState)
{
    struct Case
    {
        const char* event;
        int key;
        uint8_t device, mods;
        bool toggles;
    } cases[] = {
        {"Input: Key pressed", GraveAccent, 0, 0, true},
        {"Input: Key pressed", GraveAccent, 0, 2 | 1 | 4, true},
        {"Input: Key pressed (Editor running)", GraveAccent, 0, 0, true},
        {"input: KEY PRESSED (editor running)", GraveAccent, 0, 8, true},
        {"Input: Key released", GraveAccent, 0, 0, false},
        {"Input: Key pressed", GraveAccent, 1, 0, false}, // a mouse button of that number
        {"Input: Key pressed", GraveAccent, 2, 0, false}, // a gamepad button
        {"Input: Key pressed", 85, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.event) + " key " + std::to_string(c.key) + " device " +
                     std::to_string(c.device) + " mods " + std::to_string(c.mods));
        Console::shown = false;
        PostKey(c.event, c.key, c.device, c.mods);
        EXPECT_EQ(Console::shown, c.toggles);
        PostKey(c.event, c.key, c.device, c.mods);
        EXPECT_FALSE(Console::shown);
    }
}

TEST_F(ConsoleTest, ShutdownEndsItsSubscriptions)
{
    console.Shutdown();
    PostKey("Input: Key pressed", GraveAccent, 0, 0);
    PostKey("Input: Key pressed (Editor running)", GraveAccent, 0, 0);
    EXPECT_FALSE(Console::shown);
    // A console initialised again answers each key press once, not once per Init.
    console.Init();
    PostKey("Input: Key pressed", GraveAccent, 0, 0);
    EXPECT_TRUE(Console::shown);
}

TEST_F(ConsoleTest, HoldsTheKeyboardOnlyWhileFocused)
{
    // Pulled down, the panel appears focused, as every window Dear ImGui shows anew.
    Console::shown = true;
    Slide(1);
    EXPECT_TRUE(EngineState::editorOwnsInput);

    auto drawWithOther = [&](bool focusOther)
    {
        imgui.Frame(
            [&]
            {
                console.Draw();
                ImGui::Begin("Other");
                if (focusOther)
                    ImGui::SetWindowFocus();
                ImGui::End();
            });
    };
    drawWithOther(true);
    EngineState::editorOwnsInput = false;
    drawWithOther(false);
    EXPECT_FALSE(EngineState::editorOwnsInput);

    imgui.Frame(
        [&]
        {
            console.Draw();
            ImGui::SetWindowFocus("Console");
        });
    EngineState::editorOwnsInput = false;
    Slide(1);
    EXPECT_TRUE(EngineState::editorOwnsInput);
}

TEST_F(ConsoleTest, DrawsErrorLinesInRed)
{
    Console::lines = {{ConsoleLine::Error, "bad"}, {0, "good"}};
    Console::shown = true;
    Slide(12);
    Console::lines.clear();

    // Each glyph's quad carries its text colour; "bad" is drawn first, "good" after it.
    ImGuiWindow* window = HeadlessImGui::DrawnWindow("Console");
    ASSERT_NE(window, nullptr);
    const ImU32 red = ImGui::ColorConvertFloat4ToU32(ImVec4(1.0f, 0.2f, 0.2f, 1.0f));
    const ImU32 plain = ImGui::GetColorU32(ImGuiCol_Text);
    int redVertices = 0, plainVertices = 0;
    for (const ImDrawVert& vertex : window->DrawList->VtxBuffer)
    {
        redVertices += vertex.col == red;
        plainVertices += vertex.col == plain;
    }
    EXPECT_EQ(redVertices, 3 * 4);
    EXPECT_EQ(plainVertices, 4 * 4);
}
