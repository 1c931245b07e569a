#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for particles. Stands with its display name until its own work lands.
class ParticleManager : public ISystem
{
public:
    ParticleManager() : ISystem("ParticleManager") {}
};

} // namespace VLMEngine
