#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for the scene's objects and the archetypes. Stands with its display name until its own
// work lands.
class GameObjectManager : public ISystem
{
public:
    GameObjectManager() : ISystem("GameObjectManager") {}
};

} // namespace VLMEngine
