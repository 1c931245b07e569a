/*
 * Checks start-up, full screen, focus, resizing, file drops, closing and error reporting of the
 * engine's window against a live GLFW window and OpenGL context. A typical test builds an
 * EngineHarness, which opens the window, then injects input or window events, steps frames with a
 * chosen time step and compares the static engine state with what GLFW and OpenGL report. Where an
 * event has to travel the real route, a WindowSystemClient sends it as another program would, and
 * the test pumps events or frames until it arrives. Start-up failures call Graphics::Init
 * directly, and those that depend on a driver override run in a child process. Because the engine
 * state is static, it outlives a test, so handlers, environment variables and flags are put back
 * before the test ends.
 */
#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/FrameTiming.h"
#include "engine/GlfwError.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Sound.h"
#include "objects/SceneManager.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/EventCounter.h"
#include "tests/support/WindowSystemClient.h"

using namespace VLMEngine;
using VLMEngine::Testing::EngineHarness;
using VLMEngine::Testing::EventCounter;
using VLMEngine::Testing::WindowSystemClient;

namespace
{

// Sets an environment variable for one scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : name(name)
    {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv refers to the environment itself and may stop being valid once the variable is
        // changed.
        if (const char* old = std::getenv(name))
            previous = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name has to outlive this object; the string literals passed
    // in these tests do.
    const char* name;
    // Empty means the variable did not exist, which is different from existing with an empty
    // value. The destructor relies on this to choose between unsetting and restoring.
    std::optional<std::string> previous;
};

// Polls up to 50 times, 20 ms apart, so it gives up after about a second. It returns the last
// title read either way, so the caller's comparison prints the actual title when the expected one
// never appears.
std::string TitleOnceSettled(const WindowSystemClient& client, const std::string& expected)
{
    // The title is a property the server stores; give it a moment to be visible to another client.
    std::string title;
    for (int i = 0; i < 50; ++i)
    {
        title = client.Title();
        if (title == expected)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return title;
}

// Mesa reads MESA_GL_VERSION_OVERRIDE once per process, when OpenGL first starts, so a test that sets
// it must run in a process where OpenGL has not started yet, whatever ran before it in this one. True
// in that fresh process (this binary again, running only the current test): run the test's body
// there. False here, once the fresh process has ended; its result is this test's result.
bool InFreshProcess()
{
    // GoogleTest gives a null pointer here outside a running test, so this helper may only be
    // called from a test body.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // The marker holds the full test name, not just a flag, so a process started for one test does
    // not count as fresh for another.
    if (const char* marker = std::getenv("OSSIVANE_FRESH_TEST"); marker != nullptr && name == marker)
        return true;

    // Writes out all buffered output first, so that what this process has printed so far appears
    // before the child's output.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0)
    {
        // Runs in the child only: fork gave it its own copy of the environment, so the parent
        // never carries the marker.
        setenv("OSSIVANE_FRESH_TEST", name.c_str(), 1);
        const std::string filter = "--gtest_filter=" + name;
        // On Linux this path is the running binary itself. Replacing the process image discards
        // the driver state inherited through fork, which fork alone would keep. The cast makes the
        // end marker a real null pointer, as a variadic call needs.
        execl("/proc/self/exe", "/proc/self/exe", filter.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl failed. _exit skips the exit handlers and stream buffers copied
        // from the parent, and the non-zero code makes the parent's check fail.
        _exit(127);
    }
    int status = 0;
    // A failed fork returns -1, and waitpid would take -1 to mean any child, so the sign is tested
    // first.
    const bool ended = child > 0 && waitpid(child, &status, 0) == child;
    // A child killed by a signal did not exit normally, so a crash fails the test as well. The
    // printed status is the raw wait value: exit code 1 shows as 256.
    EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << name << " failed in its own process (status " << status << ")";
    return false;
}

// Asks GLFW instead of reading Graphics::fullscreen, so a test that checks both notices when the
// flag and the window disagree. GLFW returns a null monitor for a window in windowed mode.
bool IsFullscreenOnMonitor()
{
    return glfwGetWindowMonitor(Graphics::window) != nullptr;
}

} // namespace

// ---- Start-up
// ----------------------------------------------------------------------------------------------

TEST(GraphicsWindow, OpensFullScreenWithACoreContextOfAtLeast45)
{
    EngineHarness engine;
    // A fatal check, since the GLFW and OpenGL calls below need an open window.
    ASSERT_NE(Graphics::window, nullptr);
    EXPECT_TRUE(Graphics::fullscreen);
    EXPECT_TRUE(IsFullscreenOnMonitor());
    EXPECT_EQ(glfwGetWindowMonitor(Graphics::window), Graphics::monitor);

    // Full screen at the monitor's video mode, and the size to come back to when leaving it.
    const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
    EXPECT_EQ(Graphics::width, mode->width);
    EXPECT_EQ(Graphics::height, mode->height);
    EXPECT_FLOAT_EQ(Graphics::aspect, static_cast<float>(mode->width) / static_cast<float>(mode->height));
    EXPECT_EQ(Graphics::fullscreenSize, (std::array<int, 2>{mode->width, mode->height}));
    EXPECT_GT(Graphics::windowedSize[0], 0);
    EXPECT_GT(Graphics::windowedSize[1], 0);

    GLint major = 0, minor = 0, profile = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    // The minor version counts only within major version 4: 4.5 and 4.6 pass, 4.4 does not, and
    // 5.0 would pass although its minor number is below 5.
    EXPECT_TRUE(major > 4 || (major == 4 && minor >= 5)) << major << "." << minor;
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);

    // The fixed state, with nothing left pending for the next check.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    // OpenGL keeps an error until it is read, so one left over from start-up would show up here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GraphicsWindow, TitleIsTheWindowNameUntilTheFirstFrameThenOssivane)
{
    EngineHarness engine;
    WindowSystemClient client(engine.Window());
    // Has to come before the first StepFrame, because that frame replaces the title.
    EXPECT_EQ(TitleOnceSettled(client, "Wendlow Window"), "Wendlow Window");
    engine.StepFrame(0.016f);
    EXPECT_EQ(TitleOnceSettled(client, "Ossivane"), "Ossivane");
}

TEST(GraphicsWindow, NewerContextVersionsAreAccepted)
{
    // In the original process the child has already run and its result is recorded, so the test
    // returns without opening a window. Everything below runs in the child only.
    if (!InFreshProcess())
        return;
    // The driver reports 4.6: a check for the text "4.5" would refuse it.
    ScopedEnv version("MESA_GL_VERSION_OVERRIDE", "4.6");
    // Declared after the override, so the variable is already set when the context is created and
    // is restored only after the harness is gone.
    EngineHarness engine;
    EXPECT_NE(std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))).find("4.6"),
              std::string::npos);
}

