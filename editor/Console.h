#pragma once

#include <deque>

#include <imgui.h>

#include "editor/ConsoleLine.h"
#include "editor/EditorWindow.h"
#include "engine/EventData.h"
#include "engine/Events.h"

namespace VLMEngine
{

// The panel that slides down under the main menu bar when the grave accent is pressed. It slides a
// fixed number of pixels per drawn editor frame, so it only moves while the editor is shown, but the
// key toggles it whether or not the editor is visible.
class Console : public EditorWindow
{
public:
    static constexpr float SlideStep = 42.0f;   // pixels per drawn frame
    static constexpr float FullHeight = 500.0f; // fully pulled down
    static constexpr float Top = 20.0f;         // just under the main menu bar

    Console() : EditorWindow("Console") {}

    void Init() override;
    void Draw() override;
    void Shutdown() override;

    // Handler of "Input: Key pressed" and its " (Editor running)" form: the grave accent on the
    // keyboard toggles `shown`, whatever the modifiers.
    static void OnKeyPressed(const EventData& eventData);

    float GetHeight() const { return height; }
    float GetWidth() const { return width; }
    ImGuiWindowFlags GetWindowFlags() const { return windowFlags; }

    // The console is pulled down (the editor's open flag is not used by the console).
    inline static bool shown = false;
    // The lines shown, oldest first.
    inline static std::deque<ConsoleLine> lines;

private:
    float height = 0.0f;
    float width = 0.0f; // the framebuffer width at Init; later resizes do not change it
    ImGuiWindowFlags windowFlags = 0;
    EventHandle pressedHandle;
    EventHandle pressedInEditorHandle;
};

} // namespace VLMEngine
