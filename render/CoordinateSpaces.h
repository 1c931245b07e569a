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

// Each fills one base matrix from the current window size (`Graphics::width`, `Graphics::height`),
// `CameraSystem::aspect` and the current camera's view.
void ComputeWorldToScreen();
void ComputeGuiToScreen();
void ComputeScreenToNdc();

// After a camera change: the world-to-screen matrix, its inverse and the three products that use it.
void UpdateCameraMatrices();
// The GUI-to-screen matrix, its inverse and the products that use it.
void UpdateGuiMatrices();
// After a window-size change: the three base matrices and their inverses; the products follow at the
// next UpdateCameraMatrices (and UpdateGuiMatrices at start-up).
void UpdateWindowMatrices();

} // namespace VLMEngine
