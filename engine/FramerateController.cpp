#include "engine/FramerateController.h"

#include "engine/EngineState.h"
#include "engine/FrameTiming.h"

namespace VLMEngine
{

float FramerateController::GetDt()
{
    return EngineState::paused ? 0.0f : FrameTiming::dt;
}

void FramerateController::SetPaused(bool paused)
{
    EngineState::paused = paused;
}

} // namespace VLMEngine
