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

    // Applies a pending request (until scenes load, only the name changes).
    void Update(float dt) override;

    // Requests a scene by name ("Quit", "Restart" or a name of the scene list); the change
    // happens in the next SceneManager Update.
    static void SetScene(const std::string& name);

    // The scene now running; "Quit" ends the main loop after the frame that set it.
    inline static std::string currentScene;
    // The requested scene; a change is due while it differs from currentScene.
    inline static std::string nextScene;
    inline static bool sceneChangeRequested = false;
};

} // namespace VLMEngine
