#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for keys, mouse buttons and the gamepad. Stands with its display name until its own work
// lands.
class Input : public ISystem
{
public:
    Input() : ISystem("Input") {}
};

} // namespace VLMEngine
