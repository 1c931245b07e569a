#include "engine/FramerateController.h"

#include <chrono>
#include <limits>
#include <thread>

#include <GLFW/glfw3.h>

#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/FrameTiming.h"
#include "engine/Graphics.h"
#include "engine/InputKey.h"
#include "engine/Sound.h"
#include "objects/SceneManager.h"
#include "platform/GlfwCallbackErrors.h"

namespace VLMEngine
{

namespace
{

// Steady-clock nanoseconds.
int64_t lastFrameStart = 0;
int64_t frameDuration = 0;
EventHandle keyPressedHandle;
EventHandle resumeHandle;

int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t SaturatingAdd(int64_t time, int64_t step)
{
    return time > std::numeric_limits<int64_t>::max() - step ? std::numeric_limits<int64_t>::max()
                                                             : time + step;
}

void SleepUntil(int64_t time)
{
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::nanoseconds(time))));
}

// The window was closed (or the program asked to end): nothing must keep waiting for a restore.
bool CloseRequested()
{
    return !EngineState::running || Graphics::WindowShouldClose();
}

} // namespace

void FramerateController::Init()
{
    keyPressedHandle = Events::Subscribe("Input: Key pressed", &FramerateController::OnKeyPressed);
    resumeHandle = Events::Subscribe("Resume", &FramerateController::OnResume);
    lastFrameStart = Now();
}

void FramerateController::Update(float)
{
    FrameTiming::dt = 0.0f;

    // Minimised: nothing is drawn, so wait for the window system instead of spinning frames. Window
    // callbacks (the restore among them) run inside the poll and the wait.
    while (EngineState::minimised && !CloseRequested())
    {
        lastFrameStart = Now();
        SleepUntil(SaturatingAdd(lastFrameStart, kFrameCapNs));
        glfwPollEvents();
        GlfwCallbackErrors::Raise();
        // Restored or closed by what the poll delivered: waiting now would block until some later event.
        if (!EngineState::minimised || CloseRequested())
            break;
        glfwWaitEvents();
        GlfwCallbackErrors::Raise();
    }

    const int64_t elapsed = Now() - lastFrameStart;
    if (elapsed < kFrameCapNs)
        SleepUntil(SaturatingAdd(Now(), kFrameCapNs - elapsed));

    const int64_t frameStart = Now();
    frameDuration = frameStart - lastFrameStart;
    lastFrameStart = frameStart;
    FrameTiming::dt = static_cast<float>(frameDuration) / 1'000'000'000.0f;
}

void FramerateController::Shutdown()
{
    Events::Unsubscribe(keyPressedHandle);
    Events::Unsubscribe(resumeHandle);
    keyPressedHandle = {};
    resumeHandle = {};
}

float FramerateController::GetDt()
{
    return EngineState::paused ? 0.0f : FrameTiming::dt;
}

void FramerateController::SetPaused(bool paused)
{
    EngineState::paused = paused;
    // A failure to set the parameter is the sound layer's to report; the pause holds regardless.
    Sound::SetGlobalParameter("GameStatus", paused ? 1.0f : 0.0f);
}

void FramerateController::OnKeyPressed(const EventData& eventData)
{
    const InputKey* keyPayload = eventData.Get<InputKey>();
    if (keyPayload == nullptr)
        return;
    const InputKey& key = *keyPayload;
    if (key.key != GLFW_KEY_ESCAPE || key.device != InputKey::Keyboard)
        return;
    if (key.mods == 0 && !EngineState::paused && SceneManager::currentScene != "MainMenu")
    {
        SetPaused(true);
        Events::DispatchEvent(Events::FoldName("PauseTrigger"), EventData{});
    }
    else if (key.mods == GLFW_MOD_SHIFT)
    {
        SceneManager::SetScene("Quit");
    }
}

void FramerateController::OnResume(const EventData&)
{
    SetPaused(false);
}

} // namespace VLMEngine