TEST(GraphicsWindow, ContextTheDriverCannotGiveRaisesGlfwsReason)
{
    if (!InFreshProcess())
        return;
    ScopedEnv version("MESA_GL_VERSION_OVERRIDE", "3.3");
    Graphics graphics;
    try
    {
        // Expected to throw. If it succeeds instead, Shutdown has to run before FAIL, because FAIL
        // returns from the test at once.
        graphics.Init();
        graphics.Shutdown();
        FAIL() << "a 4.5 context was created on a 3.3 driver";
    }
    catch (const GlfwError& error)
    {
        // GLFW's own reason comes first, through the error callback, and start-up leaves nothing open.
        EXPECT_EQ(std::string(error.what()).rfind("GLFW Error: ", 0), 0u) << error.what();
        EXPECT_EQ(error.Code(), GLFW_VERSION_UNAVAILABLE) << error.what();
        EXPECT_EQ(Graphics::window, nullptr);
    }
}

TEST(GraphicsWindow, NoDisplayFailsToInitialize)
{
    // Put back when the test ends, so that later tests in this process can reach the real display
    // again.
    ScopedEnv display("DISPLAY", ":9999");
    Graphics graphics;
    try
    {
        graphics.Init();
        FAIL() << "opened a window without a display";
    }
    catch (const std::runtime_error& error)
    {
        // GLFW's own reason follows: the player learns that no display could be opened.
        const std::string what = error.what();
        EXPECT_EQ(what.rfind("GLFW Failed to Initialize: ", 0), 0u) << what;
        EXPECT_NE(what.find(":9999"), std::string::npos) << what;
    }
    EXPECT_EQ(Graphics::window, nullptr);
}

// ---- Full screen
// -------------------------------------------------------------------------------------------

