#include "engine/Graphics.h"

#include <stdexcept>
#include <vector>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/FramerateController.h"
#include "engine/GlfwError.h"
#include "engine/InputKey.h"
#include "engine/Settings.h"
#include "engine/Sound.h"
#include "engine/Trace.h"
#include "objects/SceneManager.h"
#include "platform/GlfwCallbackErrors.h"
#include "render/CoordinateSpaces.h"
#include "render/GlErrors.h"

namespace VLMEngine
{

namespace
{

constexpr float kFullscreenCooldown = 1.0f; // seconds of unpaused play between two toggles

// Start-up failed: nothing of GLFW may be left behind (a test may open the window again), then the
// error goes on to end the program.
[[noreturn]] void FailStartup(const std::string& message)
{
    glfwTerminate();
    Graphics::window = nullptr;
    Graphics::monitor = nullptr;
    Graphics::videoMode = nullptr;
    GlfwCallbackErrors::Discard();
    throw std::runtime_error(message);
}

// After each GLFW call of start-up: an error GLFW reported through the callback ends start-up here.
void RaiseStartupError()
{
    if (!GlfwCallbackErrors::Pending())
        return;
    glfwTerminate();
    Graphics::window = nullptr;
    Graphics::monitor = nullptr;
    Graphics::videoMode = nullptr;
    GlfwCallbackErrors::Raise();
}

// Full-screen toggle shared by the "Fullscreen" event and F11.
void ToggleWithCooldown()
{
    Graphics::SetFullscreen(!Graphics::fullscreen);
    WriteSettings();
    Graphics::fullscreenCooldown = kFullscreenCooldown;
}

bool IsMenuScene(const std::string& scene)
{
    return scene == "MainMenu" || scene == "WinMenu" || scene == "Logos_Scene" || scene == "Credits";
}

// A full-screen window that loses focus gets out of the way, as players expect. X without a window
// manager cannot minimise a full-screen window and GLFW reports that as an error; the window then
// simply stays, and that error must not end the game.
void MinimiseWhenFullscreen()
{
    if (!Graphics::window || !glfwGetWindowMonitor(Graphics::window))
        return;
    const bool errorBefore = GlfwCallbackErrors::Pending(); // that one is kept
    glfwIconifyWindow(Graphics::window);
    if (!errorBefore)
        GlfwCallbackErrors::Discard();
}

} // namespace

// ---- Lifetime ----------------------------------------------------------------------------------------

void Graphics::Init()
{
    windowName = "Wendlow Window";
    fullscreenCooldown = 0.0f;
    GlfwCallbackErrors::Discard(); // a new window starts with nothing pending

    if (glfwInit() != GLFW_TRUE)
    {
        // GLFW keeps the reason of its last failure (no display, say); the player needs it.
        const char* description = nullptr;
        glfwGetError(&description);
        FailStartup(std::string("GLFW Failed to Initialize") +
                    (description != nullptr && *description != '\0' ? std::string(": ") + description : ""));
    }

    monitor = glfwGetPrimaryMonitor();
    if (!monitor)
        FailStartup("GLFW found no primary monitor");
    videoMode = glfwGetVideoMode(monitor);
    if (!videoMode)
        FailStartup("GLFW could not read the video mode of the primary monitor");
    width = videoMode->width;
    height = videoMode->height;
    aspect = static_cast<float>(width) / static_cast<float>(height);

    glfwSetErrorCallback(&Graphics::OnGlfwError);

    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 5);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_RED_BITS, videoMode->redBits);
    glfwWindowHint(GLFW_GREEN_BITS, videoMode->greenBits);
    glfwWindowHint(GLFW_BLUE_BITS, videoMode->blueBits);
    glfwWindowHint(GLFW_ALPHA_BITS, videoMode->blueBits);
    glfwWindowHint(GLFW_REFRESH_RATE, videoMode->refreshRate);
    glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_MAXIMIZED, GLFW_TRUE);
    glfwWindowHint(GLFW_DECORATED, GLFW_TRUE);
    // The focus handler minimises a full-screen window itself, where the window system can (see there).
    glfwWindowHint(GLFW_AUTO_ICONIFY, GLFW_FALSE);

    window = glfwCreateWindow(videoMode->width, videoMode->height, windowName.c_str(), monitor, nullptr);
    // GLFW usually says why through the error callback; that reason is the one to raise.
    RaiseStartupError();
    if (!window)
        FailStartup("GLFW unable to create OpenGL context, Die\n");

    glfwMakeContextCurrent(window);
    glfwSetFramebufferSizeCallback(window, &Graphics::OnFramebufferSize);
    glfwSetDropCallback(window, &Graphics::OnFileDrop);
    glfwSetWindowCloseCallback(window, &Graphics::OnWindowClose);
    glfwSetWindowIconifyCallback(window, &Graphics::OnWindowIconify);
    glfwSetWindowAttrib(window, GLFW_DECORATED, GLFW_TRUE);
    RaiseStartupError();

    glewExperimental = GL_TRUE;
    const GLenum glewResult = glewInit();
    if (glewResult != GLEW_OK)
    {
        FailStartup(std::string("Unable to initialize GLEW - error: ") +
                    reinterpret_cast<const char*>(glewGetErrorString(glewResult)) + " aborting program\n");
    }

    // Any context of 4.5 or newer will do: what the game uses is core in 4.5.
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major < 4 || (major == 4 && minor < 5))
        FailStartup("Driver doesn't support OpenGL 4.5 - abort program\n");

    // Fixed state. Wide and smooth lines are not core-profile features everywhere; whatever the driver
    // refuses is drained so that later checks see only their own errors.
    ClearGlErrors();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ClearGlErrors();
    glPointSize(1.0f);
    glLineWidth(20.0f);
    ClearGlErrors();
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    ClearGlErrors();

    UpdateWindowMatrices();
    UpdateGuiMatrices();

    // Windowed first, so that the size a maximised window gets is known for leaving full screen later.
    glfwSetWindowMonitor(window, nullptr, 0, 0, videoMode->width, videoMode->height, GLFW_DONT_CARE);
    glfwSetWindowAttrib(window, GLFW_DECORATED, GLFW_TRUE);
    glfwMaximizeWindow(window);
    glfwGetWindowSize(window, &windowedSize[0], &windowedSize[1]);
    RaiseStartupError();

    fullscreenSize = {videoMode->width, videoMode->height};
    if (fullscreen)
    {
        glfwSetWindowMonitor(window, monitor, 0, 0, fullscreenSize[0], fullscreenSize[1], GLFW_DONT_CARE);
        glfwGetWindowSize(window, &fullscreenSize[0], &fullscreenSize[1]);
        RaiseStartupError();
    }

    Events::Subscribe("Fullscreen", &Graphics::ToggleFullscreen);
    Events::Subscribe("Input: Key pressed", &Graphics::OnKeyPressed);

    glfwSetWindowFocusCallback(window, &Graphics::OnWindowFocus);
}

