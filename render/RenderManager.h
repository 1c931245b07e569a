#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for the draw order. Stands with its display name until its own work lands.
class RenderManager : public ISystem
{
public:
    RenderManager() : ISystem("RenderManager") {}

    // Empties the draw list (when the scene's objects are cleared). Stand-in: there is no list yet.
    static void ClearDrawList() {}
};

} // namespace VLMEngine
