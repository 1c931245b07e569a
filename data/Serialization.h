#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for JSON documents and saves. Stands with its display name until its own work lands.
class Serialization : public ISystem
{
public:
    Serialization() : ISystem("Serialization") {}
};

} // namespace VLMEngine
