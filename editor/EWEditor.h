#pragma once

#include <imgui.h>

#include "editor/EditorWindow.h"

namespace VLMEngine
{

// The "Editor" window with its menu bar and tabs. The tabs land with the editor window's own work; until
// then it draws nothing.
class EWEditor : public EditorWindow
{
public:
    EWEditor() : EditorWindow("Editor") {}

    void Init() override;
    void Draw() override {}

    ImVec2 size;
    ImGuiWindowFlags windowFlags = 0;
};

} // namespace VLMEngine
