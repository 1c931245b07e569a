/*
 * Drives the engine through a harness, with whole timed frames, injected keys and focus changes,
 * and checks how frame time, pausing and quit requests respond. FrameTiming::dt holds the measured
 * time of a frame, and FramerateController::GetDt passes it on, or gives zero during a pause. The
 * pause flag, the current scene and the pending scene change are static state shared with the
 * engine. Each test therefore makes its harness before touching that state, and the table test
 * sets it again for every case.
 */
#include <chrono>
#include <string>
#include <thread>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/FrameTiming.h"
#include "engine/FramerateController.h"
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

bool QuitRequested()
{
    // The flag and the name count only together, so a request for another scene, or a leftover
    // name with the flag down, is not a quit.
    return SceneManager::sceneChangeRequested && SceneManager::nextScene == "Quit";
}

} // namespace

// ---- Frame timing
// ------------------------------------------------------------------------------------------

TEST(FrameTimingCap, FramesLastAtLeastSixteenMilliseconds)
{
    EngineHarness engine;
    constexpr int kFrames = 6;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i)
    {
        engine.RunFrame();
        EXPECT_GE(FrameTiming::dt, 0.016f) << "frame " << i;
        EXPECT_EQ(FramerateController::GetDt(), FrameTiming::dt);
    }
    // Six frames are run but only five are required in the total, 16 * (6 - 1) = 80 ms, so a first
    // frame whose time began before start was read cannot fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(16 * (kFrames - 1)));
}

TEST(FrameTimingCap, ASlowFrameIsMeasuredWhole)
{
    EngineHarness engine;
    engine.RunFrame();
    // The sleep lies outside both RunFrame calls, so it shows up in dt only if time is measured
    // from one frame to the next and not just inside a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(40)); // a stall between two frames
    engine.RunFrame();
    EXPECT_GE(FrameTiming::dt, 0.040f); // not clamped to the cap
}

TEST(FrameTimingPause, PausedFramesHaveZeroDtButKeepTheRawTime)
{
    EngineHarness engine;
    FramerateController::SetPaused(true);
    engine.RunFrame();
    EXPECT_EQ(FramerateController::GetDt(), 0.0f);
    EXPECT_GE(FrameTiming::dt, 0.016f);
    FramerateController::SetPaused(false);
    // No frame ran since unpausing, yet the full time is back: the pause is applied when the value
    // is read, and dt itself keeps the last frame's time.
    EXPECT_EQ(FramerateController::GetDt(), FrameTiming::dt);
}

TEST(FrameTimingPause, GameStatusFollowsEveryPauseChange)
{
    EngineHarness engine;
    engine.AddSilentSound();
    ASSERT_NE(Sound::studioSystem, nullptr);
    auto gameStatus = []
    {
        // Starts at a value no check expects, so a query that writes nothing cannot pass for 0 or
        // 1.
        float value = -1.0f;
        Sound::studioSystem->getParameterByName("GameStatus", &value);
        return value;
    };
    SceneManager::currentScene = "Level_1";
    EXPECT_EQ(gameStatus(), 0.0f);
    engine.TapKey(GLFW_KEY_ESCAPE);
    EXPECT_EQ(gameStatus(), 1.0f);
    int ignored = 0;
    Events::TriggerEvent("Resume", ignored);
    EXPECT_EQ(gameStatus(), 0.0f);
    engine.Focus(false);
    EXPECT_EQ(gameStatus(), 1.0f);
    FramerateController::SetPaused(false);
    EXPECT_EQ(gameStatus(), 0.0f);
}

// ---- Pause keys
// --------------------------------------------------------------------------------------------

