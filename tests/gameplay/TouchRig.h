#pragma once

// TouchRig: the drawn player rig with the level's special objects: touch components and reactors on
// boxes with sprites, the "Default" camera and the cave-transition request put back after each test.

#include <string>
#include <vector>

#include "DrawnPlayerRig.h"
#include "engine/Graphics.h"
#include "objects/CaveTransitionRequest.h"
#include "objects/SceneManager.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/Sprite.h"

namespace GameplayTest
{

class TouchRig : public DrawnPlayerRig
{
protected:
    void SetUp() override
    {
        DrawnPlayerRig::SetUp();
        camera = CameraSystem::GetCamera("Default");
        ASSERT_NE(camera, nullptr);
        savedHeight = camera->height;
        savedGraphicsHeight = Graphics::height;
        Graphics::height = 1080;
        CaveTransitionRequest::current = CaveTransitionRequest{};
        GameObjectManager::sceneSwapPending = false;
        SceneManager::sceneList = {"Credits", "Section1_Test"};
        SceneManager::currentScene = "Section1_Test";
    }
    void TearDown() override
    {
        DrawnPlayerRig::TearDown();
        camera->height = savedHeight;
        camera->offset = {0.0f, 0.0f};
        camera->target = nullptr;
        camera->isXFixed = camera->isYFixed = false;
        Graphics::height = savedGraphicsHeight;
        CaveTransitionRequest::current = CaveTransitionRequest{};
        GameObjectManager::sceneSwapPending = false;
        EngineState::editorUnsavedChanges = false;
        SceneManager::sceneList.clear();
        SceneManager::currentScene.clear();
    }

    // A stored box of `size` around `center` with a Sprite and then `component`.
    template <typename T>
    T* AddBox(const std::string& name, glm::vec2 center, glm::vec2 size, T* component)
    {
        GameObject* object = MakeBox(name, center, size);
        object->AddComponent(new Sprite());
        object->AddComponent(component);
        GameObjectManager::AddObject(object);
        return component;
    }
    // A stored object with a Transform and a Sprite but no collider.
    static GameObject* AddPicture(const std::string& name, glm::vec2 position)
    {
        auto* object = new GameObject(ObjectState::Active);
        object->name = name;
        object->AddComponent(new Transform());
        object->AddComponent(new Sprite());
        object->SetPosition(position);
        GameObjectManager::AddObject(object);
        return object;
    }
    // Gives the player a Sprite, for the steps that change how it is drawn.
    Sprite* GivePlayerASprite()
    {
        auto* sprite = new Sprite();
        playerObject->AddComponent(sprite);
        return sprite;
    }

    Camera* camera = nullptr;
    float savedHeight = 0.0f;
    int savedGraphicsHeight = 0;
};

} // namespace GameplayTest
