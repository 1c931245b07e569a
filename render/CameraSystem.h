#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for the cameras. Stands with its display name until its own work lands.
class CameraSystem : public ISystem
{
public:
    CameraSystem() : ISystem("CameraSystem") {}
};

} // namespace VLMEngine
