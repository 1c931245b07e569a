#pragma once

// The fixture of the ink and level-controller suites: a live event registry, empty stores, the game's
// own sound banks on the silent output (so the ink's loop, the music and "Distance From Ink" are the
// real ones), an empty respawn record and no scene requested. Objects are built in code: an ink wave,
// a player and checkpoints, each with a Transform, stored as scene objects.

#include <string>

#include <gtest/gtest.h>

#include "GameplayTestSupport.h"
#include "engine/Sound.h"
#include "gameplay/Checkpoint.h"
#include "gameplay/InkWave.h"
#include "gameplay/Player.h"
#include "gameplay/RespawnRecord.h"
#include "objects/SceneManager.h"

namespace GameplayTest
{

class InkFixture : public GameplayFixture
{
protected:
    void SetUp() override
    {
        GameplayFixture::SetUp();
        silent.output = Studio::OutputChoice::Silent;
        Sound::outputSettings = &silent;
        sound.Init();
        RespawnRecord::inkPosition = {0.0f, 0.0f};
        RespawnRecord::checkpointPosition = {0.0f, 0.0f};
        RespawnRecord::hasCheckpoint = false;
        SceneManager::nextScene.clear();
        SceneManager::sceneChangeRequested = false;
    }

    // The objects go first, while the sound layer and the registry are still there.
    void TearDown() override
    {
        GameObjectManager::ClearObjects(ObjectState::Active);
        GameObjectManager::ClearObjects(ObjectState::Archetype);
        sound.Shutdown();
        Sound::outputSettings = nullptr;
        RespawnRecord::hasCheckpoint = false;
        SceneManager::nextScene.clear();
        SceneManager::sceneChangeRequested = false;
        GameplayFixture::TearDown();
    }

    // A stored object with a Transform at `position`.
    static GameObject* AddObject(const std::string& name, glm::vec2 position)
    {
        auto* object = new GameObject(ObjectState::Active);
        object->name = name;
        object->AddComponent(new Transform());
        object->SetPosition(position);
        GameObjectManager::AddObject(object);
        return object;
    }

    // The stored object "InkWave" with a moving wave that keeps its speed while the player is between
    // 100 and 1000 units above it; `setUp` adjusts the wave before the object is stored.
    template <typename SetUpWave>
    InkWave* AddInk(glm::vec2 position, SetUpWave setUp)
    {
        auto* object = new GameObject(ObjectState::Active);
        object->name = "InkWave";
        object->AddComponent(new Transform());
        auto* wave = new InkWave();
        wave->isMoving = true;
        wave->lowerBound = 100.0f;
        wave->upperBound = 1000.0f;
        wave->minSpeed = 1.0f;
        wave->maxSpeed = 8.0f;
        wave->acceleration = 4.0f;
        wave->deceleration = 2.0f;
        wave->currentSpeed = 2.0f;
        setUp(*wave);
        object->AddComponent(wave);
        object->SetPosition(position);
        GameObjectManager::AddObject(object);
        inkObject = object;
        return wave;
    }
    InkWave* AddInk(glm::vec2 position)
    {
        return AddInk(position, [](InkWave&) {});
    }

    Player* AddPlayer(glm::vec2 position)
    {
        playerObject = AddObject("Player", position);
        auto* player = new Player();
        playerObject->AddComponent(player);
        return player;
    }

    // "Distance From Ink" as the sound layer holds it now.
    static float DistanceParameter()
    {
        float value = -1.0f;
        Sound::studioSystem->getParameterByName("Distance From Ink", &value);
        return value;
    }

    static bool IsPlaying(const std::string& eventKey, const std::string& owner)
    {
        return Sound::playing.count(eventKey + "_" + owner) != 0;
    }

    Sound sound;
    Studio::OutputSettings silent;
    GameObject* inkObject = nullptr;
    GameObject* playerObject = nullptr;
};

} // namespace GameplayTest
