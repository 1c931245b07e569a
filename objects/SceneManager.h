#pragma once

#include <string>

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for scenes. Stands with its display name until its own work lands.
class SceneManager : public ISystem
{
public:
    SceneManager() : ISystem("Scene Manager") {}

    // The scene now running; "Quit" ends the main loop after the frame that set it.
    inline static std::string currentScene;
};

} // namespace VLMEngine
