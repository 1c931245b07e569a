#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for sprite animations. Stands with its display name until its own work lands.
class AnimationManager : public ISystem
{
public:
    AnimationManager() : ISystem("AnimationManager") {}
};

} // namespace VLMEngine
