// Time of one whole frame of a scene of N moving sprites, each 32 x 32 pixels on screen and all on
// one texture, in a 1280 x 720 window: the object update, RenderManager's Draw pass and the buffer
// swap with the next frame's clear, as the game's frame has them, without the frame-rate cap. Each
// run draws 30 warm-up frames, then times 300; the reported time is the mean of a frame.
//
// A raw GL reference runs beside it: the same quads moved the same way, drawn with the same program
// and texture from one buffer streamed every frame, in a single draw. The two take turns in slices
// of ten frames, so that a change in the machine's speed during the run meets both alike. The
// engine's frame reports its time as a multiple of the reference's ("x_reference"), the reference's
// own frame ("reference_ms") and the main thread's CPU time per sprite ("cpu_ns_per_sprite"); the GPU
// work of the software rasteriser runs on its own threads. The plain sprites show their whole
// texture untinted, which the engine draws with a program that only samples the texture; the tinted
// run gives every sprite a tint, which the engine mixes into every pixel as the reference's program
// does (with the program for whole textures, which leaves out the sheet cell).
//
// Needs a display (tools/with-display.sh provides one) and runs from the build folder, one level
// below lib/. The textures are generated into a scratch tree, which is the working directory
// meanwhile.

#include <chrono>
#include <cstdlib>
#include <ctime>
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
#include "SliceTimer.h"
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
#include "render/ShaderProgram.h"
#include "render/Sprite.h"
#include "render/SpriteBatch.h"
#include "render/SpriteSource.h"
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
using Bench::sliceFrames;
constexpr float frameTime = 1.0f / 60.0f;

// -- The scene ----------------------------------------------------------------------------------

// One moving sprite: its object (owned by the object store) and the velocity the benchmark moves it
// with, in pixels per second.
struct Mover
{
    GameObject* object;
    glm::vec2 velocity;
};

// Where each of N sprites starts and how fast it moves, in pixels per second: the same for the
// engine's scene and the reference's quads, from a fixed seed.
struct Start
{
    glm::vec2 position;
    glm::vec2 velocity;
};
std::vector<Start> Starts(int64_t count)
{
    uint32_t seed = 12345;
    const auto next = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<Start> starts(static_cast<size_t>(count));
    for (Start& start : starts)
    {
        start.position = {spriteSize / 2 + next() * (Graphics::width - spriteSize),
                          spriteSize / 2 + next() * (Graphics::height - spriteSize)};
        start.velocity = {(next() - 0.5f) * 400.0f, (next() - 0.5f) * 400.0f};
    }
    return starts;
}

// Turns a sprite at `position` back where it is past an edge of the window and still heading out.
void Bounce(glm::vec2 position, glm::vec2& velocity)
{
    const float low = spriteSize / 2;
    const float highX = static_cast<float>(Graphics::width) - spriteSize / 2;
    const float highY = static_cast<float>(Graphics::height) - spriteSize / 2;
    if ((position.x < low && velocity.x < 0) || (position.x > highX && velocity.x > 0))
        velocity.x = -velocity.x;
    if ((position.y < low && velocity.y < 0) || (position.y > highY && velocity.y > 0))
        velocity.y = -velocity.y;
}

// N objects spread over the window on ten draw layers, each with a Transform scaled to 32 x 32
// pixels and a Sprite of the one texture, stored as scene objects; tinted, each with a different
// tint.
std::vector<Mover> MakeScene(int64_t count, bool tinted)
{
    const std::vector<Start> starts = Starts(count);
    std::vector<Mover> movers;
    movers.reserve(starts.size());
    for (int64_t i = 0; i < count; ++i)
    {
        auto* object = new GameObject(ObjectState::Active);
        object->name = "Block" + std::to_string(i);
        auto* transform = new Transform();
        object->AddComponent(transform);
        transform->SetScale({spriteSize, spriteSize});
        auto* sprite =
            new Sprite(0, ShaderId::BasicColor, false, false, static_cast<int32_t>(i % 10), "block");
        if (tinted)
        {
            const float shade = static_cast<float>(i % 16) / 16.0f;
            sprite->color = {shade, 1.0f - shade, 0.5f, 0.25f + shade / 2.0f};
        }
        object->AddComponent(sprite);
        object->SetPosition(starts[static_cast<size_t>(i)].position);
        GameObjectManager::AddObject(object);
        movers.push_back({object, starts[static_cast<size_t>(i)].velocity});
    }
    return movers;
}

