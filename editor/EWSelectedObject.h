#pragma once

#include <imgui.h>

#include "editor/EditorWindow.h"

namespace VLMEngine
{

// The transparent full-screen overlay that marks the selected object. Its contents land with the debug
// overlays; until then it draws nothing.
class EWSelectedObject : public EditorWindow
{
public:
    EWSelectedObject() : EditorWindow("SelectedObject") {}

    void Init() override;
    void Draw() override {}

    ImVec2 size; // the framebuffer size at Init; later resizes do not change it
    ImGuiWindowFlags windowFlags = 0;
};

} // namespace VLMEngine
