#include "engine/Settings.h"

namespace VLMEngine
{

// Stands empty until the settings file lands.
void ReadSettings() {}
void WriteSettings() {}

} // namespace VLMEngine
