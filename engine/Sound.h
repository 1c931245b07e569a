#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for banks, buses and sound events. Stands with its display name until its own work lands.
class Sound : public ISystem
{
public:
    Sound() : ISystem("Sound") {}
};

} // namespace VLMEngine
