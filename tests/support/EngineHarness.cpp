/*
 * Runs a list of engine systems inside a test and feeds them input by calling the window's own
 * callbacks. The constructor brings up the base systems through Add, Frame updates and then draws
 * them in list order, and TearDown shuts them down from the back. The fed values, the focus filter
 * and the silent sound settings are file-level state, because GLFW callbacks and the engine's
 * readers are plain function pointers that carry no harness object. Key, mouse-button and window
 * methods look up the callback installed at that moment, call it, then raise any error
 * GlfwCallbackErrors holds.
 */
#include "tests/support/EngineHarness.h"

#include <stdexcept>

#include <GLFW/glfw3.h>

#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/FrameTiming.h"
#include "engine/FramerateController.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Sound.h"
#include "objects/SceneManager.h"
#include "platform/GlfwCallbackErrors.h"

namespace VLMEngine::Testing
{

namespace
{

// The Sound system's output while a harness added it.
const Studio::OutputSettings silentOutput = []
{
    // Built once at program start. The object's address also serves as a mark: TearDown compares
    // against it to tell the harness's own setting from one a test made.
    Studio::OutputSettings settings;
    settings.output = Studio::OutputChoice::Silent;
    return settings;
}();

// What the fed gamepad and cursor read now (one harness at a time).
Input::JoystickState fedJoystick;
double fedCursorX = 0.0;
double fedCursorY = 0.0;

void ReadFedJoystick(Input::JoystickState& state)
{
    // Copied, not moved, so the same pad state is read again every frame until SetJoystick or
    // DisconnectJoystick changes it.
    state.buttons = fedJoystick.buttons;
    state.axes = fedJoystick.axes;
}

void ReadFedCursor(double& x, double& y)
{
    x = fedCursorX;
    y = fedCursorY;
}

// Graphics' focus callback sits behind this filter, which lets only Focus() through.
GLFWwindowfocusfun graphicsFocus = nullptr;
bool forwardFocus = false;

void FilterFocus(GLFWwindow* window, int focused)
{
    // Real focus events arrive with forwardFocus false and end here. The null check covers the
    // time after TearDown has cleared the saved callback.
    if (forwardFocus && graphicsFocus)
        graphicsFocus(window, focused);
}

void ResetEngineFlags()
{
    // Runs before the systems start and again after they have shut down, so values they write
    // while closing do not reach the next test.
    EngineState::running = true;
    EngineState::paused = false;
    EngineState::minimised = false;
    EngineState::editorOwnsInput = false;
    EngineState::editorUnsavedChanges = false;
    FrameTiming::dt = 0.0f;
    SceneManager::currentScene.clear();
    SceneManager::nextScene.clear();
    SceneManager::sceneChangeRequested = false;
    Graphics::fullscreen = true;
}

// GLFW has no getters for callbacks: setting one returns the one it replaces, which is put back.
template <typename Callback>
Callback Installed(Callback (*set)(GLFWwindow*, Callback), GLFWwindow* window)
{
    // No callback is installed between the two calls, but no events are polled there either, so
    // none is lost.
    Callback callback = set(window, nullptr);
    set(window, callback);
    return callback;
}

} // namespace

// ---- Lifetime --------------------------------------------------------------------------------------------

EngineHarness::EngineHarness()
{
    ResetEngineFlags();
    // Drops an error left from earlier, which the first Raise would otherwise throw in the wrong
    // test.
    GlfwCallbackErrors::Discard();
    fedJoystick = {};
    fedCursorX = fedCursorY = 0.0;
    // Both readers are in place before Input is added, so it does not start on the real devices.
    Input::joystickReader = &ReadFedJoystick;
    Input::cursorReader = &ReadFedCursor;
    try
    {
        Add(std::make_unique<Graphics>());
        // Needs the window that Graphics has just created. The setter returns Graphics' own
        // callback, which FilterFocus keeps for Focus().
        graphicsFocus = glfwSetWindowFocusCallback(Graphics::window, &FilterFocus);
        Add(std::make_unique<Events>());
        framerateController = Add(std::make_unique<FramerateController>());
        Add(std::make_unique<Input>());
    }
    catch (...)
    {
        // A destructor does not run for an object whose constructor throws, so the systems already
        // added are shut down here.
        TearDown();
        throw;
    }
}

EngineHarness::~EngineHarness()
{
    TearDown();
}

void EngineHarness::TearDown()
{
    while (!systems.empty())
    {
        // Last added, first shut down: a system can still rely on the ones before it, such as the
        // window and its GL context, while it closes.
        systems.back()->Shutdown();
        systems.pop_back();
    }
    framerateController = nullptr;
    graphicsFocus = nullptr;
    // Cleared only when it is the harness's own, so settings a test installed itself stay in
    // place.
    if (Sound::outputSettings == &silentOutput)
        Sound::outputSettings = nullptr;
    Input::joystickReader = &Input::ReadGlfwJoystick;
    Input::cursorReader = &Input::ReadGlfwCursor;
    GlfwCallbackErrors::Discard();
    ResetEngineFlags();
}

ISystem* EngineHarness::Add(std::unique_ptr<ISystem> system)
{
    // Taken before the move below empties `system`.
    ISystem* added = system.get();
    systems.push_back(std::move(system)); // shut down by the destructor even when its Init throws
    added->Init();
    return added;
}

ISystem* EngineHarness::AddSilentSound()
{
    // Set first, because Add runs Init at once.
    Sound::outputSettings = &silentOutput;
    return Add(std::make_unique<Sound>());
}

GLFWwindow* EngineHarness::Window() const
{
    return Graphics::window;
}

// ---- Frames ----------------------------------------------------------------------------------------------

void EngineHarness::Frame(const float* dt)
{
    // Set before the pass for the systems that come ahead of the framerate controller, which would
    // otherwise see the previous frame's time.
    if (dt)
        FrameTiming::dt = *dt;
    for (const auto& system : systems)
    {
        // GetDt() is asked again for each system, so a pause set by one system already reaches the
        // next in the same frame. The controller overwrites dt with the time it measured, and the
        // lines below put the given one back. With StepFrame(0.25f), Graphics and Events get 0.25
        // before the controller runs and Input gets 0.25 after it.
        system->Update(FramerateController::GetDt());
        if (dt && system.get() == framerateController)
            FrameTiming::dt = *dt;
    }
    // Drawing starts only when every system has updated, so no system draws a half-updated frame.
    for (const auto& system : systems)
        system->Draw();
}

void EngineHarness::StepFrame(float dt)
{
    Frame(&dt);
}

void EngineHarness::StepFrames(int count, float dt)
{
    for (int i = 0; i < count; ++i)
        Frame(&dt);
}

void EngineHarness::RunFrame()
{
    Frame(nullptr);
}

bool EngineHarness::StepFramesUntil(const std::function<bool()>& done, float dt, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i)
    {
        // Asked before each frame, so a condition that already holds runs none.
        if (done())
            return true;
        Frame(&dt);
    }
    // Asked once more for the effect of the last frame. With maxFrames 0 this is the only
    // question.
    return done();
}

