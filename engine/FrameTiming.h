#pragma once

// The raw frame time in seconds, as FramerateController last measured it (not zeroed by pause).
namespace VLMEngine::FrameTiming
{
inline float dt = 0.0f;
} // namespace VLMEngine::FrameTiming
