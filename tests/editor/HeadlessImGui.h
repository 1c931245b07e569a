#pragma once

#include <functional>

#include <imgui.h>
#include <imgui_internal.h>

// A Dear ImGui context without a back end: a built font atlas, a display size and a fixed frame time.
// Tests feed the mouse, keys and characters through its IO and run frames; nothing is rendered and no
// settings file is read or written.
class HeadlessImGui
{
public:
    static constexpr float DisplayWidth = 1280.0f;
    static constexpr float DisplayHeight = 720.0f;

    HeadlessImGui() : previous(ImGui::GetCurrentContext()), context(ImGui::CreateContext())
    {
        ImGui::SetCurrentContext(context);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(DisplayWidth, DisplayHeight);
        io.DeltaTime = 1.0f / 60.0f;
        // Clicks follow each other quickly here; none may count as a double click (which would turn a
        // drag widget into a text box).
        io.MouseDoubleClickTime = 0.0f;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        // The keys a text field needs, mapped to their own slots.
        for (int key : {ImGuiKey_Backspace, ImGuiKey_Enter, ImGuiKey_End, ImGuiKey_Home, ImGuiKey_Delete})
            io.KeyMap[key] = key;
    }

    ~HeadlessImGui()
    {
        ImGui::DestroyContext(context);
        ImGui::SetCurrentContext(previous);
    }

    HeadlessImGui(const HeadlessImGui&) = delete;
    HeadlessImGui& operator=(const HeadlessImGui&) = delete;

    ImGuiIO& IO() { return ImGui::GetIO(); }

    // One frame with only what `body` draws.
    void Frame(const std::function<void()>& body)
    {
        ImGui::NewFrame();
        body();
        ImGui::Render();
    }

    // One frame that draws `body` inside a plain window at the top-left corner, which the first click
    // inside it focuses.
    void FrameInWindow(const std::function<void()>& body)
    {
        Frame([&] { InWindow(body); });
    }

    // Inside a frame: draws `body` in that window.
    static void InWindow(const std::function<void()>& body)
    {
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(600.0f, 400.0f), ImGuiCond_Always);
        ImGui::Begin("Test window");
        body();
        ImGui::End();
    }

    // The window of that name when it was drawn in the last frame, else null.
    static ImGuiWindow* DrawnWindow(const char* name)
    {
        ImGuiWindow* window = ImGui::FindWindowByName(name);
        return window && window->Active ? window : nullptr;
    }

    // Clicks the widget of id `id` in `window`, found by moving the mouse over the window (a frame drawn by
    // `frame` at each point, with the left button up or down) until the widget reports the hover. False when
    // no point of the window hovers it, or when the window is null.
    static bool ClickWidget(ImGuiWindow* window, ImGuiID id, const std::function<void(ImVec2, bool)>& frame)
    {
        if (window == nullptr)
            return false;
        for (float y = window->Pos.y + 1.0f; y < window->Pos.y + window->Size.y; y += 3.0f)
            for (float x = window->Pos.x + 1.0f; x < window->Pos.x + window->Size.x; x += 5.0f)
            {
                frame(ImVec2(x, y), false);
                if (GImGui->HoveredId == id)
                {
                    frame(ImVec2(x, y), true);
                    frame(ImVec2(x, y), false);
                    return true;
                }
            }
        return false;
    }

    // Whether all that the window drew in its last frame shows: nothing reaches below its bottom edge.
    static bool ShowsAll(const ImGuiWindow* window)
    {
        return window != nullptr && window->ScrollMax.y == 0.0f;
    }

    void Press(int key) { IO().KeysDown[key] = true; }
    void Release(int key) { IO().KeysDown[key] = false; }

private:
    ImGuiContext* previous;
    ImGuiContext* context;
};
