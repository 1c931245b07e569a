#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for the game font. Stands with its display name until its own work lands.
class FontManager : public ISystem
{
public:
    FontManager() : ISystem("FontManager") {}
};

} // namespace VLMEngine
