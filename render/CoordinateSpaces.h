#pragma once

#include <glm/mat4x4.hpp>

namespace VLMEngine
{

// The global matrices between world, screen (window pixels, y up), GUI (-0.5..0.5 over the window)
// and normalised device coordinates. Recomputed when the camera moves, the window changes size, or
// the GUI mapping is needed anew.
inline glm::mat4 WorldToScreenMatrix{1.0f};
inline glm::mat4 ScreenToWorldMatrix{1.0f};
inline glm::mat4 GuiToScreenMatrix{1.0f};
inline glm::mat4 ScreenToGuiMatrix{1.0f};
inline glm::mat4 ScreenToNdcMatrix{1.0f};
inline glm::mat4 GuiToWorldMatrix{1.0f};
inline glm::mat4 WorldToGuiMatrix{1.0f};
inline glm::mat4 GuiToNdcMatrix{1.0f};
inline glm::mat4 WorldToNdcMatrix{1.0f};

void UpdateCameraMatrices();
void UpdateGuiMatrices();
void UpdateWindowMatrices();

} // namespace VLMEngine