TEST(PauseKeys, EscapeTableAgainstTheScene)
{
    struct Case
    {
        const char* what;
        const char* scene;
        int mods;
        bool pausedBefore;
        bool pausedAfter;
        int pauseTriggers;
        bool quit;
    } cases[] = {
        {"Esc in a level pauses", "Level_1", 0, false, true, 1, false},
        {"Esc while paused does not unpause", "Level_1", 0, true, true, 0, false},
        {"Esc in the main menu does nothing", "MainMenu", 0, false, false, 0, false},
        {"Esc in the win menu pauses", "WinMenu", 0, false, true, 1, false},
        {"Shift+Esc quits from a level", "Level_1", GLFW_MOD_SHIFT, false, false, 0, true},
        {"Shift+Esc quits from the main menu", "MainMenu", GLFW_MOD_SHIFT, false, false, 0, true},
        {"Shift+Esc quits while paused", "Level_1", GLFW_MOD_SHIFT, true, true, 0, true},
        {"Ctrl+Esc does nothing", "Level_1", GLFW_MOD_CONTROL, false, false, 0, false},
        {"Alt+Esc does nothing", "Level_1", GLFW_MOD_ALT, false, false, 0, false},
        {"Shift+Ctrl+Esc does nothing", "Level_1", GLFW_MOD_SHIFT | GLFW_MOD_CONTROL, false, false, 0, false},
        {"Super+Esc does nothing", "Level_1", GLFW_MOD_SUPER, false, false, 0, false},
    };
    EngineHarness engine;
    for (const Case& c : cases)
    {
        // One harness serves all cases, so the quit requested by a Shift+Esc row would still be
        // standing in the next row without this reset.
        SceneManager::currentScene = c.scene;
        SceneManager::nextScene.clear();
        SceneManager::sceneChangeRequested = false;
        EngineState::paused = c.pausedBefore;
        EventCounter pauseTrigger("PauseTrigger");
        engine.TapKey(GLFW_KEY_ESCAPE, c.mods);
        EXPECT_EQ(EngineState::paused, c.pausedAfter) << c.what;
        EXPECT_EQ(pauseTrigger.count, c.pauseTriggers) << c.what;
        EXPECT_EQ(QuitRequested(), c.quit) << c.what;
    }
}

TEST(PauseKeys, OnlyTheKeyboardsEscapeCounts)
{
    EngineHarness engine;
    SceneManager::currentScene = "Level_1";
    // The same key number is sent as a mouse and as a gamepad button, so the handler has to
    // compare the device as well as the number.
    Input::SendKeyEvents(InputKey::Mouse, GLFW_KEY_ESCAPE, true, 0);
    Input::SendKeyEvents(InputKey::Gamepad, GLFW_KEY_ESCAPE, true, 0);
    Input::SendKeyEvents(InputKey::Gamepad, GLFW_KEY_ESCAPE, true, GLFW_MOD_SHIFT);
    engine.Key(GLFW_KEY_ESCAPE, GLFW_RELEASE); // a release alone
    EngineState::editorOwnsInput = true;
    engine.TapKey(GLFW_KEY_ESCAPE); // typed into the editor
    EngineState::editorOwnsInput = false;
    EXPECT_FALSE(EngineState::paused);
    EXPECT_FALSE(QuitRequested());
}

TEST(PauseKeys, ResumeUnpauses)
{
    EngineHarness engine;
    SceneManager::currentScene = "Level_1";
    engine.TapKey(GLFW_KEY_ESCAPE);
    ASSERT_TRUE(EngineState::paused);
    int ignored = 0;
    Events::TriggerEvent("Resume", ignored);
    EXPECT_FALSE(EngineState::paused);
    Events::TriggerEvent("resume", ignored); // unpaused already: stays so
    EXPECT_FALSE(EngineState::paused);
    engine.TapKey(GLFW_KEY_ESCAPE); // and Esc pauses again
    EXPECT_TRUE(EngineState::paused);
}

TEST(PauseKeys, RealShiftEscapeFromTheWindowSystemRequestsQuit)
{
    EngineHarness engine;
    SceneManager::currentScene = "Level_1";
    WindowSystemClient client(engine.Window());
    client.TapKey("Escape", WindowSystemClient::kShift);
    // The key press travels through the window system and arrives in some later poll, so frames
    // are stepped until the request appears.
    EXPECT_TRUE(engine.StepFramesUntil(&QuitRequested, 0.016f));
    EXPECT_FALSE(EngineState::paused);
}

TEST(PauseKeys, ShutdownEndsTheSubscriptions)
{
    EngineHarness engine;
    // The harness already has handlers for these events, so the counts are compared with this
    // starting point: the second controller adds one to each and must take away only its own.
    const size_t keyHandlers = Events::HandlerCount("Input: Key pressed");
    const size_t resumeHandlers = Events::HandlerCount("Resume");
    FramerateController second;
    second.Init();
    EXPECT_EQ(Events::HandlerCount("Input: Key pressed"), keyHandlers + 1);
    EXPECT_EQ(Events::HandlerCount("Resume"), resumeHandlers + 1);
    second.Shutdown();
    EXPECT_EQ(Events::HandlerCount("Input: Key pressed"), keyHandlers);
    EXPECT_EQ(Events::HandlerCount("Resume"), resumeHandlers);
}
