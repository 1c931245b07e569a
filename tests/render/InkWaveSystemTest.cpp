// The ink's clock and switch in the running engine: the clock follows the game's frame time and stands
// still while paused, and Ctrl+'/' pressed on the window hides and shows the ink.

#include <memory>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "engine/FramerateController.h"
#include "render/InkWaveSystem.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/EventCounter.h"

using namespace VLMEngine;

namespace
{

// visualsHidden is static and outlives the engine, so the fixture clears it both before the system
// starts and after the engine is gone.
class InkWaveSystemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InkWaveSystem::visualsHidden = false;
        engine = std::make_unique<Testing::EngineHarness>();
        engine->Add(std::make_unique<InkWaveSystem>());
    }
    void TearDown() override
    {
        engine.reset();
        InkWaveSystem::visualsHidden = false;
    }
    std::unique_ptr<Testing::EngineHarness> engine;
};

TEST_F(InkWaveSystemTest, TheClockStartsAtTheWindowSystemsTimeAndStandsStillWhilePaused)
{
    EXPECT_GT(InkWaveSystem::time, 0.0f);
    EXPECT_LE(InkWaveSystem::time, static_cast<float>(glfwGetTime()));
    const float start = InkWaveSystem::time;
    engine->StepFrame(0.25f);
    EXPECT_FLOAT_EQ(InkWaveSystem::time, start + 0.25f);
    FramerateController::SetPaused(true);
    // A running clock would gain 0.75 here. The later frame of 0.5 then lands on start + 0.75,
    // which also shows that paused time is not caught up afterwards.
    engine->StepFrames(3, 0.25f);
    EXPECT_FLOAT_EQ(InkWaveSystem::time, start + 0.25f);
    FramerateController::SetPaused(false);
    engine->StepFrame(0.5f);
    EXPECT_FLOAT_EQ(InkWaveSystem::time, start + 0.75f);
}

TEST_F(InkWaveSystemTest, CtrlSlashOnTheWindowHidesAndShowsTheInk)
{
    Testing::EventCounter toggled("Ink wave visuals toggled");
    engine->TapKey(GLFW_KEY_SLASH, GLFW_MOD_CONTROL);
    EXPECT_TRUE(InkWaveSystem::visualsHidden);
    engine->TapKey(GLFW_KEY_SLASH);
    // If both of these taps toggled, they would cancel out and the flag would still read true. The
    // event count of 2 at the end rules that out, as it leaves room only for the two plain Ctrl
    // presses.
    engine->TapKey(GLFW_KEY_SLASH, GLFW_MOD_CONTROL | GLFW_MOD_ALT);
    EXPECT_TRUE(InkWaveSystem::visualsHidden);
    engine->TapKey(GLFW_KEY_SLASH, GLFW_MOD_CONTROL);
    EXPECT_FALSE(InkWaveSystem::visualsHidden);
    EXPECT_EQ(toggled.count, 2);
}

} // namespace
