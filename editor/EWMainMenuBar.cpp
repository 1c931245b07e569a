#include "editor/EWMainMenuBar.h"

#include <imgui.h>

namespace VLMEngine
{

void EWMainMenuBar::Draw()
{
    if (ImGui::BeginMainMenuBar())
        ImGui::EndMainMenuBar();
}

} // namespace VLMEngine
