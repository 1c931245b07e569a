#include <gtest/gtest.h>

#include "HeadlessImGui.h"
#include "editor/EWProfile.h"
#include "engine/EngineState.h"

using namespace VLMEngine;

TEST(EWProfile, DrawsItsCheckboxOnlyWhileOpen)
{
    HeadlessImGui imgui;
    EWProfile profile;
    profile.open = true;
    profile.Init();
    EXPECT_FALSE(profile.open);
    EWProfile::checked = false;

    imgui.Frame([&] { profile.Draw(); });
    EXPECT_EQ(HeadlessImGui::DrawnWindow("Profile"), nullptr);

    // Opened (from the Windows menu), it appears focused and holds the keyboard while it is.
    profile.open = true;
    imgui.Frame([&] { profile.Draw(); });
    ImGuiWindow* window = HeadlessImGui::DrawnWindow("Profile");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(EngineState::editorOwnsInput);
    EngineState::editorOwnsInput = false;

    // The text below the checkbox shows only while it is ticked.
    const float contentHeight = window->ContentSize.y;
    const ImVec2 start = window->DC.CursorStartPos; // the checkbox is the first item
    imgui.IO().MousePos = ImVec2(start.x + 5, start.y + ImGui::GetFrameHeight() / 2);
    imgui.Frame([&] { profile.Draw(); });
    imgui.IO().MouseDown[0] = true;
    imgui.Frame([&] { profile.Draw(); });
    imgui.IO().MouseDown[0] = false;
    imgui.Frame([&] { profile.Draw(); });
    EXPECT_TRUE(EWProfile::checked);
    imgui.Frame([&] { profile.Draw(); });
    EXPECT_GT(window->ContentSize.y, contentHeight);

    EWProfile::checked = false;
    EngineState::editorOwnsInput = false;
}