TEST(GraphicsFullscreen, F11TogglesOnceWithinItsCooldownAndAgainAfterIt)
{
    EngineHarness engine;
    ASSERT_TRUE(Graphics::fullscreen);

    engine.TapKey(GLFW_KEY_F11);
    EXPECT_FALSE(Graphics::fullscreen);
    EXPECT_FALSE(IsFullscreenOnMonitor());
    EXPECT_FLOAT_EQ(Graphics::fullscreenCooldown, 1.0f);

    engine.StepFrame(0.6f);
    // The refused press must not restart the cooldown either: 0.4 s are left here, and the next
    // 0.6 s step would take that to -0.2, which is held at 0. A restart would leave 0.4 s at that
    // point.
    engine.TapKey(GLFW_KEY_F11); // 0.6 s after the toggle: refused
    EXPECT_FALSE(Graphics::fullscreen);

    engine.StepFrame(0.6f); // 1.2 s: the cooldown ran out and stays at 0
    EXPECT_EQ(Graphics::fullscreenCooldown, 0.0f);
    engine.TapKey(GLFW_KEY_F11);
    EXPECT_TRUE(Graphics::fullscreen);
    EXPECT_TRUE(IsFullscreenOnMonitor());
}

TEST(GraphicsFullscreen, CooldownRunsOnlyInUnpausedPlay)
{
    EngineHarness engine;
    engine.TapKey(GLFW_KEY_F11);
    EngineState::paused = true;
    // Had these steps counted, they would have used up the one-second cooldown three times over.
    engine.StepFrames(3, 1.0f); // three seconds of pause do not count
    EXPECT_FLOAT_EQ(Graphics::fullscreenCooldown, 1.0f);
    engine.TapKey(GLFW_KEY_F11);
    EXPECT_FALSE(Graphics::fullscreen);

    EngineState::paused = false;
    engine.StepFrame(0.5f);
    EXPECT_FLOAT_EQ(Graphics::fullscreenCooldown, 0.5f);
    // 0.5 has an exact binary form, so two such steps take 1.0 to exactly zero and the exact
    // comparison holds.
    engine.StepFrame(0.5f);
    EXPECT_EQ(Graphics::fullscreenCooldown, 0.0f);
}

TEST(GraphicsFullscreen, OnlyAPlainF11FromTheKeyboardToggles)
{
    struct Case
    {
        const char* what;
        int mods;
        bool editorOwnsInput;
        bool toggles;
    } cases[] = {
        {"F11", 0, false, true},
        {"Shift+F11", GLFW_MOD_SHIFT, false, false},
        {"Ctrl+F11", GLFW_MOD_CONTROL, false, false},
        {"Alt+F11", GLFW_MOD_ALT, false, false},
        {"F11 typed into the editor", 0, true, false},
    };
    for (const Case& c : cases)
    {
        // A new harness for each row starts in full screen with no cooldown. With a shared one,
        // the toggle in the first row would leave a cooldown that refuses the later presses and
        // hides a wrong modifier check.
        EngineHarness engine;
        EngineState::editorOwnsInput = c.editorOwnsInput;
        engine.TapKey(GLFW_KEY_F11, c.mods);
        // Each row starts in full screen, so a toggle leaves the flag false and a refused key
        // leaves it true.
        EXPECT_EQ(Graphics::fullscreen, !c.toggles) << c.what;
        EXPECT_EQ(IsFullscreenOnMonitor(), !c.toggles) << c.what;
    }
    // Mouse button 300 or gamepad button 300 is not F11.
    EngineHarness engine;
    Input::SendKeyEvents(InputKey::Mouse, GLFW_KEY_F11, true, 0);
    Input::SendKeyEvents(InputKey::Gamepad, GLFW_KEY_F11, true, 0);
    EXPECT_TRUE(Graphics::fullscreen);
}

TEST(GraphicsFullscreen, FullscreenEventSharesTheCooldownWithF11)
{
    EngineHarness engine;
    int payload = 7;
    // The first event leaves full screen and starts the cooldown, which refuses both the F11 press
    // and the second event. After a full second the third event switches back, which also shows
    // that the name matches whatever its letter case.
    Events::TriggerEvent("Fullscreen", payload);
    EXPECT_FALSE(Graphics::fullscreen);
    engine.TapKey(GLFW_KEY_F11);
    Events::TriggerEvent("fullscreen", payload);
    EXPECT_FALSE(Graphics::fullscreen);
    engine.StepFrame(1.0f);
    Events::TriggerEvent("FULLSCREEN", payload);
    EXPECT_TRUE(Graphics::fullscreen);
}

