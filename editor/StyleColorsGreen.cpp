#include "editor/StyleColorsGreen.h"

#include <utility>

#include <imgui.h>

namespace VLMEngine
{

void StyleColorsGreen(ImGuiStyle* style)
{
    ImGuiStyle& target = style ? *style : ImGui::GetStyle();
    // The dark scheme blends some colours (the tabs) from others; exchanging two components commutes with
    // blending, so exchanging every finished colour gives the same result as deriving from exchanged ones.
    ImGuiStyle dark;
    ImGui::StyleColorsDark(&dark);
    for (int i = 0; i < ImGuiCol_COUNT; ++i)
    {
        ImVec4 colour = dark.Colors[i];
        std::swap(colour.y, colour.z);
        target.Colors[i] = colour;
    }
}

} // namespace VLMEngine
