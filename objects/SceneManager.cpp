#include "objects/SceneManager.h"

namespace VLMEngine
{

// Until scenes load, a request is only recorded.
void SceneManager::SetScene(const std::string& name)
{
    nextScene = name;
    sceneChangeRequested = true;
}

void SceneManager::Update(float)
{
    if (!sceneChangeRequested)
        return;
    currentScene = nextScene;
    sceneChangeRequested = false;
}

} // namespace VLMEngine
