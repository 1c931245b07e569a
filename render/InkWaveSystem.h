#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for the ink-wave shader. Stands with its display name until its own work lands.
class InkWaveSystem : public ISystem
{
public:
    InkWaveSystem() : ISystem("InkWaveSystem") {}
};

} // namespace VLMEngine
