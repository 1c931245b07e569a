#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for the shader programs. Stands with its display name until its own work lands.
class ShaderManager : public ISystem
{
public:
    ShaderManager() : ISystem("Shader Manager") {}
};

} // namespace VLMEngine
