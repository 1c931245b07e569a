// Cost of one object-store update pass over a scene, per object; and of reading a scene's objects
// from a cached document, per object.

#include <string>

#include <benchmark/benchmark.h>

#include "data/JsonObject.h"
#include "data/Serialization.h"
#include "engine/Events.h"
#include "objects/Component.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"

using namespace VLMEngine;

namespace
{
// The cheapest useful component: it reads its owner and keeps a sum.
class Ticker : public Component
{
public:
    Ticker() : Component(ComponentTypeName<Ticker>()) {}
    Ticker* Clone() const override { return new Ticker(*this); }
    void Update(float dt) override { total += dt + owner->position.x; }
    float total = 0.0f;
};

// Seconds per object, shown by the benchmark library in its own units (ns).
benchmark::Counter PerObject(double objects)
{
    return benchmark::Counter(objects,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

static void BM_UpdatePass(benchmark::State& state)
{
    Events events;
    events.Init();
    GameObjectManager manager;
    const int64_t count = state.range(0);
    for (int64_t i = 0; i < count; ++i)
    {
        auto* object = new GameObject(ObjectState::Active);
        object->AddComponent(new Transform());
        object->AddComponent(new Ticker());
        object->AddComponent(new Ticker());
        object->layer = static_cast<int32_t>(i % 3);
        GameObjectManager::AddObject(object);
    }
    for (auto _ : state)
        manager.Update(0.016f);
    state.counters["per_object"] = PerObject(static_cast<double>(count));
    GameObjectManager::ClearObjects(ObjectState::Active);
    events.Shutdown();
}
BENCHMARK(BM_UpdatePass)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

static void BM_ReadScene(benchmark::State& state)
{
    Events events;
    events.Init();
    GameObjectManager manager;
    GameObjectManager::RegisterComponentTypes();
    const int64_t count = state.range(0);

    // Every object clones the archetype and writes its name, position and transform, as scene files
    // written by the editor do.
    std::string text = R"({"Archetypes": {"Archetype0": {"Name": "Crate", "Pos": [0, 0],
        "Components": {"Transform": {"Scale": [64, 64]}}}}, "GameObjects": {)";
    for (int64_t i = 1; i <= count; ++i)
    {
        text += (i > 1 ? "," : "");
        text += "\"Object" + std::to_string(i) + "\": {\"Archetype\": \"Crate\", \"Name\": \"Crate" +
                std::to_string(i) + "\", \"Pos\": [" + std::to_string(i * 64) +
                ", 128], \"Components\": {\"Transform\": {\"Offset\": [1.5, 2.5], \"Rotation\": 0.25}}}";
    }
    text += "}}";
    const std::string path = "bench-scene-" + std::to_string(count) + ".json";
    Serialization::ParseDocument(path, text);
    const JsonObject root(path, 0);
    GameObjectManager::ReadObjects(root.GetObject("Archetypes"), ObjectState::Archetype);
    const JsonObject objects = root.GetObject("GameObjects");

    for (auto _ : state)
    {
        GameObjectManager::ReadObjects(objects, ObjectState::Active);
        state.PauseTiming();
        GameObjectManager::ClearObjects(ObjectState::Active);
        state.ResumeTiming();
    }
    state.counters["per_object"] = PerObject(static_cast<double>(count));
    manager.Shutdown();
    events.Shutdown();
}
BENCHMARK(BM_ReadScene)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
