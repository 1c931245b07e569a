/*
 * Slides the console panel in and out and prints its lines. The key handler only flips the shared
 * shown flag; Draw moves the height one step towards what the flag asks and then draws the window
 * at that height. Init has to run first: it takes the width and makes the two subscriptions that
 * Shutdown ends.
 */
#include "editor/Console.h"

#include <algorithm>

#include "editor/EditorWidgets.h"
#include "engine/EngineState.h"
#include "engine/Graphics.h"
#include "engine/InputKey.h"

namespace VLMEngine
{

namespace
{
constexpr int GraveAccentKey = 96; // GLFW_KEY_GRAVE_ACCENT
const ImVec4 ErrorTextColor(1.0f, 0.2f, 0.2f, 1.0f);
} // namespace

void Console::Init()
{
    width = static_cast<float>(Graphics::width);
    height = 0.0f;
    windowFlags |= ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse;
    shown = false;
    // The console must open while an editor window has the keyboard, too.
    pressedHandle = Events::Subscribe("Input: Key pressed", &Console::OnKeyPressed);
    pressedInEditorHandle = Events::Subscribe("Input: Key pressed (Editor running)", &Console::OnKeyPressed);
}

void Console::Shutdown()
{
    Events::Unsubscribe(pressedHandle);
    Events::Unsubscribe(pressedInEditorHandle);
    pressedHandle = {};
    pressedInEditorHandle = {};
}

void Console::OnKeyPressed(const EventData& eventData)
{
    const InputKey* key = eventData.Get<InputKey>();
    if (key != nullptr && key->device == InputKey::Keyboard && key->key == GraveAccentKey)
        shown = !shown;
}

// Opening runs 42, 84, up to 462, and the twelfth step's 504 is clamped to 500. The clamp lands
// exactly on the bound, so the exact float comparisons do end the slide.
void Console::Draw()
{
    // The slide counts drawn frames, not time.
    if (shown && height != FullHeight)
        height = std::clamp(height + SlideStep, 0.0f, FullHeight);
    else if (!shown && height != 0.0f)
        height = std::clamp(height - SlideStep, 0.0f, FullHeight);

    if (!shown && height == 0.0f)
        return;

    // Pinned under the main menu bar at the width taken at start-up; it cannot be moved.
    ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_Always);
    ImGui::SetNextWindowPos(ImVec2(0.0f, Top), ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    if (ImGui::Begin("Console", &shown, windowFlags))
    {
        EditorWidgets::OwnInputWhenFocused();
        for (const ConsoleLine& line : lines)
        {
            if (line.level == ConsoleLine::Error)
                ImGui::PushStyleColor(ImGuiCol_Text, ErrorTextColor);
            // Passed through "%s" so that a percent sign in a line is printed, not read as a
            // format.
            ImGui::Text("%s", line.text.c_str());
            if (line.level == ConsoleLine::Error)
                ImGui::PopStyleColor();
        }
    }
    // ImGui needs End even when Begin returned false.
    ImGui::End();
}

} // namespace VLMEngine
