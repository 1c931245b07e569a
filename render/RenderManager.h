#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

class GameObject;

// The engine system for the draw order. Stands with its display name until its own work lands.
class RenderManager : public ISystem
{
public:
    RenderManager() : ISystem("RenderManager") {}

    // Empties the draw list (when the scene's objects are cleared). Stand-in: there is no list yet.
    static void ClearDrawList() {}
    // Puts an object with a Sprite into the draw list (the scene load re-adds the persistent objects).
    // Stand-in: there is no list yet.
    static void AddObject(GameObject* object) { (void)object; }
};

} // namespace VLMEngine
