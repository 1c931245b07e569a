// The main menu bar's hold on scene changes while edits are unsaved, driven through Dear ImGui's IO, and
// the names it lets a new scene have.

#include <cfloat>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "HeadlessImGui.h"
#include "MenuBarFixture.h"
#include "editor/EWMainMenuBar.h"
#include "editor/Editor.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/Graphics.h"
#include "objects/SceneManager.h"
#include "tests/support/EventCounter.h"

using namespace VLMEngine;
using VLMEngine::Testing::EventCounter;

namespace
{

class MainMenuBarTest : public EditorTest::MenuBarFixture
{
protected:
    // Clicks the button of that label in the "Unsaved Changes" window, found by moving the mouse along its
    // row of buttons.
    bool ClickInModal(const char* label)
    {
        ImGuiWindow* modal = HeadlessImGui::DrawnWindow("Unsaved Changes");
        if (modal == nullptr)
            return false;
        return HeadlessImGui::ClickWidget(modal, ImHashStr(label, 0, modal->ID),
                                          [&](ImVec2 mouse, bool down) { Frame(mouse, down); });
    }
};

} // namespace

TEST_F(MainMenuBarTest, AnEditHoldsTheNextSceneChangeUntilAnswered)
{
    struct Case
    {
        const char* button;
        const char* failure; // what the save fails with; empty: it succeeds
        bool unsavedAfter;
        const char* nextScene;
        int saves;
    } cases[] = {{"Save", "", false, "There", 1},
                 {"Save", "cannot save 'Here.json': Permission denied", true, "Here", 1},
                 {"Discard", "", false, "There", 0},
                 {"Cancel", "", true, "Here", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.button) + " " + c.failure);
        SceneManager::nextScene = "Here";
        editorWindow->saves = 0;
        editorWindow->failure = c.failure;
        int member = 0;
        Events::TriggerEvent("ModifiableMember Edited", member);
        ASSERT_TRUE(EngineState::editorUnsavedChanges);

        SceneManager::SetScene("There");
        EXPECT_EQ(SceneManager::nextScene, "Here") << "held back";
        EXPECT_TRUE(EWMainMenuBar::unsavedModalOpen);
        EXPECT_EQ(EWMainMenuBar::pendingScene, "There");
        Frame();
        ASSERT_TRUE(ClickInModal(c.button));
        EXPECT_FALSE(EWMainMenuBar::unsavedModalOpen);
        EXPECT_EQ(EngineState::editorUnsavedChanges, c.unsavedAfter);
        EXPECT_EQ(SceneManager::nextScene, c.nextScene);
        EXPECT_EQ(editorWindow->saves, c.saves);
        EXPECT_TRUE(EWMainMenuBar::pendingScene.empty());
        // A failed save is shown in a window of its own, naming what failed.
        EXPECT_EQ(EditorSaveReport::windowOpen, *c.failure != '\0');
        if (*c.failure != '\0')
        {
            Frame();
            EXPECT_NE(HeadlessImGui::DrawnWindow("Save Failed"), nullptr);
            EXPECT_EQ(EditorSaveReport::shown, std::vector<std::string>{c.failure});
        }
        EditorSaveReport::windowOpen = false;
        EngineState::editorUnsavedChanges = false;
    }
}

TEST(NewSceneNames, MayNotBeEmptyNorHoldABlank)
{
    struct Case
    {
        const char* name;
        bool valid;
    } cases[] = {{"Section2", true}, {"", false}, {"Section 2", false}, {" ", false}, {"Tab\tName", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EWMainMenuBar::IsValidNewSceneName(c.name), c.valid);
    }
}
