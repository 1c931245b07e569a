#pragma once

// What the menu bar suites share: live events, a headless Dear ImGui context, the menu bar and a stand-in
// for the "Editor" window as the editor's windows, two scenes ("Here", the current one, and "There") and
// a 1280 x 720 framebuffer. Everything the menu bar can change is put back after each test.

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessImGui.h"
#include "editor/EWMainMenuBar.h"
#include "editor/Editor.h"
#include "editor/EditorSaveReport.h"
#include "editor/EditorWindow.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/Graphics.h"
#include "objects/SceneManager.h"

namespace EditorTest
{

using namespace VLMEngine;

// Stands for the "Editor" window: counts its saves, which fail with `failure` when it is not empty.
class CountingEditorWindow : public EditorWindow
{
public:
    CountingEditorWindow() : EditorWindow("Editor") {}
    void Draw() override {}
    void Save() override
    {
        ++saves;
        if (!failure.empty())
            EditorSaveReport::Fail(failure);
    }
    int saves = 0;
    std::string failure;
};

class MenuBarFixture : public testing::Test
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
        editorWindow = std::make_unique<CountingEditorWindow>();
        Editor::windows = {bar.get(), editorWindow.get()};
        // Whatever the tests before left in the editor's hold on input, these start with none.
        EngineState::editorOwnsInput = EngineState::editorHoldsMouse = false;
    }
    void TearDown() override
    {
        Editor::windows.clear();
        Editor::visible = false;
        bar.reset();
        editorWindow.reset();
        EWMainMenuBar::unsavedModalOpen = EWMainMenuBar::addScenePopupOpen = false;
        EWMainMenuBar::quitPopupOpen = false;
        EngineState::editorHoldsMouse = false;
        EWMainMenuBar::pendingScene.clear();
        EditorSaveReport::pending.clear();
        EditorSaveReport::shown.clear();
        EditorSaveReport::windowOpen = EditorSaveReport::lastSaveFailed = false;
        EngineState::editorUnsavedChanges = false;
        EngineState::running = true;
        SceneManager::sceneList = savedList;
        SceneManager::currentScene.clear();
        SceneManager::nextScene.clear();
        SceneManager::newSceneName.clear();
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

    Events events;
    HeadlessImGui imgui;
    std::unique_ptr<EWMainMenuBar> bar;
    std::unique_ptr<CountingEditorWindow> editorWindow;
    std::vector<std::string> savedList;
    int savedWidth = 0, savedHeight = 0;
};

} // namespace EditorTest
