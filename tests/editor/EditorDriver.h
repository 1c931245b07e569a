#pragma once

// Drives the "Editor" window headlessly: frames of the window alone in a Dear ImGui context without a back
// end, the mouse moved and clicked through the context's IO, and widgets found where they were laid out,
// by their Dear ImGui ids, by moving the mouse over their window until the widget reports the hover.

#include <cfloat>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessImGui.h"
#include "editor/ETInspector.h"
#include "editor/EWEditor.h"
#include "editor/EditorPopupFlags.h"
#include "engine/EngineState.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"

namespace EditorTest
{

using namespace VLMEngine;

class EditorDriver
{
public:
    EditorDriver()
    {
        window = std::make_unique<EWEditor>();
        window->Init();
        window->open = true;
    }

    ~EditorDriver()
    {
        window->Shutdown();
        window.reset();
        EditorPopupFlags::addPopupOpen = EditorPopupFlags::removePopupOpen = false;
        EditorPopupFlags::childAddPopupOpen = EditorPopupFlags::childRemovePopupOpen = false;
        ETInspector::selection = nullptr;
        ETInspector::newObjectName = "NewObject";
        ETInspector::renameProblem.clear();
        ETInspector::renameRefusedFor = nullptr;
        ETInspector::newObjectArchetype = nullptr;
        ETInspector::ArchetypeChoice.selected = -1;
        EWEditor::keyDown = &EWEditor::WindowKeyDown;
        CameraSystem::currentCamera = CameraSystem::GetCamera("Default");
        CameraSystem::GetCamera("Editor")->target = nullptr;
        CameraSystem::GetCamera("Default")->target = nullptr;
        EngineState::editorOwnsInput = false;
    }

    EditorDriver(const EditorDriver&) = delete;
    EditorDriver& operator=(const EditorDriver&) = delete;

    // One editor frame with the mouse at `mouse` and the left button `down`. As the editor's Update does,
    // the input flag is cleared before the windows draw.
    void Frame(ImVec2 mouse = ImVec2(-FLT_MAX, -FLT_MAX), bool down = false)
    {
        ImGuiIO& io = imgui.IO();
        io.MousePos = mouse;
        io.MouseDown[0] = down;
        EngineState::editorOwnsInput = false;
        imgui.Frame([&] { window->Draw(); });
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    void Click(ImVec2 point)
    {
        Frame(point, false);
        Frame(point, true);
        Frame(point, false);
    }

    // The window drawn in the last frame whose name holds `part` (child windows are named after their
    // parent window, a slash, their own name and an id).
    static ImGuiWindow* Window(const std::string& part)
    {
        for (ImGuiWindow* candidate : GImGui->Windows)
            if (candidate->Active && std::string(candidate->Name).find(part) != std::string::npos)
                return candidate;
        return nullptr;
    }

    // Where the widget labelled `label`, drawn directly in `where`, reports the mouse as hovering it:
    // searched down the vertical line `dx` pixels from the window's left edge (or from its right edge when
    // `dx` is negative).
    std::optional<ImVec2> Locate(ImGuiWindow* where, const std::string& label, float dx = 12.0f)
    {
        if (where == nullptr)
            return std::nullopt;
        return Locate(where, ImHashStr(label.c_str(), 0, where->ID), dx);
    }

    // The same for a widget of a known id.
    std::optional<ImVec2> Locate(ImGuiWindow* where, ImGuiID id, float dx)
    {
        const ImVec2 pos = where->Pos, size = where->Size;
        const float x = dx >= 0.0f ? pos.x + dx : pos.x + size.x + dx;
        for (float y = pos.y + 1.0f; y < pos.y + size.y; y += 2.0f)
        {
            Frame(ImVec2(x, y));
            if (GImGui->HoveredId == id)
                return ImVec2(x, y);
        }
        return std::nullopt;
    }

    // Clicks the widget; fails the test when it cannot be found.
    bool ClickOn(const std::string& windowPart, const std::string& label, float dx = 12.0f)
    {
        const std::optional<ImVec2> point = Locate(Window(windowPart), label, dx);
        if (!point)
        {
            ADD_FAILURE() << "no widget \"" << label << "\" in a window named like \"" << windowPart << "\"";
            return false;
        }
        Click(*point);
        return true;
    }

    // The buttons under the Inspector's regions ("Add", "Clone", "Remove"): the points at which the mouse
    // hovers each in turn, from left to right.
    std::vector<ImVec2> InspectorButtons()
    {
        std::vector<ImVec2> found;
        ImGuiWindow* list = Window("/Level objects");
        if (list == nullptr)
            return found;
        const float y =
            list->Pos.y + list->Size.y + GImGui->Style.ItemSpacing.y + ImGui::GetFrameHeight() * 0.5f;
        ImGuiID last = 0;
        for (float x = list->Pos.x + 1.0f; x < list->Pos.x + 400.0f; x += 3.0f)
        {
            Frame(ImVec2(x, y));
            const ImGuiID hovered = GImGui->HoveredId;
            if (hovered != 0 && hovered != last)
                found.push_back(ImVec2(x + 4.0f, y));
            last = hovered;
        }
        return found;
    }

    void ClickInspectorButton(size_t index)
    {
        const std::vector<ImVec2> buttons = InspectorButtons();
        ASSERT_GT(buttons.size(), index) << "the Inspector's buttons were not found";
        Click(buttons[index]);
    }

    // Clicks item `index` of the open combo box's list (each item's id is made under its number).
    bool ClickComboItem(int index, const std::string& text)
    {
        // A popup is laid out in the frame after it opens.
        Frames(2);
        ImGuiWindow* list = Window("##Combo_");
        if (list == nullptr)
        {
            ADD_FAILURE() << "no combo box is open";
            return false;
        }
        const ImGuiID id = ImHashStr(text.c_str(), 0, ImHashData(&index, sizeof(index), list->ID));
        std::optional<ImVec2> point = Locate(list, id, 12.0f);
        // A long list shows only its first items: scroll it down a step at a time until the item shows.
        for (int step = 0; !point && step < 64 && list->ScrollMax.y > list->Scroll.y; ++step)
        {
            imgui.IO().MouseWheel = -1.0f;
            Frame(ImVec2(list->Pos.x + list->Size.x * 0.5f, list->Pos.y + list->Size.y * 0.5f));
            imgui.IO().MouseWheel = 0.0f;
            Frame();
            point = Locate(list, id, 12.0f);
        }
        if (!point)
        {
            ADD_FAILURE() << "no item " << index << " \"" << text << "\" in the combo box";
            return false;
        }
        Click(*point);
        return true;
    }

    // Characters typed in one frame.
    void Type(const std::string& text)
    {
        for (char c : text)
            imgui.IO().AddInputCharacter(static_cast<unsigned char>(c));
        Frame(imgui.IO().MousePos);
    }

    // A key held for one frame and released in the next.
    void Tap(int key)
    {
        imgui.Press(key);
        Frame(imgui.IO().MousePos);
        imgui.Release(key);
        Frame(imgui.IO().MousePos);
    }

    HeadlessImGui imgui;
    std::unique_ptr<EWEditor> window;
};

} // namespace EditorTest
