#pragma once

#include <vector>

#include "editor/EditorWindow.h"
#include "engine/EventData.h"
#include "engine/Events.h"
#include "engine/ISystem.h"

struct ImGuiContext;

namespace VLMEngine
{

// The in-game editor: a Dear ImGui context drawn over the running game, and its top-level windows. It
// starts hidden; Ctrl+U shows and hides it. While hidden no window is updated or drawn.
//
// The context uses the GLFW and OpenGL 3 back ends on the game window. With no window (a run without
// graphics) the context still exists and the windows are initialised, but nothing is drawn.
class Editor : public ISystem
{
public:
    // The editor font; the first font of the atlas is every window's default font.
    static constexpr const char* FontPath = "..\\Resources\\Assets\\Fonts\\ABeeZee-Regular.ttf";
    static constexpr float FontSize = 15.0f;

    Editor() : ISystem("Editor") {}

    void Init() override;
    void Update(float dt) override;
    void Draw() override;
    void Shutdown() override;

    // Handler of "Input: Key pressed": Ctrl+U (Control alone) toggles `visible`.
    static void OnKeyPressed(const EventData& eventData);
    // After Dear ImGui's new frame: notes whether an editor window or popup holds the mouse, which Input
    // reads until the next drawn frame.
    static void NoteMouseHold();

    // The Dear ImGui context this editor owns; null before Init and after Shutdown.
    ImGuiContext* GetContext() const { return context; }

    // The editor is shown.
    inline static bool visible = false;
    // The top-level windows, owned, in creation, Init, Update and Draw order.
    inline static std::vector<EditorWindow*> windows;

private:
    void LoadFont();

    ImGuiContext* context = nullptr;
    bool backEndsStarted = false;
    EventHandle keyPressedHandle;
};

} // namespace VLMEngine
