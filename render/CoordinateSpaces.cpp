#include "render/CoordinateSpaces.h"

#include <cmath>

#include <glm/matrix.hpp>

#include "engine/Graphics.h"
#include "render/CameraSystem.h"

namespace VLMEngine
{

// -----------------------------------------------------------------------------------------------
// Base matrices, each filled from the current window size and camera
// -----------------------------------------------------------------------------------------------

void ComputeWorldToScreen()
{
    const float w = static_cast<float>(Graphics::width);
    const float h = static_cast<float>(Graphics::height);
    const CameraSystem::View view = CameraSystem::GetCurrentView();
    // The visible world rectangle has the camera's height and the start-up aspect, so a window whose
    // shape changes stretches the view rather than showing more of the world.
    const float sx = w / (view.height * CameraSystem::aspect);
    const float sy = h / view.height;
    const float c = std::cos(view.tilt);
    const float s = std::sin(view.tilt);

    glm::mat4& m = WorldToScreenMatrix;
    m = glm::mat4(0.0f);
    m[0] = glm::vec4(sx * c, sy * s, 0.0f, 0.0f);
    m[1] = glm::vec4(-sx * s, sy * c, 0.0f, 0.0f);
    m[2] = glm::vec4(0.0f, 0.0f, 0.01f, 0.0f);
    // The tilt turns the world about its origin; the translation uses the unrotated camera position.
    m[3] = glm::vec4(w / 2.0f - sx * view.position.x, h / 2.0f - sy * view.position.y, 0.0f, 1.0f);
}

void ComputeGuiToScreen()
{
    const float w = static_cast<float>(Graphics::width);
    const float h = static_cast<float>(Graphics::height);
    glm::mat4& m = GuiToScreenMatrix;
    m = glm::mat4(0.0f);
    m[0] = glm::vec4(w, 0.0f, 0.0f, 0.0f);
    m[1] = glm::vec4(0.0f, h, 0.0f, 0.0f);
    m[2] = glm::vec4(0.0f, 0.0f, 1e-11f, 0.0f);
    m[3] = glm::vec4(w / 2.0f, h / 2.0f, 1.0f, 1.0f);
}

void ComputeScreenToNdc()
{
    const float w = static_cast<float>(Graphics::width);
    const float h = static_cast<float>(Graphics::height);
    glm::mat4& m = ScreenToNdcMatrix;
    m = glm::mat4(0.0f);
    m[0] = glm::vec4(2.0f / w, 0.0f, 0.0f, 0.0f);
    m[1] = glm::vec4(0.0f, 2.0f / h, 0.0f, 0.0f);
    m[2] = glm::vec4(0.0f, 0.0f, 0.01f, 0.0f);
    m[3] = glm::vec4(-1.0f, -1.0f, 0.0f, 1.0f);
}

// -----------------------------------------------------------------------------------------------
// Rebuilds after a change
// -----------------------------------------------------------------------------------------------

void UpdateCameraMatrices()
{
    ComputeWorldToScreen();
    ScreenToWorldMatrix = glm::inverse(WorldToScreenMatrix);
    WorldToGuiMatrix = ScreenToGuiMatrix * WorldToScreenMatrix;
    GuiToWorldMatrix = ScreenToWorldMatrix * GuiToScreenMatrix;
    WorldToNdcMatrix = ScreenToNdcMatrix * WorldToScreenMatrix;
}

void UpdateGuiMatrices()
{
    ComputeGuiToScreen();
    ScreenToGuiMatrix = glm::inverse(GuiToScreenMatrix);
    GuiToWorldMatrix = ScreenToWorldMatrix * GuiToScreenMatrix;
    WorldToGuiMatrix = ScreenToGuiMatrix * WorldToScreenMatrix;
    GuiToNdcMatrix = ScreenToNdcMatrix * GuiToScreenMatrix;
}

void UpdateWindowMatrices()
{
    // The products wait for the next camera update (and the GUI update at start-up), which follows
    // within the same frame.
    ComputeScreenToNdc();
    ComputeWorldToScreen();
    ScreenToWorldMatrix = glm::inverse(WorldToScreenMatrix);
    ComputeGuiToScreen();
    ScreenToGuiMatrix = glm::inverse(GuiToScreenMatrix);
}

} // namespace VLMEngine
