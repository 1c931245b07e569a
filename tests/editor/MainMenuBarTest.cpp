// The main menu bar's hold on scene changes while edits are unsaved, driven through Dear ImGui's IO, and
// the names it lets a new scene have.

#include <cfloat>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "HeadlessImGui.h"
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

// Stands for the "Editor" window: counts its saves.
class SavingWindow : public EditorWindow
{
public:
    SavingWindow() : EditorWindow("Editor") {}
    void Draw() override {}
    void Save() override { ++saves; }
    int saves = 0;
};

class MainMenuBarTest : public testing::Test
{
protected:
    void SetUp() override
    {
        events.Init();
        savedList = SceneManager::sceneList;
        SceneManager::sceneList = {"Here", "There"};
        SceneManager::currentScene = SceneManager::nextScene = "Here";
        savedWidth = Graphics::width;
        savedHeight = Graphics::height;
        Graphics::width = 1280;
        Graphics::height = 720;
        bar = std::make_unique<EWMainMenuBar>();
        auto editorWindow = std::make_unique<SavingWindow>();
        saving = editorWindow.get();
        Editor::windows = {bar.get(), editorWindow.release()};
    }
    void TearDown() override
    {
        delete saving;
        Editor::windows.clear();
        bar.reset();
        EWMainMenuBar::unsavedModalOpen = false;
        EWMainMenuBar::pendingScene.clear();
        EngineState::editorUnsavedChanges = false;
        SceneManager::sceneList = savedList;
        SceneManager::currentScene.clear();
        SceneManager::nextScene.clear();
        SceneManager::sceneChangeRequested = false;
        Graphics::width = savedWidth;
        Graphics::height = savedHeight;
        events.Shutdown();
    }

    void Frame(ImVec2 mouse = ImVec2(-FLT_MAX, -FLT_MAX), bool down = false)
    {
        imgui.IO().MousePos = mouse;
        imgui.IO().MouseDown[0] = down;
        imgui.Frame([&] { bar->Draw(); });
    }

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

    Events events;
    HeadlessImGui imgui;
    std::unique_ptr<EWMainMenuBar> bar;
    SavingWindow* saving = nullptr;
    std::vector<std::string> savedList;
    int savedWidth = 0, savedHeight = 0;
};

} // namespace

TEST_F(MainMenuBarTest, AnEditHoldsTheNextSceneChangeUntilAnswered)
{
    struct Case
    {
        const char* button;
        bool unsavedAfter;
        const char* nextScene;
        int saves;
    } cases[] = {{"Save", false, "There", 1}, {"Discard", false, "There", 0}, {"Cancel", true, "Here", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        SceneManager::nextScene = "Here";
        saving->saves = 0;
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
        EXPECT_EQ(saving->saves, c.saves);
        EXPECT_TRUE(EWMainMenuBar::pendingScene.empty());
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
