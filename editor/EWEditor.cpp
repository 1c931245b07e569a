#include "editor/EWEditor.h"

namespace VLMEngine
{

void EWEditor::Init()
{
    size = ImVec2(500.0f, 600.0f);
    windowFlags |= ImGuiWindowFlags_MenuBar;
    open = false;
}

} // namespace VLMEngine
