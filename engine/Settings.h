#pragma once

namespace VLMEngine
{

// The per-user settings file: full screen and the three bus volumes.
// ReadSettings applies the stored values at the end of start-up; WriteSettings stores the current ones.
void ReadSettings();
void WriteSettings();

} // namespace VLMEngine
