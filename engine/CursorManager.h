#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for the mouse cursor. Stands with its display name until its own work lands.
class CursorManager : public ISystem
{
public:
    CursorManager() : ISystem("CursorManager") {}
};

} // namespace VLMEngine