TEST(GraphicsFullscreen, SetFullscreenMovesTheWindowAndIgnoresNoChange)
{
    EngineHarness engine;
    Graphics::SetFullscreen(true);
    EXPECT_TRUE(IsFullscreenOnMonitor());
    EXPECT_EQ(Graphics::fullscreenCooldown, 0.0f); // only the toggles have a cooldown
    Graphics::SetFullscreen(false);
    EXPECT_FALSE(IsFullscreenOnMonitor());
    int x = -1, y = -1;
    glfwGetWindowPos(engine.Window(), &x, &y);
    // Leaving full screen puts the upper-left corner of the window's content area at the screen
    // origin.
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    Graphics::SetFullscreen(false);
    EXPECT_FALSE(IsFullscreenOnMonitor());
    Graphics::SetFullscreen(true);
    EXPECT_TRUE(IsFullscreenOnMonitor());
}

TEST(GraphicsFullscreen, BeforeTheWindowOpensOnlyTheFlagChanges)
{
    Graphics::fullscreen = true;
    Graphics::SetFullscreen(false);
    EXPECT_FALSE(Graphics::fullscreen);
    // The flag is static and outlives this test, so it goes back to true, the value the other
    // tests start from.
    Graphics::fullscreen = true;
}

// ---- Focus, size, drop, close ----------------------------------------------------------------------------

TEST(GraphicsFocus, PausesAndUnpausesByScene)
{
    struct Case
    {
        const char* scene;
        bool pausedBefore;
        bool focused;
        bool pausedAfter;
        int pauseTriggers;
    } cases[] = {
        // Losing focus pauses everywhere, and announces it only when it newly pauses.
        {"Level_1", false, false, true, 1},
        {"Level_1", true, false, true, 0},
        {"MainMenu", false, false, true, 1},
        {"Credits", true, false, true, 0},
        // Regaining focus unpauses the menu scenes only; a paused level waits for "Resume".
        {"Level_1", true, true, true, 0},
        {"Level_1", false, true, false, 0},
        {"MainMenu", true, true, false, 0},
        {"WinMenu", true, true, false, 0},
        {"Logos_Scene", true, true, false, 0},
        {"Credits", true, true, false, 0},
        {"mainmenu", true, true, true, 0}, // scene names are compared exactly
    };
    // One harness serves all rows, because each row sets both the scene and the pause state itself
    // before the focus changes.
    EngineHarness engine;
    for (const Case& c : cases)
    {
        SceneManager::currentScene = c.scene;
        EngineState::paused = c.pausedBefore;
        // Created anew for each row and before the focus change, so the count covers that one
        // change only.
        EventCounter pauseTrigger("PauseTrigger");
        engine.Focus(c.focused);
        EXPECT_EQ(EngineState::paused, c.pausedAfter) << c.scene << " focused " << c.focused;
        EXPECT_EQ(pauseTrigger.count, c.pauseTriggers) << c.scene << " focused " << c.focused;
        if (pauseTrigger.count)
        {
            // The announcement carries no payload. Reading the last entry is valid only when
            // something was counted, hence the condition.
            EXPECT_EQ(pauseTrigger.payloads.back(), nullptr);
        }
    }
}

TEST(GraphicsFocus, LosingAndRegainingFocusInTheMainMenuLeavesItUnpaused)
{
    EngineHarness engine;
    SceneManager::currentScene = "MainMenu";
    engine.Focus(false);
    EXPECT_TRUE(EngineState::paused);
    engine.Focus(true);
    EXPECT_FALSE(EngineState::paused);
    // Full screen stays on where the window system cannot minimise it (X without a window manager).
    EXPECT_TRUE(Graphics::fullscreen);
}

