#pragma once

#include <array>
#include <string>

#include "engine/EventData.h"
#include "engine/ISystem.h"

struct GLFWwindow;
struct GLFWmonitor;
struct GLFWvidmode;

namespace VLMEngine
{

// The engine system for the game's one window and its OpenGL 4.5 core context. Init opens the window
// (full screen on the primary monitor), sets the fixed OpenGL state and installs the window callbacks;
// every Update polls the window system (so every input and window callback, and every handler they
// trigger, runs inside it), shows the previous frame's picture and clears the next one.
//
// The window state below is read by many systems. It is valid from Init to Shutdown; `window`,
// `monitor` and `videoMode` are null outside that span.
class Graphics : public ISystem
{
public:
    Graphics() : ISystem("Graphics") {}

    void Init() override;
    void Update(float dt) override;
    void Shutdown() override;

    // True once the window system has been asked to close the window; false while there is no window.
    static bool WindowShouldClose();
    // Full screen on the primary monitor at its video mode (true), or windowed and maximised (false).
    // Before the window exists only the flag changes, and Init opens the window accordingly.
    static void SetFullscreen(bool fullscreen);
    // The context's current clear colour (red, green, blue, alpha); opaque black while there is no window.
    static std::array<float, 4> GetClearColor();

    // ---- Event handlers ------------------------------------------------------------------------------
    // "Fullscreen" (payload not read) and F11 on "Input: Key pressed" toggle full screen, at most once
    // per second of unpaused play; each toggle is saved in the settings file.
    static void ToggleFullscreen(const EventData& eventData);
    static void OnKeyPressed(const EventData& eventData);

    // ---- Window-system callbacks (called by GLFW from C code; they never throw) ------------------------
    static void OnFramebufferSize(GLFWwindow* window, int width, int height);
    static void OnFileDrop(GLFWwindow* window, int count, const char** paths);
    static void OnWindowClose(GLFWwindow* window);
    static void OnWindowIconify(GLFWwindow* window, int iconified);
    static void OnWindowFocus(GLFWwindow* window, int focused);
    static void OnGlfwError(int code, const char* description);

    // ---- Window state ----------------------------------------------------------------------------------
    inline static GLFWwindow* window = nullptr;
    inline static GLFWmonitor* monitor = nullptr;         // the primary monitor
    inline static const GLFWvidmode* videoMode = nullptr; // its video mode when the window opened
    inline static int width = 0;                          // framebuffer size in pixels, at least 1 once
    inline static int height = 0;                         //   a size callback has run
    inline static float aspect = 1.0f;                    // width / height
    inline static bool fullscreen = true;                 // saved in the settings file
    inline static std::array<int, 2> windowedSize{};      // window size used when leaving full screen
    inline static std::array<int, 2> fullscreenSize{};    // window size used when entering full screen
    inline static float fullscreenCooldown = 0.0f;        // seconds before the next toggle is accepted
    inline static std::string windowName;                 // the title the window is created with
};

} // namespace VLMEngine
