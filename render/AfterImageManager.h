#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for after-images. Stands with its display name until its own work lands.
class AfterImageManager : public ISystem
{
public:
    AfterImageManager() : ISystem("AfterImageManager") {}
};

} // namespace VLMEngine
