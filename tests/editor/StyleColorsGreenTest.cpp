/*
 * Checks StyleColorsGreen against ImGui's dark scheme: each colour must have green and blue
 * exchanged, with red and alpha kept, and sizes and roundings must stay untouched. One test passes
 * a style of its own, the other relies on the current context's style.
 */
#include <gtest/gtest.h>

#include "HeadlessImGui.h"
#include "editor/StyleColorsGreen.h"

using namespace VLMEngine;

namespace
{

// Allows the few units of rounding that gtest's float comparison accepts.
void ExpectColour(const ImVec4& actual, const ImVec4& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
    EXPECT_FLOAT_EQ(actual.w, expected.w);
}

} // namespace

TEST(StyleColorsGreen, ExchangesGreenAndBlueOfEveryDarkColour)
{
    ImGuiStyle dark;
    ImGui::StyleColorsDark(&dark);
    ImGuiStyle green;
    ImGui::StyleColorsLight(&green); // every slot must be overwritten
    StyleColorsGreen(&green);
    for (int i = 0; i < ImGuiCol_COUNT; ++i)
    {
        SCOPED_TRACE(i);
        const ImVec4& d = dark.Colors[i];
        // Compared exactly, since exchanging channels involves no arithmetic.
        EXPECT_EQ(green.Colors[i].x, d.x);
        EXPECT_EQ(green.Colors[i].y, d.z);
        EXPECT_EQ(green.Colors[i].z, d.y);
        EXPECT_EQ(green.Colors[i].w, d.w);
    }
    // A blue accent becomes its green counterpart; greys stay.
    ExpectColour(green.Colors[ImGuiCol_FrameBg], ImVec4(0.16f, 0.48f, 0.29f, 0.54f));
    ExpectColour(green.Colors[ImGuiCol_Text], ImVec4(1.0f, 1.0f, 1.0f, 1.0f));
}

TEST(StyleColorsGreen, WritesOnlyColoursAndDefaultsToTheCurrentStyle)
{
    // ImGui::GetStyle needs a current context, so this must come first and outlive the style
    // reference.
    HeadlessImGui imgui;
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = ImVec2(3.0f, 5.0f);
    style.FrameRounding = 7.0f;
    StyleColorsGreen();
    ExpectColour(style.Colors[ImGuiCol_FrameBg], ImVec4(0.16f, 0.48f, 0.29f, 0.54f));
    EXPECT_EQ(style.WindowPadding.x, 3.0f);
    EXPECT_EQ(style.WindowPadding.y, 5.0f);
    EXPECT_EQ(style.FrameRounding, 7.0f);

    // The member views put the dark scheme back right after.
    ImGui::StyleColorsDark();
    ExpectColour(style.Colors[ImGuiCol_FrameBg], ImVec4(0.16f, 0.29f, 0.48f, 0.54f));
}
