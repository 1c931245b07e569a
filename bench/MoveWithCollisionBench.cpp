// Cost of one player move against a level of N layer-1 solids: a standing frame's move (the ground
// press meets the floor at once, then the horizontal rest slides on: two sweeps over every solid) and
// an airborne move that hits nothing (one sweep). The counter "ns_per_solid_per_sweep" is the time of
// a move divided by the solids and by the sweeps it makes; a sweep that costs the same for every
// solid shows the same figure at every N.

#include <chrono>

#include <benchmark/benchmark.h>

#include "engine/Events.h"
#include "gameplay/Collider.h"
#include "gameplay/Player.h"
#include "gameplay/Solid.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"

#include "tests/support/ColliderObjects.h"

using namespace VLMEngine;

namespace
{
// A solid-to-be: a Transform and a rectangle collider (the test suites' own maker).
GameObject* Box(glm::vec2 position, glm::vec2 size)
{
    return Testing::MakeBox("", position, size);
}

// A floor under the player and `count - 1` solids in a grid far above it, none in the way.
Player* BuildLevel(int64_t count)
{
    GameObject* floor = Box({0.0f, -50.0f}, {4000.0f, 100.0f});
    floor->AddComponent(new Solid());
    GameObjectManager::AddObject(floor);
    for (int64_t i = 1; i < count; ++i)
    {
        GameObject* block = Box(
            {static_cast<float>(i % 100) * 150.0f - 7500.0f, 1000.0f + static_cast<float>(i / 100) * 150.0f},
            {100.0f, 100.0f});
        block->AddComponent(new Solid());
        GameObjectManager::AddObject(block);
    }
    GameObject* object = Box({0.0f, 32.0f}, {32.0f, 64.0f});
    auto* player = new Player();
    object->AddComponent(player);
    GameObjectManager::AddObject(object);
    return player;
}

void Run(benchmark::State& state, glm::vec2 start, glm::vec2 motion, int sweeps)
{
    Events events;
    events.Init();
    Player* player = BuildLevel(state.range(0));
    GameObject* owner = player->GetOwner();
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        owner->SetPosition(start);
        player->MoveWithCollision(motion, true, nullptr);
        benchmark::DoNotOptimize(owner->position);
    }
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - begin;
    state.counters["solids"] = static_cast<double>(state.range(0));
    if (state.iterations() > 0)
        state.counters["ns_per_solid_per_sweep"] =
            elapsed.count() /
            (static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)) * sweeps);
    GameObjectManager::ClearObjects(ObjectState::Active);
    events.Shutdown();
}
} // namespace

static void BM_GroundMove(benchmark::State& state)
{
    Run(state, {0.0f, 32.0f}, {4.0f, -10.5f}, 2);
}
BENCHMARK(BM_GroundMove)->Arg(100)->Arg(1000)->Arg(10000);

static void BM_AirMove(benchmark::State& state)
{
    Run(state, {0.0f, 300.0f}, {4.0f, -8.0f}, 1);
}
BENCHMARK(BM_AirMove)->Arg(100)->Arg(1000)->Arg(10000);
