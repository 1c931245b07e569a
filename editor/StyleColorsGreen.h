#pragma once

struct ImGuiStyle;

namespace VLMEngine
{

// Writes the editor's green colour scheme into `style` (the current Dear ImGui style when null): every
// colour of Dear ImGui's dark scheme with its green and blue components exchanged. The member views mark
// values still inherited from an archetype with it. Only colours are written; sizes and spacing stay.
void StyleColorsGreen(ImGuiStyle* style = nullptr);

} // namespace VLMEngine
