// Cost of one frame of the object update in a level of N swinging platforms with the player riding
// one of them: every platform moves through its collidable, which sweeps it against the player, and
// the player's standing move reads the velocity of the platform under it.

#include <benchmark/benchmark.h>

#include "engine/Events.h"
#include "engine/FrameTiming.h"
#include "gameplay/Collider.h"
#include "gameplay/MovingPathBehavior.h"
#include "gameplay/Player.h"
#include "gameplay/Solid.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"

#include "tests/support/ColliderObjects.h"

using namespace VLMEngine;

namespace
{
constexpr float kFrame = 1.0f / 64.0f;

// A solid-to-be: a Transform and a rectangle collider (the test suites' own maker).
GameObject* Box(glm::vec2 position, glm::vec2 size)
{
    return Testing::MakeBox("", position, size);
}

// `count` platforms on swings of their own, in a grid; the player stands on the first.
void BuildLevel(int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
    {
        const glm::vec2 at(static_cast<float>(i % 50) * 600.0f, static_cast<float>(i / 50) * 400.0f);
        GameObject* platform = Box(at, {200.0f, 40.0f});
        platform->AddComponent(new Solid());
        auto* swing = new MovingPathBehavior();
        swing->SetPath(i % 2 == 0 ? glm::vec2(300.0f, 0.0f) : glm::vec2(0.0f, 200.0f));
        swing->SetPeriod(3.0f + static_cast<float>(i % 7) * 0.5f);
        platform->AddComponent(swing);
        GameObjectManager::AddObject(platform);
    }
    GameObject* object = Box({0.0f, 52.0f}, {32.0f, 64.0f});
    auto* player = new Player();
    player->fallAcceleration = 2048.0f;
    player->fallMaximumSpeed = 1024.0f;
    object->AddComponent(player);
    GameObjectManager::AddObject(object);
}
} // namespace

static void BM_SwingingPlatformsFrame(benchmark::State& state)
{
    Events events;
    events.Init();
    FrameTiming::dt = kFrame;
    BuildLevel(state.range(0));
    GameObjectManager objects;
    for (auto _ : state)
        objects.Update(kFrame);
    state.counters["platforms"] = static_cast<double>(state.range(0));
    GameObjectManager::ClearObjects(ObjectState::Active);
    FrameTiming::dt = 0.0f;
    events.Shutdown();
}
BENCHMARK(BM_SwingingPlatformsFrame)->Arg(10)->Arg(100)->Arg(1000);
