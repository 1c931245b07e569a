#include "editor/EditorSaveReport.h"

#include <cstdio>
#include <utility>

#include <imgui.h>

#include "editor/Editor.h"
#include "editor/EditorWidgets.h"
#include "engine/EngineState.h"
#include "engine/Graphics.h"

namespace VLMEngine
{

void EditorSaveReport::Fail(const std::string& message)
{
    std::fprintf(stderr, "Ossivane: %s\n", message.c_str());
    pending.push_back(message);
}

bool EditorSaveReport::Finish()
{
    if (pending.empty())
        return true;
    shown = std::exchange(pending, {});
    lastSaveFailed = true;
    windowOpen = true;
    focusWindow = true;
    // The designer must see it even with the editor hidden (a save asked for by the quit question).
    Editor::visible = true;
    EngineState::editorUnsavedChanges = true;
    return false;
}

void EditorSaveReport::Draw()
{
    if (!windowOpen)
        return;
    // In the middle of the game window, wide enough for a path and its cause, as tall as its text.
    ImGui::SetNextWindowPos(
        ImVec2(static_cast<float>(Graphics::width) * 0.5f, static_cast<float>(Graphics::height) * 0.5f),
        ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(560.0f, 0.0f), ImGuiCond_Always);
    if (std::exchange(focusWindow, false))
        ImGui::SetNextWindowFocus();
    if (ImGui::Begin("Save Failed", &windowOpen, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse))
    {
        EditorWidgets::OwnInputWhenFocused();
        ImGui::TextColored(EditorWidgets::ProblemColour, "The changes were not saved:");
        for (const std::string& failure : shown)
            ImGui::TextWrapped("%s", failure.c_str());
        ImGui::NewLine();
        ImGui::TextWrapped("The edits are kept in the editor; mend the cause and save again.");
        if (ImGui::Button("OK"))
            windowOpen = false;
    }
    ImGui::End();
}

} // namespace VLMEngine
