/*
 * Runs the editor window and chooses the camera the level is seen through: Draw makes "Editor"
 * current while the window is open and "Default" while it is closed. Init creates the tabs and the
 * object the editor camera follows, and Shutdown destroys them; both are static and outlive any
 * one call. Saving passes through the tabs, then the write queue, then EditorSaveReport, whose
 * outcome decides whether the unsaved mark is cleared. Scene changes and outside save requests
 * arrive as events.
 */
#include "editor/EWEditor.h"

#include <GLFW/glfw3.h>

#include "data/Serialization.h"
#include "editor/AuthoredScene.h"
#include "editor/ETAnimationEditor.h"
#include "editor/ETArchetypes.h"
#include "editor/ETInspector.h"
#include "editor/ETTextureMaps.h"
#include "editor/EditorPopupFlags.h"
#include "editor/EditorSaveReport.h"
#include "editor/EditorWidgets.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/FramerateController.h"
#include "engine/Graphics.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/CameraViewable.h"

namespace VLMEngine
{

namespace
{

constexpr int KeyW = 87, KeyA = 65, KeyS = 83, KeyD = 68; // GLFW key codes

// What "Editor: Selected GameObject Changed" carries when the window forgets the selection.
GameObject* noSelection = nullptr;

// When no camera has this name, the current one stays in use.
void MakeCurrent(const char* cameraName)
{
    if (Camera* camera = CameraSystem::GetCamera(cameraName))
        CameraSystem::currentCamera = camera;
}

// Code here writes `position` directly, so each such write is followed by this call to tell the
// Transform. An object without one is left alone.
void MarkDirty(GameObject* object)
{
    if (Transform* transform = object->GetComponent<Transform>())
        transform->MarkDirty();
}

} // namespace

EWEditor::EWEditor()
    : EditorWindow("Editor"), size(500.0f, 600.0f),
      sceneChanging("SceneManager Is Changing", this, &EWEditor::OnSceneManagerIsChanging),
      makeEditorSave("Make Editor Save", this, &EWEditor::OnMakeEditorSave)
{
}

void EWEditor::Init()
{
    windowFlags |= ImGuiWindowFlags_MenuBar;
    open = false;

    if (EditorCameraObject == nullptr)
    {
        EditorCameraObject = new GameObject(ObjectState::Active);
        EditorCameraObject->AddComponent(new Transform());
        auto* viewable = new CameraViewable();
        viewable->SetParalaxScale(glm::vec2(0.0f, 0.0f));
        EditorCameraObject->AddComponent(viewable);
    }

    tabs = {new ETInspector(), new ETAnimationEditor(), new ETTextureMaps(), new ETArchetypes()};
    for (EditorWindow* tab : tabs)
    {
        tab->Init();
        // Overrides whatever the tab's Init left; from here on Draw and DrawClosed set the flag.
        tab->open = false;
    }
}

void EWEditor::Update(float dt)
{
    // Tabs are updated whether or not the window is open.
    for (EditorWindow* tab : tabs)
        tab->Update(dt);
}

void EWEditor::Shutdown()
{
    if (EditorCameraObject != nullptr)
    {
        // The camera must not keep following an object that is gone.
        CameraSystem::ReleaseTarget(EditorCameraObject);
        delete EditorCameraObject;
        EditorCameraObject = nullptr;
    }
    for (EditorWindow* tab : tabs)
    {
        tab->Shutdown();
        delete tab;
    }
    // The vector is static, so without this it would keep pointers to deleted tabs.
    tabs.clear();
    AuthoredScene::Clear();
}

void EWEditor::Draw()
{
    if (!open)
    {
        DrawClosed();
        return;
    }

    MakeCurrent("Editor");
    // Assigned afresh rather than added to, so that NoInputs goes away once the popup closes.
    windowFlags = EditorPopupFlags::AnyOpen() ? ImGuiWindowFlags_MenuBar | ImGuiWindowFlags_NoInputs
                                              : ImGuiWindowFlags_MenuBar;
    ImGui::SetNextWindowSize(size, ImGuiCond_Always);
    if (ImGui::Begin(title.c_str(), &open, windowFlags))
    {
        // True for this window itself, not for a focused child window inside a tab; tabs claim the
        // keyboard for those themselves, as ETTextureMaps does with OwnInputWhenFocused.
        const bool focused = ImGui::IsWindowFocused();
        if (focused)
            EngineState::editorOwnsInput = true;

        if (Camera* camera = CameraSystem::GetCamera("Editor"))
            camera->target = EditorCameraObject;

        if (EditorWidgets::SaveMenuChosen())
        {
            // The scene settings save first, then the tabs.
            void* none = nullptr;
            Events::TriggerEvent("Editor saving", none);
            Save();
        }

        if (ImGui::BeginTabBar("Editor Modes"))
        {
            for (EditorWindow* tab : tabs)
            {
                if (ImGui::BeginTabItem(tab->title.c_str()))
                {
                    // Set before the tab draws and cleared for the tabs not selected, so handlers
                    // outside Draw, such as the texture tab's file drop, can tell which tab is
                    // showing.
                    tab->open = true;
                    if (focused)
                        EngineState::editorOwnsInput = true;
                    tab->Draw();
                    ImGui::EndTabItem();
                }
                else
                    tab->open = false;
            }
            ImGui::EndTabBar();
        }

        // Comes after the tabs, so a keyboard claim made while they drew counts in this same
        // frame.
        MoveCameraWithKeys();
        // The size is forced at the top of Draw, so a resize must be read back here. Without it, a
        // window dragged to 640 by 600 would return to 500 by 600 on the next frame.
        size = ImGui::GetWindowSize();
    }
    ImGui::End();
}

void EWEditor::DrawClosed()
{
    // The tab bar is not drawn while the window is closed, so the last selected tab would
    // otherwise still count as showing.
    for (EditorWindow* tab : tabs)
        tab->open = false;
    MakeCurrent("Default");

    GameObject* player = GameObjectManager::FindObject("Player");
    if (player == nullptr)
        return;
    CameraViewable* viewable = player->GetComponent<CameraViewable>();
    if (viewable == nullptr)
        return;
    // An inactive player is not made the target, but is still marked as the camera focus below.
    if (viewable->GetOwner() != nullptr && viewable->GetOwner()->state == ObjectState::Active)
        CameraSystem::currentCamera->target = viewable->GetOwner();
    viewable->isCameraFocus = true;
}

void EWEditor::MoveCameraWithKeys()
{
    if (!EngineState::editorOwnsInput || EditorCameraObject == nullptr)
        return;
    // Letters typed into a text field (a name holding a W, say) must not fly the camera away.
    if (ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantTextInput)
        return;

    const float step = CameraSpeed * FramerateController::GetDt();
    glm::vec2 motion(0.0f, 0.0f);
    const bool up = keyDown(KeyW), down = keyDown(KeyS), left = keyDown(KeyA), right = keyDown(KeyD);
    // Opposite keys cancel out. At a frame time of 0.016 s the step is 700 * 0.016 = 11.2 units on
    // each axis, so W and D together move about 15.8 units diagonally.
    if (up != down)
        motion.y = up ? step : -step;
    if (left != right)
        motion.x = left ? -step : step;

    EditorCameraObject->position += motion;
    MarkDirty(EditorCameraObject);
}

bool EWEditor::WindowKeyDown(int key)
{
    // With no game window, every key reads as released.
    return Graphics::window != nullptr && glfwGetKey(Graphics::window, key) == GLFW_PRESS;
}

void EWEditor::MoveCameraTo(const GameObject* object)
{
    if (EditorCameraObject == nullptr || object == nullptr)
        return;
    EditorCameraObject->position = object->position;
    MarkDirty(EditorCameraObject);
}

void EWEditor::Save()
{
    void* none = nullptr;
    Events::TriggerEvent("Editor Save Start", none);
    for (EditorWindow* tab : tabs)
        tab->Save();
    // The files are written now, not at the next frame, so that the outcome is known here: a failure
    // keeps the unsaved mark (scene changes and quitting still ask) and is shown to the designer.
    std::vector<std::string> failures;
    Serialization::WriteQueue(&failures);
    for (const std::string& failure : failures)
        EditorSaveReport::Fail(failure);
    // Asked last, when failures reported by the tabs and by the write queue are both in the
    // report.
    if (EditorSaveReport::Finish())
        EngineState::editorUnsavedChanges = false;
    Events::TriggerEvent("Editor Save End", none);
}

void EWEditor::OnSceneManagerIsChanging(const EventData&)
{
    noSelection = nullptr;
    Events::TriggerEvent("Editor: Selected GameObject Changed", noSelection);
    // Tests who holds the keyboard, not `open`, so the camera keeps its place if no editor window
    // had it.
    if (EngineState::editorOwnsInput && EditorCameraObject != nullptr)
    {
        EditorCameraObject->position = glm::vec2(0.0f, 0.0f);
        MarkDirty(EditorCameraObject);
    }
    // The next Draw takes the closed branch, which returns the view to the "Default" camera.
    open = false;
}

// Starts directly at "Editor Save Start"; "Editor saving" is sent by the menu branch in Draw, not
// here.
void EWEditor::OnMakeEditorSave(const EventData&)
{
    Save();
}

} // namespace VLMEngine
