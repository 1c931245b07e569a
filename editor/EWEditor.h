#pragma once

#include <vector>

#include <imgui.h>

#include "editor/EditorWindow.h"
#include "engine/EventSubscription.h"

namespace VLMEngine
{

class GameObject;

// The "Editor" window: a File menu whose "Save..." writes every tab's data into the loaded documents, and
// a tab bar over the data-editing tabs. While the window is open the view is camera "Editor", which
// follows an object of the window's own that W, A, S, D fly over the level; while it is closed the view
// is camera "Default" following the player.
class EWEditor : public EditorWindow
{
public:
    EWEditor();

    void Init() override;
    void Update(float dt) override;
    void Draw() override;
    void Shutdown() override;
    // Between "Editor Save Start" and "Editor Save End", every tab's Save in tab order.
    void Save() override;

    // Puts the editor camera's object at `object`'s position.
    static void MoveCameraTo(const GameObject* object);

    // "SceneManager Is Changing": forgets the selection outline's object, closes the window and, when an
    // editor window held the keyboard, brings the editor camera back to the origin.
    void OnSceneManagerIsChanging(const EventData& eventData);
    // "Make Editor Save": Save.
    void OnMakeEditorSave(const EventData& eventData);

    // W, A, S, D move the editor camera at 700 world units a second of game time, while an editor window
    // holds the keyboard and no text field is being typed into. The keys are read from the window system
    // directly.
    void MoveCameraWithKeys();

    // Whether a key is held now; reads the game window's key state. Tests put their own reader here.
    using KeyReader = bool (*)(int key);
    static bool WindowKeyDown(int key);
    inline static KeyReader keyDown = &WindowKeyDown;

    static constexpr float CameraSpeed = 700.0f;

    ImVec2 size;
    ImGuiWindowFlags windowFlags = 0;

    // The tabs, owned, in tab order.
    inline static std::vector<EditorWindow*> tabs;
    // Followed by camera "Editor"; never stored in the object manager, so it is neither updated, drawn
    // nor saved. Null before Init and after Shutdown.
    inline static GameObject* EditorCameraObject = nullptr;

private:
    void DrawClosed();

    EventSubscription sceneChanging;
    EventSubscription makeEditorSave;
};

} // namespace VLMEngine
