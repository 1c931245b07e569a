#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for the quad, line and particle meshes. Stands with its display name until its own work
// lands.
class MeshManager : public ISystem
{
public:
    MeshManager() : ISystem("MeshManager") {}
};

} // namespace VLMEngine
