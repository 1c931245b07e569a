/*
 * Draws a window with one checkbox that shows a line of text while ticked; Init closes it, so it
 * starts hidden.
 */
#include "editor/EWProfile.h"

#include <imgui.h>

#include "editor/EditorWidgets.h"
#include "engine/EngineState.h"

namespace VLMEngine
{

void EWProfile::Init()
{
    open = false;
}

void EWProfile::Draw()
{
    if (!open)
        return;
    if (ImGui::Begin(title.c_str(), &open, 0))
    {
        EditorWidgets::OwnInputWhenFocused();
        ImGui::Checkbox("If this works yay", &checked);
        if (checked)
            ImGui::Text("testtesttest");
    }
    ImGui::End();
}

} // namespace VLMEngine