// Moves every sprite, turning it back at the window's edges.
void MoveAll(std::vector<Mover>& movers, float dt)
{
    for (Mover& mover : movers)
    {
        Bounce(mover.object->GetPosition(), mover.velocity);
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
        Bench::PlaceCamera();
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

// The reference scene: the same starts as MakeScene's, without objects.
struct RawQuads
{
    explicit RawQuads(int64_t count)
    {
        for (const Start& start : Starts(count))
        {
            positions.push_back(start.position);
            velocities.push_back(start.velocity);
        }
        glCreateVertexArrays(1, &vao);
        glCreateBuffers(1, &vertices);
        glCreateBuffers(1, &indices);
        std::vector<uint32_t> index;
        for (uint32_t q = 0; q < static_cast<uint32_t>(count); ++q)
            index.insert(index.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
        glNamedBufferData(indices, static_cast<GLsizeiptr>(index.size() * sizeof(uint32_t)), index.data(),
                          GL_STATIC_DRAW);
        glVertexArrayElementBuffer(vao, indices);
        glVertexArrayVertexBuffer(vao, 0, vertices, 0, 4 * sizeof(float));
        for (GLuint attribute : {0u, 1u})
        {
            glEnableVertexArrayAttrib(vao, attribute);
            glVertexArrayAttribFormat(vao, attribute, 2, GL_FLOAT, GL_FALSE, attribute * 2 * sizeof(float));
            glVertexArrayAttribBinding(vao, attribute, 0);
        }
    }
    ~RawQuads()
    {
        glDeleteBuffers(1, &vertices);
        glDeleteBuffers(1, &indices);
        glDeleteVertexArrays(1, &vao);
    }
    RawQuads(const RawQuads&) = delete;
    RawQuads& operator=(const RawQuads&) = delete;

    // Moves the quads as MoveAll moves the sprites, writes their corners in world units and draws
    // them all at once.
    void Frame(ShaderProgram& program, float dt)
    {
        corners.clear();
        for (size_t i = 0; i < positions.size(); ++i)
        {
            glm::vec2& position = positions[i];
            Bounce(position, velocities[i]);
            position += velocities[i] * dt;
            const float h = spriteSize / 2;
            corners.insert(corners.end(), {position.x + h, position.y - h, 1.0f, 1.0f, position.x + h,
                                           position.y + h, 1.0f, 0.0f, position.x - h, position.y + h, 0.0f,
                                           0.0f, position.x - h, position.y - h, 0.0f, 1.0f});
        }
        glNamedBufferData(vertices, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(),
                          GL_STREAM_DRAW);
        program.Use();
        program.SetUniformMat4("transformation", glm::mat4(1.0f));
        program.SetUniformMat4("projection", WorldToNdcMatrix);
        program.SetUniformVec4("blend_color", glm::vec4(0.0f));
        program.SetUniformFloat("alpha", 1.0f);
        SpriteSourceManager::Get("block")->SetUniforms(program, false, false);
        glBindVertexArray(vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(positions.size() * 6), GL_UNSIGNED_INT, nullptr);
        glUseProgram(0);
    }

    std::vector<glm::vec2> positions;
    std::vector<glm::vec2> velocities;
    std::vector<float> corners;
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
};

} // namespace

namespace
{
void SpriteFrame(benchmark::State& state, bool tinted)
{
    try
    {
        Stage& stage = Stage::Get();
        GameObjectManager objects;
        RenderManager renderer;
        std::vector<Mover> movers = MakeScene(state.range(0), tinted);
        ShaderProgram& program = *ShaderManager::GetProgram(ShaderId::BasicColor);
        RawQuads quads(state.range(0));

        const auto frame = [&]
        {
            stage.window.Present();
            MoveAll(movers, frameTime);
            objects.Update(frameTime);
            UpdateCameraMatrices();
            renderer.Draw();
        };
        const auto referenceFrame = [&]
        {
            stage.window.Present();
            quads.Frame(program, frameTime);
        };
        for (int i = 0; i < warmUpFrames; ++i)
        {
            referenceFrame();
            frame();
        }
        glFinish();

        RenderManager::Batch().ResetCounts();
        const Bench::AgainstReference t =
            Bench::TimeAgainstReference(state, frame, referenceFrame, CLOCK_THREAD_CPUTIME_ID);
        const double frames = t.frames;

        state.counters["sprites"] = static_cast<double>(movers.size());
        state.counters["cpu_ns_per_sprite"] = t.cpu / frames / static_cast<double>(movers.size());
        state.counters["reference_cpu_ns_per_sprite"] =
            t.referenceCpu / frames / static_cast<double>(movers.size());
        state.counters["draws_per_frame"] = static_cast<double>(RenderManager::Batch().drawsIssued) / frames;
        state.counters["texture_only_draws_per_frame"] =
            static_cast<double>(RenderManager::Batch().textureOnlyDraws) / frames;
        state.counters["whole_texture_draws_per_frame"] =
            static_cast<double>(RenderManager::Batch().wholeTextureDraws) / frames;
        state.counters["reference_ms"] = t.referenceWall / frames * 1000.0;
        state.counters["x_reference"] = t.wall / t.referenceWall;
        if (glGetError() != GL_NO_ERROR)
            state.SkipWithError("OpenGL reported an error during the frames");
        GameObjectManager::ClearObjects(ObjectState::Active);
    }
    catch (const std::exception& error)
    {
        state.SkipWithError(error.what());
    }
}
} // namespace

static void BM_SpriteFrame(benchmark::State& state)
{
    SpriteFrame(state, false);
}
BENCHMARK(BM_SpriteFrame)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(timedFrames / sliceFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

static void BM_TintedSpriteFrame(benchmark::State& state)
{
    SpriteFrame(state, true);
}
BENCHMARK(BM_TintedSpriteFrame)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(timedFrames / sliceFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
