#pragma once

#include <cstdint>

#include "engine/EventData.h"
#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for frame timing and pause. Its Update keeps at least 16 ms between frame starts
// (sleeping on a steady clock), stands still while the window is minimised, and measures the frame time
// into FrameTiming::dt without an upper limit.
//
// Pausing works only through the frame time: while paused GetDt answers 0, so every system still updates
// but nothing time-driven advances. Esc pauses (outside the main menu), Shift+Esc asks for the scene
// "Quit", and the event "Resume" unpauses.
class FramerateController : public ISystem
{
public:
    FramerateController() : ISystem("Frame Rate Controller") {}

    static constexpr int64_t kFrameCapNs = 16'000'000; // between two frame starts; also the minimised wait

    void Init() override;
    void Update(float dt) override;
    void Shutdown() override;

    // The frame time every Update receives: 0 while the game is paused, else FrameTiming::dt.
    static float GetDt();
    // The only way to change EngineState::paused; also tells the sound layer ("GameStatus" 1 or 0).
    static void SetPaused(bool paused);

    // "Input: Key pressed": Esc pauses, Shift+Esc quits.
    static void OnKeyPressed(const EventData& eventData);
    // "Resume" (payload not read): unpauses.
    static void OnResume(const EventData& eventData);
};

} // namespace VLMEngine
