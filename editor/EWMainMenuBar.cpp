#include "editor/EWMainMenuBar.h"

#include <algorithm>

#include <imgui.h>

#include "data/Serialization.h"
#include "editor/Editor.h"
#include "editor/EditorSaveReport.h"
#include "editor/EditorWidgets.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/Graphics.h"
#include "objects/SceneManager.h"

namespace VLMEngine
{

namespace
{

using EditorWidgets::OwnInputWhenFocused;

// The top-left corner of a popup, dx pixels left of the framebuffer's middle and 50 above it. With
// a 1280 x 720 framebuffer and dx 160 that is (480, 310).
ImVec2 PopupPosition(int dx)
{
    return ImVec2(static_cast<float>(Graphics::width / 2 - dx),
                  static_cast<float>(Graphics::height / 2 - 50));
}

} // namespace

EWMainMenuBar::EWMainMenuBar()
    : EditorWindow("Main Menu Bar"),
      memberEdited("ModifiableMember Edited", this, &EWMainMenuBar::OnModifiableMemberEdited),
      unsavedChanges("Editor Has Unsaved Changes", this, &EWMainMenuBar::OnEditorHasUnsavedChanges),
      saveEnd("Editor Save End", this, &EWMainMenuBar::OnEditorSaveEnd)
{
}

void EWMainMenuBar::Draw()
{
    if (!ImGui::BeginMainMenuBar())
        return;

    if (ImGui::BeginMenu("Game"))
    {
        // Greyed out while the save question is open: that question already answers every way out.
        if (ImGui::MenuItem("Quit", nullptr, false, !unsavedModalOpen))
            quitPopupOpen = true;
        ImGui::EndMenu();
    }

    if (ImGui::BeginMenu("Scenes"))
    {
        if (ImGui::MenuItem("Restart Current Scene"))
            SceneManager::SetScene("Restart");
        if (ImGui::MenuItem("Scene Settings"))
            sceneSettings.open = true;
        ImGui::Text(" ");
        // A copy: choosing a scene may not change the list, but the menu must not depend on that.
        const std::vector<std::string> scenes = SceneManager::sceneList;
        // Each item under its place too, so that an empty or repeated name in the scene list is an item.
        for (size_t i = 0; i < scenes.size(); ++i)
            if (ImGui::MenuItem((scenes[i] + "##scene" + std::to_string(i)).c_str()))
                SceneManager::SetScene(scenes[i]);
        ImGui::Text(" ");
        if (ImGui::MenuItem("Add New Scene") && !unsavedModalOpen)
            addScenePopupOpen = true;
        ImGui::EndMenu();
    }

    if (ImGui::BeginMenu("Windows"))
    {
        for (EditorWindow* window : Editor::windows)
            if (window->title != "Main Menu Bar" && window->title != "Console" &&
                window->title != "SelectedObject")
                ImGui::Checkbox(window->title.c_str(), &window->open);
        ImGui::EndMenu();
    }

    // The save question takes the place of a quit question asked before it, so the two never stack.
    if (unsavedModalOpen)
        quitPopupOpen = false;
    if (quitPopupOpen)
        DrawQuitPopup();
    if (unsavedModalOpen)
        DrawUnsavedChangesModal();
    if (addScenePopupOpen)
        DrawAddScenePopup();
    if (sceneSettings.open)
        sceneSettings.Draw();
    // Last, so that it lies over every other editor window.
    EditorSaveReport::Draw();

    ImGui::EndMainMenuBar();
}

void EWMainMenuBar::DrawQuitPopup()
{
    ImGui::SetNextWindowPos(PopupPosition(160), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(204.0f, 120.0f), ImGuiCond_Always);
    if (ImGui::Begin("##Are you sure you want to quit", &quitPopupOpen,
                     ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse))
    {
        ImGui::TextWrapped("Are you sure you want to quit?");
        ImGui::NewLine();
        ImGui::Indent(ImGui::GetWindowWidth() * 0.5f - 50.0f);
        if (ImGui::Button("Quit"))
        {
            // Answered: with unsaved edits the save question takes its place rather than lying under it.
            quitPopupOpen = false;
            SceneManager::SetScene("Quit");
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel"))
            quitPopupOpen = false;
    }
    ImGui::End();
}

void EWMainMenuBar::DrawUnsavedChangesModal()
{
    ImGui::SetNextWindowPos(PopupPosition(200), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(284.0f, 120.0f), ImGuiCond_Always);
    if (ImGui::Begin("Unsaved Changes", &unsavedModalOpen,
                     ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse))
    {
        if (!unsavedModalOpen)
        {
            // Its close button is Cancel: the changes are kept and the scene stays.
            pendingScene.clear();
        }
        ImGui::TextWrapped("Would you like to save your changes?");
        ImGui::NewLine();
        ImGui::Indent(ImGui::GetWindowWidth() * 0.5f - 70.0f);
        if (ImGui::Button("Save"))
        {
            unsavedModalOpen = false;
            // The scene is left only when everything was written: after a failed save the edits are
            // still only in the editor, the failure is on screen and the mark stays, so a later scene
            // change asks again.
            const std::string scene = std::exchange(pendingScene, std::string());
            if (SaveAll())
            {
                EngineState::editorUnsavedChanges = false;
                SceneManager::SetScene(scene);
            }
        }
        ImGui::SameLine();
        if (ImGui::Button("Discard"))
        {
            unsavedModalOpen = false;
            EngineState::editorUnsavedChanges = false;
            SceneManager::SetScene(std::exchange(pendingScene, std::string()));
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel"))
        {
            unsavedModalOpen = false;
            pendingScene.clear();
        }
    }
    ImGui::End();
}

void EWMainMenuBar::DrawAddScenePopup()
{
    if (!addSceneNameSet)
    {
        SceneManager::newSceneName = "NewScene";
        addSceneNameSet = true;
    }
    ImGui::SetNextWindowPos(PopupPosition(200), ImGuiCond_Always);
    EditorWidgets::FitNextWindow(ImVec2(400.0f, 130.0f));
    if (ImGui::Begin("Add New Scene", &addScenePopupOpen, ImGuiWindowFlags_NoResize))
    {
        OwnInputWhenFocused();
        char buffer[256] = {};
        SceneManager::newSceneName.copy(buffer, sizeof(buffer) - 1);
        if (ImGui::InputText("Name##sceneAddNew", buffer, sizeof(buffer)))
            SceneManager::newSceneName = buffer;
        if (ImGui::Button("Create"))
        {
            const std::string& name = SceneManager::newSceneName;
            const std::vector<std::string>& scenes = SceneManager::sceneList;
            sceneExistsShown = std::find(scenes.begin(), scenes.end(), name) != scenes.end();
            sceneNameProblem = sceneExistsShown ? std::string() : NewSceneNameProblem(name);
            // The scene manager says what else keeps a name from being a scene file.
            if (!sceneExistsShown && sceneNameProblem.empty() && SceneManager::CreateScene(&sceneNameProblem))
                addScenePopupOpen = false;
            sceneNameInvalidShown = !sceneNameProblem.empty();
        }
        if (sceneExistsShown)
            ImGui::TextColored(EditorWidgets::ProblemColour, "Scene of this name already exists!");
        if (sceneNameInvalidShown)
        {
            // Wrapped: the reason may name a file or carry a system's message.
            ImGui::PushStyleColor(ImGuiCol_Text, EditorWidgets::ProblemColour);
            ImGui::TextWrapped("%s", sceneNameProblem.c_str());
            ImGui::PopStyleColor();
        }
    }
    ImGui::End();

    if (!addScenePopupOpen)
    {
        SceneManager::newSceneName = "NewScene";
        sceneExistsShown = false;
        sceneNameInvalidShown = false;
        sceneNameProblem.clear();
    }
}

bool EWMainMenuBar::IsValidNewSceneName(const std::string& name)
{
    return NewSceneNameProblem(name).empty();
}

std::string EWMainMenuBar::NewSceneNameProblem(const std::string& name)
{
    if (name.empty())
        return "Scene name is empty!";
    if (name.find(' ') != std::string::npos)
        return "Scene name has a space!";
    return {};
}

void EWMainMenuBar::Save()
{
    SaveAll();
}

bool EWMainMenuBar::SaveAll()
{
    EditorSaveReport::lastSaveFailed = false;
    // The scene settings listen for this, as they do when the "Editor" window's File menu saves.
    void* none = nullptr;
    Events::TriggerEvent("Editor saving", none);
    // The "Editor" window ends its save itself: a failure keeps the unsaved mark and opens the window.
    for (EditorWindow* window : Editor::windows)
        if (window->title == "Editor")
        {
            window->Save();
            break;
        }
    // Whatever is still queued (everything, without an "Editor" window) is written now as well.
    std::vector<std::string> failures;
    Serialization::WriteQueue(&failures);
    for (const std::string& failure : failures)
        EditorSaveReport::Fail(failure);
    EditorSaveReport::Finish();
    return !EditorSaveReport::lastSaveFailed;
}

// Only raises the mark; the Save and Discard buttons of the question lower it.
void EWMainMenuBar::OnModifiableMemberEdited(const EventData&)
{
    EngineState::editorUnsavedChanges = true;
}

void EWMainMenuBar::OnEditorHasUnsavedChanges(const EventData& eventData)
{
    // Without the scene asked for there is nothing to ask about.
    const std::string* scene = eventData.Get<std::string>();
    if (scene == nullptr)
        return;
    unsavedModalOpen = true;
    Editor::visible = true;
    pendingScene = *scene;
}

void EWMainMenuBar::OnEditorSaveEnd(const EventData&)
{
    unsavedModalOpen = false;
}

} // namespace VLMEngine
