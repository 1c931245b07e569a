/*
 * Empties the static scene request, so one test's request can't reach the next.
 */
#include "PlayerRig.h"

#include "objects/SceneManager.h"

namespace GameplayTest
{

void PlayerRig::SceneManagerReset()
{
    SceneManager::nextScene.clear();
    SceneManager::sceneChangeRequested = false;
}

} // namespace GameplayTest
