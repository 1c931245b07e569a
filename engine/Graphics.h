#pragma once

#include <array>

#include "engine/ISystem.h"

struct GLFWwindow;

namespace VLMEngine
{

// The engine system for the window and the OpenGL context. Stands with its display name until its own work
// lands.
class Graphics : public ISystem
{
public:
    Graphics() : ISystem("Graphics") {}

    void Update(float dt) override;

    // True once the window system has been asked to close the window.
    static bool WindowShouldClose();
    // Switches between full screen on the primary monitor and windowed, maximised.
    static void SetFullscreen(bool fullscreen);
    // The current OpenGL clear colour (red, green, blue, alpha).
    static std::array<float, 4> GetClearColor();

    inline static GLFWwindow* window = nullptr; // null until Init opened it
    inline static int width = 0;                // framebuffer size in pixels
    inline static int height = 0;
    inline static float aspect = 1.0f; // width / height
    inline static bool fullscreen = false;
};

} // namespace VLMEngine