void Graphics::Update(float dt)
{
    glfwPollEvents();
    GlfwCallbackErrors::Raise();

    glfwSetWindowTitle(window, "Ossivane");
    glfwSwapBuffers(window);
    GlfwCallbackErrors::Raise();

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // dt is 0 while paused, so the cooldown only runs down in play.
    if (fullscreenCooldown != 0.0f)
    {
        fullscreenCooldown -= dt;
        if (!(fullscreenCooldown > 0.0f))
            fullscreenCooldown = 0.0f;
    }
}

void Graphics::Shutdown()
{
    // Destroys the window and its context too.
    glfwTerminate();
    window = nullptr;
    monitor = nullptr;
    videoMode = nullptr;
}

// ---- Window state --------------------------------------------------------------------------------------

bool Graphics::WindowShouldClose()
{
    return window && glfwWindowShouldClose(window);
}

void Graphics::SetFullscreen(bool on)
{
    if (fullscreen == on)
        return;
    fullscreen = on;
    if (!window)
        return;
    if (on)
    {
        glfwSetWindowMonitor(window, monitor, 0, 0, fullscreenSize[0], fullscreenSize[1], GLFW_DONT_CARE);
    }
    else
    {
        glfwSetWindowMonitor(window, nullptr, 0, 0, windowedSize[0], windowedSize[1], GLFW_DONT_CARE);
        glfwSetWindowAttrib(window, GLFW_DECORATED, GLFW_TRUE);
        glfwMaximizeWindow(window);
    }
    // Inside a key handler this throws into the callback's guard, which keeps it for after the poll.
    GlfwCallbackErrors::Raise();
}

