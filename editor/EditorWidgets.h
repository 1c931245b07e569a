#pragma once

#include <algorithm>
#include <cfloat>
#include <string>

#include <imgui.h>

#include "engine/EngineState.h"
#include "engine/Graphics.h"

namespace VLMEngine::EditorWidgets
{

// What the editor's windows and the data tabs of the "Editor" window draw alike.

// Sets the editor's hold on the keyboard while the current window is the focused one.
inline void OwnInputWhenFocused()
{
    if (ImGui::IsWindowFocused())
        EngineState::editorOwnsInput = true;
}

// The current window's menu bar with a "File" menu of one "Save..." item: whether the item was chosen
// this frame.
inline bool SaveMenuChosen()
{
    bool chosen = false;
    if (ImGui::BeginMenuBar())
    {
        if (ImGui::BeginMenu("File"))
        {
            chosen = ImGui::MenuItem("Save...");
            ImGui::EndMenu();
        }
        ImGui::EndMenuBar();
    }
    return chosen;
}

// The next window's size: `least`, and taller when what it shows needs it, so that nothing in it (such
// as a message below its button) is cut off.
inline void FitNextWindow(ImVec2 least)
{
    ImGui::SetNextWindowSizeConstraints(least, ImVec2(least.x, FLT_MAX));
    ImGui::SetNextWindowSize(ImVec2(least.x, 0.0f), ImGuiCond_Always);
}

// Places the next popup window 200 pixels left of and 50 above the framebuffer's middle, 400 x 130 or as
// tall as its content.
inline void PlaceAddPopup()
{
    ImGui::SetNextWindowPos(
        ImVec2(static_cast<float>(Graphics::width / 2 - 200), static_cast<float>(Graphics::height / 2 - 50)),
        ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    FitNextWindow(ImVec2(400.0f, 130.0f));
}

// The red 18 x 18 "X##<counter>" button at the right edge of the window (30 pixels in from it, or further
// when a scroll bar takes that place); the counter then counts on.
inline bool RemoveButton(int& counter)
{
    ImGui::SameLine(std::min(ImGui::GetWindowWidth() - 30.0f, ImGui::GetWindowContentRegionMax().x - 18.0f));
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(1.0f, 0.196f, 0.196f, 0.85f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(1.0f, 0.098f, 0.098f, 0.6f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(1.0f, 0.098f, 0.098f, 1.0f));
    const bool pressed = ImGui::Button(("X##" + std::to_string(counter++)).c_str(), ImVec2(18.0f, 18.0f));
    ImGui::PopStyleColor(3);
    return pressed;
}

// Item `index` of a combo box's item text (items each followed by a NUL); empty when there is none.
inline std::string ComboItem(const std::string& items, int index)
{
    size_t start = 0;
    for (int i = 0; i < index && start < items.size(); ++i)
        start = items.find('\0', start) + 1;
    if (start >= items.size())
        return {};
    return items.substr(start, items.find('\0', start) - start);
}

// A text field that holds a text of any length.
inline bool EditText(const char* label, std::string& text)
{
    const auto grow = [](ImGuiInputTextCallbackData* data)
    {
        if (data->EventFlag == ImGuiInputTextFlags_CallbackResize)
        {
            auto* held = static_cast<std::string*>(data->UserData);
            held->resize(static_cast<size_t>(data->BufTextLen));
            data->Buf = held->data();
        }
        return 0;
    };
    return ImGui::InputText(label, text.data(), text.capacity() + 1, ImGuiInputTextFlags_CallbackResize, grow,
                            &text);
}

inline const ImVec4 ProblemColour(1.0f, 0.0f, 0.0f, 1.0f);

// One entry of a list built from data, labelled "<text>##<key>": an empty text or one that another entry
// also has still makes an entry of its own, as long as the keys differ (a place in the list or an object
// id). A text wider than the list shows whole in a tooltip while the entry is hovered.
inline bool ListEntry(const std::string& text, const std::string& key, bool selected)
{
    const bool clicked = ImGui::Selectable((text + "##" + key).c_str(), selected);
    // The entry itself is as wide as its text; the list's visible width ends at its content edge.
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    if (ImGui::IsItemHovered() &&
        ImGui::GetItemRectMin().x + ImGui::CalcTextSize(text.c_str(), nullptr, true).x > right)
        ImGui::SetTooltip("%s", text.c_str());
    return clicked;
}

// The list region's flags: no inputs while a popup is open, the vertical bar always shown.
inline constexpr ImGuiWindowFlags ListFlags(bool blocked)
{
    return blocked ? ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_AlwaysVerticalScrollbar
                   : ImGuiWindowFlags_AlwaysVerticalScrollbar;
}

} // namespace VLMEngine::EditorWidgets
