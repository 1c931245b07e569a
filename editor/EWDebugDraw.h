#pragma once

#include <imgui.h>

#include "editor/EditorWindow.h"

namespace VLMEngine
{

// The full-screen overlay the debug drawing goes into: no decoration, no inputs, never brought to the
// front. Its contents land with the debug overlays; until then it draws nothing.
class EWDebugDraw : public EditorWindow
{
public:
    EWDebugDraw() : EditorWindow("Debug Draw") {}

    void Init() override;
    void Draw() override {}

    ImVec2 size; // the framebuffer size at Init; later resizes do not change it
    ImGuiWindowFlags windowFlags = 0;
};

} // namespace VLMEngine
