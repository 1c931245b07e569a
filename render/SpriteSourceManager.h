#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for sprite sheets. Stands with its display name until its own work lands.
class SpriteSourceManager : public ISystem
{
public:
    SpriteSourceManager() : ISystem("SpriteSourceManager") {}
};

} // namespace VLMEngine