bool EngineHarness::PumpEventsUntil(const std::function<bool()>& done, double timeoutSeconds)
{
    const double end = glfwGetTime() + timeoutSeconds;
    while (!done())
    {
        const double left = end - glfwGetTime();
        if (left <= 0.0)
            return false;
        // Waits at most 50 ms at a time, so a condition that changes without an event is still
        // noticed. With 0.02 s left it waits 0.02 and does not overrun.
        glfwWaitEventsTimeout(left < 0.05 ? left : 0.05);
        // Raised here, outside GLFW, because an exception must not travel through its C code.
        GlfwCallbackErrors::Raise();
    }
    return true;
}

// ---- Keyboard and mouse
// ------------------------------------------------------------------------------------

void EngineHarness::Key(int key, int action, int mods)
{
    // The setter's type decides which callback type Installed returns. With none installed the key
    // is dropped silently.
    if (GLFWkeyfun callback = Installed(&glfwSetKeyCallback, Window()))
        callback(Window(), key, glfwGetKeyScancode(key), action, mods);
    GlfwCallbackErrors::Raise();
}

void EngineHarness::TapKey(int key, int mods)
{
    // No frame runs between the two calls, so the next Update comes after both.
    Key(key, GLFW_PRESS, mods);
    Key(key, GLFW_RELEASE, mods);
}

