#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for textures and texture aliases. Stands with its display name until its own work lands.
class TextureManager : public ISystem
{
public:
    TextureManager() : ISystem("TextureManager") {}
};

} // namespace VLMEngine