TEST(GraphicsFocus, MasterBusIsMutedExactlyWhileUnfocused)
{
    EngineHarness engine;
    engine.AddSilentSound();
    // Fatal, because at() in the lambda below throws when the bus is missing.
    ASSERT_EQ(Sound::buses.count(""), 1u) << "the game's banks have a master bus";
    auto muted = []
    {
        bool mute = false;
        Sound::buses.at("")->getMute(&mute);
        return mute;
    };
    EXPECT_FALSE(muted());
    SceneManager::currentScene = "MainMenu";
    engine.Focus(false);
    EXPECT_TRUE(muted());
    // A second loss of focus without a gain in between must leave the mute on; code that flipped
    // the mute would switch it off here.
    engine.Focus(false);
    EXPECT_TRUE(muted());
    engine.Focus(true);
    EXPECT_FALSE(muted());
    SceneManager::currentScene = "Level_1"; // the mute follows the focus, not the pause
    engine.Focus(false);
    engine.Focus(true);
    EXPECT_TRUE(EngineState::paused);
    EXPECT_FALSE(muted());
}

TEST(GraphicsWindowEvents, FramebufferSizeKeepsTheAspectFinite)
{
    EngineHarness engine;
    struct Case
    {
        // w and h are the size the window system reports, width and height what Graphics keeps.
        // Each zero is raised to 1 on its own axis, so 0x480 is kept as 1x480 with aspect 1/480,
        // and a zero height never becomes a divisor.
        int w, h;
        int width, height;
        float aspect;
    } cases[] = {
        {800, 600, 800, 600, 800.0f / 600.0f},
        {0, 0, 1, 1, 1.0f}, // minimised
        {640, 0, 640, 1, 640.0f},
        {0, 480, 1, 480, 1.0f / 480.0f},
        {1920, 1080, 1920, 1080, 1920.0f / 1080.0f},
    };
    for (const Case& c : cases)
    {
        engine.Resize(c.w, c.h);
        EXPECT_EQ(Graphics::width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(Graphics::height, c.height) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(Graphics::aspect, c.aspect) << c.w << "x" << c.h;
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.w); // the viewport takes the reported size, zeros included
        EXPECT_EQ(viewport[3], c.h);
    }
}

TEST(GraphicsWindowEvents, ResizingTheWindowReachesTheFramebufferSize)
{
    EngineHarness engine;
    // Leaves full screen first, because for a full-screen window GLFW treats a new size as a
    // request for another video mode.
    Graphics::SetFullscreen(false);
    glfwSetWindowSize(engine.Window(), 640, 480);
    // The window system applies the new size asynchronously, so frames are stepped until the
    // resize event has been handled.
    EXPECT_TRUE(engine.StepFramesUntil([] { return Graphics::width == 640 && Graphics::height == 480; }));
    EXPECT_FLOAT_EQ(Graphics::aspect, 640.0f / 480.0f);
    engine.StepFrame(0.016f); // each frame then sets the viewport to the framebuffer
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);
}

TEST(GraphicsWindowEvents, DroppedFilesArePostedInOrder)
{
    EngineHarness engine;
    struct Receiver
    {
        std::vector<std::string> paths;
        int calls = 0;
        static void OnDrop(const EventData& data, Receiver* self)
        {
            // Counting the calls separately shows that both files arrive in one event, not one
            // event each.
            ++self->calls;
            self->paths = *data.Get<std::vector<std::string>>();
        }
    } receiver;
    EventHandle handle = Events::Subscribe("Input File was given", &Receiver::OnDrop, &receiver);
    // The order is not alphabetical, so sorting would be noticed, and the second path has a space
    // and a two-byte UTF-8 character that must come through unchanged.
    engine.DropFiles({"/tmp/b.png", "/tmp/a dir/\xc3\xa9.png"});
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(receiver.paths, (std::vector<std::string>{"/tmp/b.png", "/tmp/a dir/\xc3\xa9.png"}));
    // The receiver lives on this test's stack, so the subscription has to end before it does; a
    // later drop would otherwise call into a dead object.
    Events::Unsubscribe(handle);
}

TEST(GraphicsWindowEvents, CloseButtonEndsTheRun)
{
    EngineHarness engine;
    WindowSystemClient client(engine.Window());
    client.RequestClose();
    EXPECT_TRUE(engine.StepFramesUntil([] { return !EngineState::running; }, 0.016f));
    EXPECT_TRUE(Graphics::WindowShouldClose());
}

