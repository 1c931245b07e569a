#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for the in-game editor. Stands with its display name until its own work lands.
class Editor : public ISystem
{
public:
    Editor() : ISystem("Editor") {}
};

} // namespace VLMEngine
