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
#include "engine/Input.h"
#include "objects/SceneManager.h"
#include "tests/support/EventCounter.h"

using namespace VLMEngine;
using VLMEngine::Testing::EventCounter;

namespace
{

// Puts the menu bar through an edit, a scene request and an answer for each button, then checks
// the flags, the pending scene and the save count left behind. The fixture draws the frames and
// owns the bar. The buttons are looked up in the window as last drawn, so a frame has to run
// between the request and the click. The name check is a static call and needs neither frames nor
// the fixture.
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
        // Dear ImGui hashes a widget's label with its window's id as the seed, so the same label
        // in another window would give another id.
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

// The quit question answered "Quit" while edits are unsaved gives way to the save question: the two are
// not left stacked, and a Cancel then keeps the game with no question left on screen.
TEST_F(MainMenuBarTest, QuittingWithUnsavedEditsLeavesOnlyTheSaveQuestion)
{
    const char* quitWindow = "##Are you sure you want to quit";
    EngineState::editorUnsavedChanges = true;
    EWMainMenuBar::quitPopupOpen = true;
    Frame();
    ImGuiWindow* quit = HeadlessImGui::DrawnWindow(quitWindow);
    ASSERT_NE(quit, nullptr);
    ASSERT_TRUE(HeadlessImGui::ClickWidget(quit, ImHashStr("Quit", 0, quit->ID),
                                           [&](ImVec2 mouse, bool down) { Frame(mouse, down); }));
    EXPECT_TRUE(EWMainMenuBar::unsavedModalOpen);
    EXPECT_EQ(EWMainMenuBar::pendingScene, "Quit");
    EXPECT_FALSE(EWMainMenuBar::quitPopupOpen);
    Frame();
    EXPECT_EQ(HeadlessImGui::DrawnWindow(quitWindow), nullptr);

    ASSERT_TRUE(ClickInModal("Cancel"));
    Frame();
    EXPECT_EQ(HeadlessImGui::DrawnWindow(quitWindow), nullptr);
    EXPECT_EQ(HeadlessImGui::DrawnWindow("Unsaved Changes"), nullptr);
    EXPECT_EQ(SceneManager::nextScene, "Here");
    EXPECT_TRUE(EngineState::editorUnsavedChanges);
    EngineState::editorUnsavedChanges = false;
}

// A quit question asked while the save question is open (the menu's Quit, or one left from before it) is
// not drawn over it: the save question alone stays, and answers the way out.
TEST_F(MainMenuBarTest, NoQuitQuestionStacksOnTheSaveQuestion)
{
    const char* quitWindow = "##Are you sure you want to quit";
    EngineState::editorUnsavedChanges = true;
    std::string scene = "There";
    Events::TriggerEvent("Editor Has Unsaved Changes", scene);
    ASSERT_TRUE(EWMainMenuBar::unsavedModalOpen);
    EWMainMenuBar::quitPopupOpen = true;
    Frame();
    Frame();
    EXPECT_EQ(HeadlessImGui::DrawnWindow(quitWindow), nullptr);
    EXPECT_FALSE(EWMainMenuBar::quitPopupOpen);
    EXPECT_NE(HeadlessImGui::DrawnWindow("Unsaved Changes"), nullptr);
    EXPECT_EQ(EWMainMenuBar::pendingScene, "There");

    ASSERT_TRUE(ClickInModal("Cancel"));
    Frame();
    EXPECT_EQ(HeadlessImGui::DrawnWindow(quitWindow), nullptr);
    EXPECT_EQ(HeadlessImGui::DrawnWindow("Unsaved Changes"), nullptr);
    EngineState::editorUnsavedChanges = false;
}

// The question needs the scene asked for: the name posted from data (a keyframe, a button) without it, or
// with something else, asks nothing.
TEST_F(MainMenuBarTest, AnUnsavedChangesQuestionWithoutItsSceneIsNotAsked)
{
    EngineState::editorUnsavedChanges = true;
    int other = 3;
    Events::DispatchEvent(Events::FoldName("Editor Has Unsaved Changes"), EventData::Empty("a keyframe"));
    Events::TriggerEvent("Editor Has Unsaved Changes", other);
    EXPECT_FALSE(EWMainMenuBar::unsavedModalOpen);
    EXPECT_TRUE(EWMainMenuBar::pendingScene.empty());
    EngineState::editorUnsavedChanges = false;
}

// Of the blanks tried, the space is refused and the tab is let through: "Section 2" fails,
// "Tab\tName" passes.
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

// A dialog of the menu bar drawn over a game button: the click that answers it is the editor's, and the
// game hears neither its press nor its release; a click beside the dialog still reaches the game. The
// clicks come through Input's mouse callback before each frame, as the window system delivers them.
TEST_F(MainMenuBarTest, AClickOnADialogReachesNoGameButtonUnderIt)
{
    struct Case
    {
        const char* window;
        bool* open;
    } cases[] = {{"##Are you sure you want to quit", &EWMainMenuBar::quitPopupOpen},
                 {"Unsaved Changes", &EWMainMenuBar::unsavedModalOpen}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.window);
        EventCounter gamePress("Input: Key pressed"), gameRelease("Input: Key released");
        EventCounter editorPress("Input: Key pressed (Editor running)");
        const auto frame = [&](ImVec2 mouse, bool down)
        {
            imgui.IO().MousePos = mouse;
            imgui.IO().MouseDown[0] = down;
            imgui.Frame(
                [&]
                {
                    Editor::NoteMouseHold();
                    bar->Draw();
                });
        };
        const auto click = [&](ImVec2 at)
        {
            frame(at, false);
            Input::OnMouseButton(nullptr, 0, 1, 0);
            frame(at, true);
            Input::OnMouseButton(nullptr, 0, 0, 0);
            frame(at, false);
        };

        *c.open = true;
        frame(ImVec2(-FLT_MAX, -FLT_MAX), false);
        ImGuiWindow* dialog = HeadlessImGui::DrawnWindow(c.window);
        ASSERT_NE(dialog, nullptr);
        const ImGuiID cancel = ImHashStr("Cancel", 0, dialog->ID);
        bool found = false;
        for (float x = dialog->Pos.x + 1.0f; !found && x < dialog->Pos.x + dialog->Size.x; x += 4.0f)
            for (float y = dialog->Pos.y + 1.0f; !found && y < dialog->Pos.y + dialog->Size.y; y += 3.0f)
            {
                frame(ImVec2(x, y), false);
                if (GImGui->HoveredId == cancel)
                {
                    found = true;
                    click(ImVec2(x, y));
                }
            }
        ASSERT_TRUE(found) << "no Cancel button";
        EXPECT_FALSE(*c.open) << "the dialog heard its button";
        EXPECT_EQ(gamePress.count, 0);
        EXPECT_EQ(gameRelease.count, 0);
        EXPECT_EQ(editorPress.count, 1);

        // Below every window, over the game only.
        click(ImVec2(40.0f, 700.0f));
        EXPECT_EQ(gamePress.count, 1);
        EXPECT_EQ(gameRelease.count, 1);
        EXPECT_EQ(editorPress.count, 1);
    }
}