TEST(GraphicsWindowEvents, MinimisedWindowHoldsTheFrameUntilRestored)
{
    EngineHarness engine;
    WindowSystemClient client(engine.Window());
    client.SetIconic(true);
    // Pumps events without running a frame, because a frame started while minimised would block
    // and nothing would be there yet to end the wait.
    ASSERT_TRUE(engine.PumpEventsUntil([] { return EngineState::minimised; }));
    // Minimised, the frame waits for the window system; a restore from another client 100 ms later ends
    // the wait.
    const auto start = std::chrono::steady_clock::now();
    // RunFrame blocks this thread, so the restore has to come from another. That thread takes the
    // window id by value and opens its own client instead of sharing this one.
    std::thread restorer(
        [id = client.WindowId()]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            WindowSystemClient(id).SetIconic(false);
        });
    engine.RunFrame();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    restorer.join();
    EXPECT_FALSE(EngineState::minimised);
    // The clock was read before the thread began its 100 ms sleep, so a frame that really waited
    // for the restore cannot take less.
    EXPECT_GE(elapsed, std::chrono::milliseconds(100));
    EXPECT_GE(FrameTiming::dt, 0.016f);
}

TEST(GraphicsWindowEvents, ClosingAMinimisedWindowEndsTheWait)
{
    EngineHarness engine;
    WindowSystemClient client(engine.Window());
    client.SetIconic(true);
    ASSERT_TRUE(engine.PumpEventsUntil([] { return EngineState::minimised; }));
    std::thread closer(
        [id = client.WindowId()]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            WindowSystemClient(id).RequestClose();
        });
    engine.RunFrame(); // returns although the window is never restored
    // Joined before anything else, since destroying a thread that is still joinable terminates the
    // program.
    closer.join();
    // Still minimised, which shows that the close request ended the wait and not a restore.
    EXPECT_TRUE(EngineState::minimised);
    EXPECT_FALSE(EngineState::running);
    EXPECT_TRUE(Graphics::WindowShouldClose());
}

// ---- Errors from the window system ------------------------------------------------------------------------

TEST(GraphicsErrors, GlfwErrorIsRaisedAfterTheCallReturns)
{
    EngineHarness engine;
    InputKey invalid;
    invalid.key = -5; // not a key: GLFW reports an invalid enum through the error callback
    try
    {
        // The error has to come out of this very call, not out of a later frame.
        Input::IsKeyDown(invalid);
        FAIL() << "no error raised";
    }
    catch (const GlfwError& error)
    {
        EXPECT_EQ(error.Code(), GLFW_INVALID_ENUM);
        EXPECT_EQ(std::string(error.what()).rfind("GLFW Error: ", 0), 0u) << error.what();
    }
    // Raised once: the next frame runs normally.
    EXPECT_NO_THROW(engine.StepFrame(0.016f));
}

TEST(GraphicsErrors, AHandlerErrorInsideThePollComesOutOfGraphicsUpdate)
{
    EngineHarness engine;
    struct Thrower
    {
        int calls = 0;
        static void OnKey(const EventData&, Thrower* self)
        {
            // Counted before the throw, so the failing call is included in the total.
            ++self->calls;
            throw std::runtime_error("handler failed");
        }
    } thrower;
    EventHandle handle = Events::Subscribe("Input: Key pressed", &Thrower::OnKey, &thrower);

    WindowSystemClient client(engine.Window());
    client.TapKey("a");
    client.TapKey("b"); // still queued behind the failing press: skipped once an error is pending
    bool raised = false;
    // The key events arrive asynchronously, so up to 60 frames are given for the first to come in,
    // and the loop stops at the first error.
    for (int i = 0; i < 60 && !raised; ++i)
    {
        try
        {
            engine.StepFrame(0.016f);
        }
        catch (const std::runtime_error& error)
        {
            raised = true;
            EXPECT_STREQ(error.what(), "handler failed");
        }
    }
    EXPECT_TRUE(raised);
    // Exactly one call: the press of the second key, queued behind the first, did not reach the
    // handler in the same poll.
    EXPECT_EQ(thrower.calls, 1);

    // Removed before the next frame, because a key press still in the queue would make the handler
    // throw again and fail the check below.
    Events::Unsubscribe(handle);
    EXPECT_NO_THROW(engine.StepFrame(0.016f));
}

TEST(GraphicsClearColor, ReadsTheContextsClearColour)
{
    EngineHarness engine;
    // These values have exact binary forms and lie between 0 and 1, so they can be compared
    // exactly after the round trip through OpenGL.
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_EQ(Graphics::GetClearColor(), (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
}
