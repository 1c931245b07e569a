// The whole engine on its real window: the two-pass loop runs capped frames until the player quits with
// Shift+Esc or closes the window, both sent through the X server as a player's desktop would.

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/EngineState.h"
#include "engine/FrameTiming.h"
#include "engine/Graphics.h"
#include "engine/MainLoop.h"
#include "objects/SceneManager.h"
#include "tests/support/WindowSystemClient.h"

using namespace VLMEngine;
using VLMEngine::Testing::WindowSystemClient;

namespace
{

class GameLoopTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SceneManager::currentScene = "Level_1";
        CreateSystems(systems);
        ASSERT_NE(Graphics::window, nullptr);
        windowId = WindowSystemClient::WindowIdOf(Graphics::window);
    }
    void TearDown() override
    {
        if (player.joinable())
            player.join();
        ShutdownSystems(systems);
        EngineState::running = true;
        EngineState::paused = false;
        SceneManager::currentScene.clear();
        SceneManager::nextScene.clear();
        SceneManager::sceneChangeRequested = false;
        Graphics::fullscreen = true;
    }

    // From another thread, with its own connection: after `delay`, `act`; and should the loop still run
    // ten seconds later, the close button, so that a broken quit fails the test instead of hanging it.
    template <typename Act>
    void PlayLater(std::chrono::milliseconds delay, Act act)
    {
        player = std::thread(
            [this, delay, act]
            {
                WindowSystemClient client(windowId);
                std::this_thread::sleep_for(delay);
                act(client);
                for (int i = 0; i < 100 && !loopEnded; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (!loopEnded)
                    client.RequestClose();
            });
    }

    SystemList systems;
    unsigned long windowId = 0;
    std::thread player;
    std::atomic<bool> loopEnded{false};
};

} // namespace

TEST_F(GameLoopTest, ShiftEscapeQuits)
{
    const auto start = std::chrono::steady_clock::now();
    PlayLater(std::chrono::milliseconds(200),
              [](WindowSystemClient& client) { client.TapKey("Escape", WindowSystemClient::kShift); });
    RunMainLoop(systems);
    loopEnded = true;
    EXPECT_EQ(SceneManager::currentScene, "Quit");
    EXPECT_FALSE(Graphics::WindowShouldClose());
    EXPECT_FALSE(EngineState::running);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_GE(FrameTiming::dt, 0.016f);
}

TEST_F(GameLoopTest, TheCloseButtonQuits)
{
    PlayLater(std::chrono::milliseconds(100), [](WindowSystemClient& client) { client.RequestClose(); });
    RunMainLoop(systems);
    loopEnded = true;
    EXPECT_TRUE(Graphics::WindowShouldClose());
    EXPECT_FALSE(EngineState::running);
    // The loop ended through the window, not through a scene request.
    EXPECT_NE(SceneManager::currentScene, "Quit");
}
