// Time of one whole frame of a scene of N moving sprites, each 32 x 32 pixels on screen and all on
// one texture, in a 1280 x 720 window: the object update, RenderManager's Draw pass and the buffer
// swap with the next frame's clear, as the game's frame has them, without the frame-rate cap. Each
// run draws 30 warm-up frames, then times 300; the reported time is the mean of a frame.
//
// Needs a display (tools/with-display.sh provides one) and runs from the build folder, one level
// below lib/. The textures are generated into a scratch tree, which is the working directory
// meanwhile.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <glm/vec2.hpp>
#include <stb_image_write.h>

#include "BenchWindow.h"
#include "engine/Events.h"
#include "engine/Graphics.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/CoordinateSpaces.h"
#include "render/MeshManager.h"
#include "render/RenderManager.h"
#include "render/ShaderManager.h"
#include "render/Sprite.h"
#include "render/SpriteSourceManager.h"
#include "render/TextureManager.h"

using namespace VLMEngine;
using VLMEngine::Bench::RunTree;
using VLMEngine::Bench::Window;

namespace
{

constexpr int windowWidth = 1280;
constexpr int windowHeight = 720;
constexpr float spriteSize = 32.0f;
constexpr int warmUpFrames = 30;
constexpr int timedFrames = 300;
constexpr float frameTime = 1.0f / 60.0f;

// -- The scene ----------------------------------------------------------------------------------

// One moving sprite: its object (owned by the object store) and the velocity the benchmark moves it
// with, in pixels per second.
struct Mover
{
    GameObject* object;
    glm::vec2 velocity;
};

// A camera 720 world units high over the window, so that one world unit is one pixel and the world
// rectangle (0, 0)-(1280, 720) fills it.
void PlaceCamera()
{
    CameraSystem::aspect = Graphics::aspect;
    // The current camera follows nothing: its offset is its position.
    CameraSystem::currentCamera->height = static_cast<float>(Graphics::height);
    CameraSystem::currentCamera->offset = glm::vec2(Graphics::width / 2.0f, Graphics::height / 2.0f);
    UpdateWindowMatrices();
    UpdateGuiMatrices();
    UpdateCameraMatrices();
}

// N objects spread over the window on ten draw layers, each with a Transform scaled to 32 x 32
// pixels and a Sprite of the one texture, stored as scene objects.
std::vector<Mover> MakeScene(int64_t count)
{
    std::vector<Mover> movers;
    movers.reserve(static_cast<size_t>(count));
    uint32_t seed = 12345;
    const auto next = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int64_t i = 0; i < count; ++i)
    {
        auto* object = new GameObject(ObjectState::Active);
        object->name = "Block" + std::to_string(i);
        auto* transform = new Transform();
        object->AddComponent(transform);
        transform->SetScale({spriteSize, spriteSize});
        object->AddComponent(
            new Sprite(0, ShaderId::BasicColor, false, false, static_cast<int32_t>(i % 10), "block"));
        object->SetPosition({spriteSize / 2 + next() * (Graphics::width - spriteSize),
                             spriteSize / 2 + next() * (Graphics::height - spriteSize)});
        GameObjectManager::AddObject(object);
        movers.push_back({object, {(next() - 0.5f) * 400.0f, (next() - 0.5f) * 400.0f}});
    }
    return movers;
}

// Moves every sprite, turning it back at the window's edges.
void MoveAll(std::vector<Mover>& movers, float dt)
{
    const float low = spriteSize / 2;
    const float highX = static_cast<float>(Graphics::width) - spriteSize / 2;
    const float highY = static_cast<float>(Graphics::height) - spriteSize / 2;
    for (Mover& mover : movers)
    {
        const glm::vec2 position = mover.object->GetPosition();
        if ((position.x < low && mover.velocity.x < 0) || (position.x > highX && mover.velocity.x > 0))
            mover.velocity.x = -mover.velocity.x;
        if ((position.y < low && mover.velocity.y < 0) || (position.y > highY && mover.velocity.y > 0))
            mover.velocity.y = -mover.velocity.y;
        mover.object->Move(mover.velocity * dt);
    }
}

// What every run shares, made once per process: the programs live for the run and belong to the
// context they were built in, so the window is not opened twice.
struct Stage
{
    Stage()
    {
        tree.WriteImage("easy.png", 4, 255, 255);
        tree.WriteImage("block.png", 32, 230, 120);
        events.Init();
        // The systems' start-up prints the programs' attribute and uniform lists; not part of the
        // benchmark's output.
        std::streambuf* out = std::cout.rdbuf(nullptr);
        meshes.Init();
        shaders.Init();
        std::cout.rdbuf(out);
        TextureManager::aliases = {{"_Default", "easy.png"}, {"block", "block.png"}};
        TextureManager::RebuildAliasList();
        sheets.Init();
        SpriteSourceManager::GetOrCreate("block", 1, 1);
        PlaceCamera();
    }
    ~Stage()
    {
        sheets.Shutdown();
        TextureManager().Shutdown();
        meshes.Shutdown();
        events.Shutdown();
    }

    static Stage& Get()
    {
        static Stage stage;
        return stage;
    }

    RunTree tree;
    Window window{windowWidth, windowHeight, "Ossivane render benchmark"};
    Events events;
    MeshManager meshes;
    ShaderManager shaders;
    SpriteSourceManager sheets;
};

} // namespace

static void BM_SpriteFrame(benchmark::State& state)
{
    try
    {
        Stage& stage = Stage::Get();
        GameObjectManager objects;
        RenderManager renderer;
        std::vector<Mover> movers = MakeScene(state.range(0));

        const auto frame = [&]
        {
            stage.window.Present();
            MoveAll(movers, frameTime);
            objects.Update(frameTime);
            UpdateCameraMatrices();
            renderer.Draw();
        };
        for (int i = 0; i < warmUpFrames; ++i)
            frame();
        glFinish();

        for (auto _ : state)
            frame();
        glFinish();

        state.counters["sprites"] = static_cast<double>(movers.size());
        state.counters["frames_per_second"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        if (glGetError() != GL_NO_ERROR)
            state.SkipWithError("OpenGL reported an error during the frames");
        GameObjectManager::ClearObjects(ObjectState::Active);
    }
    catch (const std::exception& error)
    {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_SpriteFrame)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(timedFrames)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
