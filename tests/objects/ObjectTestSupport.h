#pragma once

// Test components and a fixture shared by the object suites.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/FrameTiming.h"
#include "objects/Component.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"
#include "tests/support/StoreFixture.h"

namespace ObjectTest
{

using namespace VLMEngine;

// Writes every hook it receives to a shared log as "<tag>:<hook>", can lower its owner's update
// layer, and runs an optional action from its Update.
class Probe : public Component
{
public:
    explicit Probe(std::vector<std::string>* log = nullptr, std::string tag = "", int32_t clampTo = 2)
        : Component(ComponentTypeName<Probe>()), log(log), tag(std::move(tag)), clampTo(clampTo)
    {
    }
    Probe(const Probe& other) = default;
    ~Probe() override { Record("Destroy"); }

    void Init() override
    {
        initState = owner != nullptr ? static_cast<int>(owner->state) : -1;
        Record("Init");
    }
    void Shutdown(GameObject* shutdownOwner) override
    {
        Record(shutdownOwner == owner ? "Shutdown" : "Shutdown(wrong owner)");
    }
    void OnStateChanged(ObjectState previous) override
    {
        Record("State" + std::to_string(static_cast<int>(previous)));
    }
    Probe* Clone() const override { return new Probe(*this); }
    void Update(float dt) override
    {
        lastDt = dt;
        ++updates;
        Record("Update");
        if (onUpdate)
            onUpdate(*this);
    }
    void Draw() override { Record("Draw"); }
    void ClampLayer(int32_t& layer) override { layer = std::min(layer, clampTo); }

    void Record(const std::string& hook)
    {
        if (log != nullptr)
            log->push_back(tag + ":" + hook);
    }

    std::vector<std::string>* log;
    std::string tag;
    int32_t clampTo;
    int initState = -2;
    int updates = 0;
    float lastDt = -1.0f;
    std::function<void(Probe&)> onUpdate;
};

// Makes an object with a Transform (when asked) and one probe.
inline GameObject* MakeObject(const std::string& name, std::vector<std::string>* log = nullptr,
                              bool withTransform = true, ObjectState state = ObjectState::Active)
{
    auto* object = new GameObject(state);
    object->name = name;
    if (withTransform)
        object->AddComponent(new Transform());
    object->AddComponent(new Probe(log, name));
    return object;
}

inline Probe* ProbeOf(const GameObject* object)
{
    return object->GetComponent<Probe>();
}

// Every test starts and ends with empty stores, a live event registry and the game unpaused.
class StoreTest : public VLMEngine::Testing::StoreFixture
{
protected:
    // Probes of stored objects may log until TearDown deletes them, so the log outlives the test body.
    std::vector<std::string> log;
};

} // namespace ObjectTest
