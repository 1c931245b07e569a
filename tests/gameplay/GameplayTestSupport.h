#pragma once

// Objects with colliders, documents made from text and event recorders, shared by the gameplay suites.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/JsonObject.h"
#include "data/Serialization.h"
#include "engine/EngineState.h"
#include "engine/EventSubscription.h"
#include "engine/Events.h"
#include "engine/FrameTiming.h"
#include "gameplay/Collider.h"
#include "gameplay/CollisionEventData.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"
#include "tests/support/ColliderObjects.h"
#include "tests/support/EventCounter.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TestDocument.h"

namespace GameplayTest
{

using namespace VLMEngine;

using Testing::MakeBox;
using Testing::MakeLine;

inline Collider* ColliderOf(const GameObject* object)
{
    return object->GetComponent<Collider>();
}

using VLMEngine::Testing::Document;

// Records every post of one event whose payload is a CollisionEventData.
struct CollisionRecorder
{
    explicit CollisionRecorder(const std::string& name) : subscription(name, this, &CollisionRecorder::On) {}
    void On(const EventData& event) { hits.push_back(*event.Get<CollisionEventData>()); }
    std::vector<CollisionEventData> hits;
    EventSubscription subscription;
};

using VLMEngine::Testing::EventCounter;

// A live event registry, empty stores and the game unpaused, before and after every test.
using GameplayFixture = VLMEngine::Testing::StoreFixture;

} // namespace GameplayTest
