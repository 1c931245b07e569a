#pragma once

// EngineHarness: the engine's real window, events, frame timing and input for one test, without the rest
// of the game. Later suites (rendering, editor) build on it.
//
// What it brings up, in the engine's order: Graphics (the real window and its OpenGL 4.5 core context,
// full screen on the primary monitor of $DISPLAY; the test command provides a private Xvfb), Events,
// FramerateController and Input. A suite adds the systems it needs with Add: each gets its Init at once,
// its Update and Draw after the systems before it every frame, and its Shutdown first. The destructor
// shuts all of them down in reverse order and puts the engine's flags back (EngineState, FrameTiming::dt,
// the scene names, Graphics::fullscreen, Input's device readers), so the next test starts as the game
// does. One harness at a time per process. AddSilentSound adds the real Sound system on the game's own
// banks without opening a sound device, for tests of the master-bus mute and the "GameStatus" parameter.
//
// Frames
//   StepFrame(dt)   one frame, the Update pass then the Draw pass, in which every system sees `dt` as the
//                   raw frame time (so GetDt() is dt, or 0 while paused). FramerateController still keeps
//                   its 16 ms cap; only the time it measured is replaced.
//   RunFrame()      one frame with the measured frame time.
//   StepFramesUntil(done)   frames until `done` holds (for what the X server delivers asynchronously).
//   PumpEventsUntil(done)   the window system's events only, no frame, until `done` holds.
//
// Feeding the game, as the window system would but without depending on it (tests run side by side on
// one display, and the pointer and the focus are shared by all of them):
//   Key, TapKey, MouseButton   call the key or mouse-button callback installed on the window now (Input's,
//                              or the editor's back end that calls Input's first);
//   Focus, Iconify, Close, Resize, DropFiles   the same for the window callbacks;
//   SetJoystick, DisconnectJoystick   gamepad 0 as Input::Update reads it (none connected by default);
//   SetCursor   holds the cursor at a window position, from the top-left corner (0, 0 by default);
//               UseRealCursor reads the X pointer again.
// Real focus changes are dropped: every window a neighbouring test opens takes the focus, and the game
// would pause. Focus() is the only way focus reaches the game here.
// An error raised inside a callback is thrown right after the call that caused it, as the engine throws it
// right after the GLFW call returns. For events that go through the X server itself (keys, the close
// button, minimising) use WindowSystemClient.
//
// Linking the harness into a suite also keeps every shared library loaded until the process ends (dlclose
// does nothing), so that LeakSanitizer can name what the OpenGL driver leaves behind and tests/lsan.supp
// applies to it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ISystem.h"

struct GLFWwindow;

namespace VLMEngine::Testing
{

class EngineHarness
{
public:
    EngineHarness();
    ~EngineHarness();

    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    // Initialises `system` now and runs it after the systems already there. Returns it, still owned here.
    ISystem* Add(std::unique_ptr<ISystem> system);
    // Adds the real Sound system on the game's banks, with the silent output (no sound device is opened).
    ISystem* AddSilentSound();

    void StepFrame(float dt);
    void StepFrames(int count, float dt);
    void RunFrame();
    // Steps frames of `dt` until `done` answers true; false when `maxFrames` frames were not enough.
    bool StepFramesUntil(const std::function<bool()>& done, float dt = 0.0f, int maxFrames = 120);
    // Lets the window system deliver its events (the callbacks run, as in Graphics' poll) without running
    // a frame, until `done` answers true; false when `timeoutSeconds` passed first.
    bool PumpEventsUntil(const std::function<bool()>& done, double timeoutSeconds = 2.0);

    GLFWwindow* Window() const;

    // ---- Keyboard and mouse ---------------------------------------------------------------------------
    // `action` is GLFW_PRESS, GLFW_RELEASE or GLFW_REPEAT; `mods` GLFW's modifier bits.
    void Key(int key, int action, int mods = 0);
    void TapKey(int key, int mods = 0); // a press, then a release
    void MouseButton(int button, int action, int mods = 0);
    void SetCursor(double x, double y);
    void UseRealCursor();

    // ---- Gamepad 0 ----------------------------------------------------------------------------------------
    // Button states (1 pressed, 0 released) in the game's pad order, and the axes.
    void SetJoystick(std::vector<unsigned char> buttons, std::vector<float> axes = {});
    void DisconnectJoystick();

    // ---- The window
    // ------------------------------------------------------------------------------------------
    void Focus(bool focused);
    void Iconify(bool iconified);
    void Close(); // the close button: the should-close flag, then the close callback
    void Resize(int framebufferWidth, int framebufferHeight);
    void DropFiles(const std::vector<std::string>& paths);

private:
    void Frame(const float* dt);
    void TearDown();

    std::vector<std::unique_ptr<ISystem>> systems;
    ISystem* framerateController = nullptr;
};

} // namespace VLMEngine::Testing