void EngineHarness::MouseButton(int button, int action, int mods)
{
    if (GLFWmousebuttonfun callback = Installed(&glfwSetMouseButtonCallback, Window()))
        callback(Window(), button, action, mods);
    GlfwCallbackErrors::Raise();
}

void EngineHarness::SetCursor(double x, double y)
{
    fedCursorX = x;
    fedCursorY = y;
    // Takes the cursor back after UseRealCursor. No cursor callback is called: the position is
    // seen when the reader is next asked.
    Input::cursorReader = &ReadFedCursor;
}

void EngineHarness::UseRealCursor()
{
    Input::cursorReader = &Input::ReadGlfwCursor;
}

// ---- Gamepad 0 -------------------------------------------------------------------------------------------

void EngineHarness::SetJoystick(std::vector<unsigned char> buttons, std::vector<float> axes)
{
    // Replaces the whole state, so leaving out the axes clears those set before.
    fedJoystick.buttons = std::move(buttons);
    fedJoystick.axes = std::move(axes);
}

void EngineHarness::DisconnectJoystick()
{
    fedJoystick = {};
}

// ---- The window
// --------------------------------------------------------------------------------------------

void EngineHarness::Focus(bool focused)
{
    if (GLFWwindowfocusfun callback = Installed(&glfwSetWindowFocusCallback, Window()))
    {
        // Open only around this one call, so a real focus event polled later is still dropped.
        forwardFocus = true;
        callback(Window(), focused ? GLFW_TRUE : GLFW_FALSE);
        forwardFocus = false;
    }
    GlfwCallbackErrors::Raise();
}

void EngineHarness::Iconify(bool iconified)
{
    if (GLFWwindowiconifyfun callback = Installed(&glfwSetWindowIconifyCallback, Window()))
        callback(Window(), iconified ? GLFW_TRUE : GLFW_FALSE);
    GlfwCallbackErrors::Raise();
}

void EngineHarness::Close()
{
    // The flag goes first, as GLFW does it for a real close request, so the callback can read or
    // clear it. Setting the flag does not call the callback by itself.
    glfwSetWindowShouldClose(Window(), GLFW_TRUE);
    if (GLFWwindowclosefun callback = Installed(&glfwSetWindowCloseCallback, Window()))
        callback(Window());
    GlfwCallbackErrors::Raise();
}

void EngineHarness::Resize(int framebufferWidth, int framebufferHeight)
{
    // Only the callback hears of the new size; the real window keeps its own.
    if (GLFWframebuffersizefun callback = Installed(&glfwSetFramebufferSizeCallback, Window()))
        callback(Window(), framebufferWidth, framebufferHeight);
    GlfwCallbackErrors::Raise();
}

void EngineHarness::DropFiles(const std::vector<std::string>& paths)
{
    // These pointers borrow from `paths` and last only for the call, as with a real drop.
    std::vector<const char*> texts;
    for (const std::string& path : paths)
        texts.push_back(path.c_str());
    if (GLFWdropfun callback = Installed(&glfwSetDropCallback, Window()))
        callback(Window(), static_cast<int>(texts.size()), texts.data());
    GlfwCallbackErrors::Raise();
}

} // namespace VLMEngine::Testing

// ---- Keeping libraries loaded
// ------------------------------------------------------------------------------ Closing the X display
// unloads the OpenGL driver, and LeakSanitizer then cannot name the driver's own leftovers (they show as
// "<unknown module>") nor match them against tests/lsan.supp. In a test process nothing needs a library
// unloaded, so dlclose keeps every library loaded.
extern "C" int dlclose(void*)
{
    // Zero is dlclose's success value, so callers carry on as if the library had been released.
    return 0;
}
