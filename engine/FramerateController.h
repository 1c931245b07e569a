#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for frame timing and pause. Stands with its display name until its own work lands.
class FramerateController : public ISystem
{
public:
    FramerateController() : ISystem("Frame Rate Controller") {}

    // The frame time every Update receives: 0 while the game is paused.
    static float GetDt();
    // The only way to change EngineState::paused. Stand-in: stores the flag.
    static void SetPaused(bool paused);
};

} // namespace VLMEngine