// The scene list is read from a file: an empty name or one listed twice still makes an item of its own
// in the Scenes menu, and the menu draws.
TEST_F(MainMenuBarTest, TheScenesMenuListsEmptyAndRepeatedNames)
{
    SceneManager::sceneList = {"Here", "", "There", "There"};
    Frame();
    ImGuiWindow* bar = HeadlessImGui::DrawnWindow("##MainMenuBar");
    ASSERT_NE(bar, nullptr);
    // A menu bar's items are made under its own id.
    ASSERT_TRUE(HeadlessImGui::ClickWidget(bar, ImHashStr("Scenes", 0, ImHashStr("##menubar", 0, bar->ID)),
                                           [&](ImVec2 mouse, bool down) { Frame(mouse, down); }));
    Frame();
    ImGuiWindow* menu = HeadlessImGui::DrawnWindow("##Menu_00");
    ASSERT_NE(menu, nullptr) << "the Scenes menu is open";
    ASSERT_TRUE(HeadlessImGui::ClickWidget(menu, ImHashStr("There##scene3", 0, menu->ID),
                                           [&](ImVec2 mouse, bool down) { Frame(mouse, down); }));
    EXPECT_EQ(SceneManager::nextScene, "There");
}

// Scene Settings opens beside the "Editor" window, not over it: to its right, or to its left when the
// right has no room.
TEST_F(MainMenuBarTest, SceneSettingsOpensBesideTheEditorWindow)
{
    for (float editorX : {60.0f, 700.0f})
    {
        SCOPED_TRACE(editorX);
        bar->sceneSettings.open = false;
        const auto frame = [&]
        {
            imgui.Frame(
                [&]
                {
                    bar->Draw();
                    ImGui::SetNextWindowPos(ImVec2(editorX, 60.0f), ImGuiCond_Always);
                    ImGui::SetNextWindowSize(ImVec2(500.0f, 600.0f), ImGuiCond_Always);
                    ImGui::Begin("Editor");
                    ImGui::End();
                });
        };
        frame();
        bar->sceneSettings.open = true;
        frame();
        frame();
        const ImGuiWindow* editor = HeadlessImGui::DrawnWindow("Editor");
        const ImGuiWindow* settings = HeadlessImGui::DrawnWindow("Current Scene Settings");
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(settings, nullptr);
        const bool apart = settings->Pos.x >= editor->Pos.x + editor->Size.x ||
                           settings->Pos.x + settings->Size.x <= editor->Pos.x;
        EXPECT_TRUE(apart) << "settings at " << settings->Pos.x << ", editor from " << editor->Pos.x << " to "
                           << editor->Pos.x + editor->Size.x;
        EXPECT_GE(settings->Pos.x, 0.0f);
        EXPECT_LE(settings->Pos.x + settings->Size.x, HeadlessImGui::DisplayWidth);
    }
}