std::array<float, 4> Graphics::GetClearColor()
{
    if (!window)
        return {0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 4> color{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, color.data());
    return color;
}

// ---- Event handlers --------------------------------------------------------------------------------------

void Graphics::ToggleFullscreen(const EventData&)
{
    if (fullscreenCooldown == 0.0f)
        ToggleWithCooldown();
}

void Graphics::OnKeyPressed(const EventData& eventData)
{
    const InputKey* keyPayload = eventData.Get<InputKey>();
    if (keyPayload == nullptr)
        return;
    const InputKey& key = *keyPayload;
    if (fullscreenCooldown == 0.0f && key.key == GLFW_KEY_F11 && key.device == InputKey::Keyboard &&
        key.mods == 0)
    {
        ToggleWithCooldown();
    }
}

// ---- Window-system callbacks
// -------------------------------------------------------------------------------

void Graphics::OnFramebufferSize(GLFWwindow*, int w, int h)
{
    GlfwCallbackErrors::Guard(
        [&]
        {
            glViewport(0, 0, w, h);
            // A minimised window reports 0 x 0; the aspect must stay finite.
            height = h > 0 ? h : 1;
            width = w != 0 ? w : 1;
            aspect = static_cast<float>(width) / static_cast<float>(height);
            UpdateWindowMatrices();
        });
}

void Graphics::OnFileDrop(GLFWwindow*, int count, const char** paths)
{
    GlfwCallbackErrors::Guard(
        [&]
        {
            std::vector<std::string> dropped(paths, paths + count);
            Events::TriggerEvent("Input File was given", dropped);
        });
}

void Graphics::OnWindowClose(GLFWwindow* closing)
{
    GlfwCallbackErrors::Guard(
        [closing]
        {
            if (EngineState::editorUnsavedChanges)
            {
                // The editor asks first; its answer quits through the scene manager or keeps the game.
                if (closing != nullptr)
                    glfwSetWindowShouldClose(closing, GLFW_FALSE);
                const std::string quit = "Quit";
                Events::TriggerEvent("Editor Has Unsaved Changes", quit);
                return;
            }
            EngineState::running = false;
        });
}

void Graphics::OnWindowIconify(GLFWwindow*, int iconified)
{
    GlfwCallbackErrors::Guard([&] { EngineState::minimised = iconified != 0; });
}

void Graphics::OnWindowFocus(GLFWwindow*, int focused)
{
    GlfwCallbackErrors::Guard(
        [&]
        {
            // The master bus is the one whose key is empty.
            if (!Sound::SetBusMute("", focused == 0))
                Trace::Message("bus %s Not Found!", "");

            if (focused)
            {
                // Menus never stay paused behind the player's back; a paused level waits for "Resume".
                if (IsMenuScene(SceneManager::currentScene))
                    FramerateController::SetPaused(false);
            }
            else
            {
                if (!EngineState::paused)
                    Events::DispatchEvent(Events::FoldName("PauseTrigger"), EventData{});
                FramerateController::SetPaused(true);
                MinimiseWhenFullscreen();
            }
        });
}

void Graphics::OnGlfwError(int code, const char* description)
{
    // A clipboard that holds no text (empty, or only a picture) is reported with this code when the
    // editor's text fields read it for a paste; that is "nothing to paste", and GLFW answers no text.
    if (code == GLFW_FORMAT_UNAVAILABLE)
        return;
    GlfwCallbackErrors::Record(std::make_exception_ptr(GlfwError(code, description ? description : "")));
}

} // namespace VLMEngine
