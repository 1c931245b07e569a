#pragma once

// StoreFixture: a live event registry, empty object stores and the game unpaused, before and after every
// test. Suites whose objects live in GameObjectManager's stores derive their fixture from it.

#include <gtest/gtest.h>

#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/FrameTiming.h"
#include "objects/GameObjectManager.h"

namespace VLMEngine::Testing
{

class StoreFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        events.Init();
        EngineState::paused = false;
        FrameTiming::dt = 0.0f;
    }
    // The stores are cleared while the registry is still live: components leave their event subscriptions
    // as they are deleted.
    void TearDown() override
    {
        GameObjectManager::ClearObjects(ObjectState::Active);
        GameObjectManager::ClearObjects(ObjectState::Archetype);
        GameObjectManager::ClearObjects(ObjectState::Inactive);
        EngineState::paused = false;
        events.Shutdown();
    }

    Events events;
};

} // namespace VLMEngine::Testing
