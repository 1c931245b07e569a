// Particles and after-images:
//   BM_ParticleIntegrate/N   ParticleManager::Integrate over N live particles (none dies)
//   BM_ParticleCompact/N     Integrate over N particles of which every other one dies in the step
//   BM_ParticleUpload/N      ParticleManager::Upload of N particles into the instance buffer
//   BM_ParticleFrame/10000   one whole frame of 10,000 particles of four looks in a 1280 x 720
//                            window: integrate, upload, the instanced draw and the buffer swap with
//                            the next frame's clear, without the frame-rate cap. A reference runs
//                            beside it: the same particles integrated the same way and drawn in one
//                            instanced draw by a program that fetches one texture, the floor of what
//                            the engine's draw can cost. The two take turns in slices of ten frames,
//                            so that a change in the machine's speed meets both alike; the engine's
//                            frame reports its wall time ("x_reference") and the process's CPU time
//                            over all threads, the rasteriser's included ("cpu_x_reference"), as
//                            multiples of the reference's, and both of its own per frame.
//   BM_AfterImageFrame/1000  AfterImageManager's Update and Draw of 1,000 snapshots, with the swap
// Needs a display (tools/with-display.sh provides one) and runs from the build folder.

#include <chrono>
#include <ctime>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "BenchWindow.h"
#include "SliceTimer.h"
#include "engine/Events.h"
#include "objects/ComponentTypeName.h"
#include "render/AfterImageManager.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/CoordinateSpaces.h"
#include "render/InstancedMesh.h"
#include "render/MeshManager.h"
#include "render/ParticleEmitter.h"
#include "render/ParticleManager.h"
#include "render/ShaderManager.h"
#include "render/ShaderProgram.h"
#include "render/SpriteSourceManager.h"
#include "render/TextureManager.h"
#include "tests/support/SingleDrawParticleVertex.h"

using namespace VLMEngine;

namespace
{

constexpr int windowWidth = 1280;
constexpr int windowHeight = 720;
constexpr int warmUpFrames = 30;
constexpr int timedFrames = 300;
using Bench::sliceFrames;
constexpr float frameTime = 1.0f / 60.0f;

// Draws the warm-up frames, then one frame per timed iteration, with the GPU drained before and after the
// timing so that no frame's work is counted in the wrong place.
template <typename Frame>
void TimeFrames(benchmark::State& state, const Frame& frame)
{
    for (int i = 0; i < warmUpFrames; ++i)
        frame();
    glFinish();
    for (auto _ : state)
        frame();
    glFinish();
}

// The window, the programs, the particle mesh and four particle looks, made once per process.
struct Stage
{
    Stage()
    {
        tree.WriteImage("easy.png", 4, 255, 255);
        for (const char* name : {"a", "b", "c", "d"})
            tree.WriteImage(std::string(name) + ".png", 32, 200, 120);
        events.Init();
        std::streambuf* out = std::cout.rdbuf(nullptr); // the programs' attribute listings
        meshes.Init();
        shaders.Init();
        TextureManager().Init(); // the noise texture; the scratch tree has no alias file
        TextureManager::aliases = {
            {"_Default", "easy.png"}, {"a", "a.png"}, {"b", "b.png"}, {"c", "c.png"}, {"d", "d.png"}};
        TextureManager::RebuildAliasList();
        sheets.Init();
        particles.Init();
        afterImages.Init();
        std::cout.rdbuf(out);

        for (const char* name : {"a", "b", "c", "d"})
        {
            emitters.push_back(std::make_unique<ParticleEmitter>(
                ComponentTypeName<ParticleEmitter>(), SpriteSourceManager::GetOrCreate(name, 1, 1),
                ParticleMotionSettings{}, ParticleSpawnSettings{}, ParticleEmissionSettings{},
                ParticleAppearance{}));
            emitters.back()->SetLifetimeRange({1.0f, 2.0f});
            types.push_back(ParticleManager::TypeIndexFor(*emitters.back()));
        }

        Bench::PlaceCamera();
    }
    ~Stage()
    {
        emitters.clear();
        particles.Shutdown();
        afterImages.Shutdown();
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

    Bench::RunTree tree;
    Bench::Window window{windowWidth, windowHeight, "Ossivane particle benchmark"};
    Events events;
    MeshManager meshes;
    ShaderManager shaders;
    SpriteSourceManager sheets;
    ParticleManager particles;
    AfterImageManager afterImages;
    std::vector<std::unique_ptr<ParticleEmitter>> emitters;
    std::vector<int> types;
};

// N particles spread over the window, drifting and turning, of the four looks in turn; every other
// one has `shortLife` seconds left, the rest a minute. Into the given arrays, or the engine's.
void Fill(int64_t count, float shortLife, std::vector<ParticleInstance>& instances,
          std::vector<ParticleMotion>& motions)
{
    const std::vector<int>& types = Stage::Get().types;
    instances.resize(static_cast<size_t>(count));
    motions.resize(static_cast<size_t>(count));
    uint32_t seed = 12345;
    const auto next = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (size_t i = 0; i < static_cast<size_t>(count); ++i)
    {
        instances[i] = {{next() * windowWidth, next() * windowHeight},
                        {16.0f, 16.0f},
                        next() * 6.28f,
                        i % 2 == 0 ? shortLife : 60.0f,
                        static_cast<float>(types[i % types.size()])};
        motions[i] = {{(next() - 0.5f) * 100.0f, (next() - 0.5f) * 100.0f}, {0.0f, -10.0f}, 1.0f};
    }
}

void Fill(int64_t count, float shortLife = 60.0f)
{
    Fill(count, shortLife, ParticleManager::instances, ParticleManager::motions);
}

// The fragment half of the particles' program as it was when each fragment chose among the types'
// samplers, with a single texture fetch in place of the choice: every particle shows the first look's
// texture, with its own type's colours. Its vertex half is the tests' singleDrawParticleVertex.
constexpr const char* oneFetchFragment = R"(#version 450 core
in vec2 uv;
in vec4 blendColor;
in float alphaValue;
flat in int type;
uniform sampler2D texture_;
out vec4 fragColor;
void main()
{
    vec4 texel = texture(texture_, uv);
    float a = texel.a * alphaValue;
    if (a <= 0.0)
        discard;
    fragColor = vec4(mix(texel.rgb, blendColor.rgb, blendColor.a), a);
}
)";

// The reference: its own copy of the particles, moved by the engine's integration, uploaded whole
// into an instanced quad of its own and drawn in one instanced draw with the one-fetch program, in
// the depth state the engine draws particles in.
struct OneFetchReference
{
    explicit OneFetchReference(int64_t count)
    {
        Fill(count, 60.0f, instances, motions);
        std::streambuf* out = std::cout.rdbuf(nullptr); // the program's attribute listing
        const bool built =
            program.CompileShaderFromString(GL_VERTEX_SHADER, Testing::singleDrawParticleVertex) &&
            program.CompileShaderFromString(GL_FRAGMENT_SHADER, oneFetchFragment) && program.Build({});
        std::cout.rdbuf(out);
        if (!built)
            throw std::runtime_error("the one-fetch reference program did not build: " + program.log);
        mesh = std::make_unique<InstancedMesh>(
            std::vector<glm::vec2>{{0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}},
            std::vector<glm::vec2>{{1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}},
            std::vector<uint16_t>{1, 0, 2, 3}, GL_TRIANGLE_STRIP, ParticleManager::initialBufferBytes);
        glBindVertexArray(mesh->vao);
        mesh->SetInstanceAttributeVec2(2, offsetof(ParticleInstance, position));
        mesh->SetInstanceAttributeVec2(3, offsetof(ParticleInstance, scale));
        mesh->SetInstanceAttributeFloat(4, offsetof(ParticleInstance, angle));
        mesh->SetInstanceAttributeFloat(6, offsetof(ParticleInstance, life));
        mesh->SetInstanceAttributeFloat(5, offsetof(ParticleInstance, type));
        glBindVertexArray(0);
        const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(ParticleInstance));
        glNamedBufferData(mesh->instanceBuffer.name, bytes, nullptr, GL_DYNAMIC_DRAW);
    }

    void Frame(float dt)
    {
        instances.swap(ParticleManager::instances);
        motions.swap(ParticleManager::motions);
        ParticleManager::Integrate(dt);
        instances.swap(ParticleManager::instances);
        motions.swap(ParticleManager::motions);
        glNamedBufferSubData(mesh->instanceBuffer.name, 0,
                             static_cast<GLsizeiptr>(instances.size() * sizeof(ParticleInstance)),
                             instances.data());

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        program.Use();
        program.SetUniformMat4("projection", WorldToNdcMatrix);
        for (size_t i = 0; i < ParticleManager::slots.size(); ++i)
        {
            const ParticleTypeSlot& slot = ParticleManager::slots[i];
            if (slot.sheet == nullptr)
                continue;
            const ParticleAppearance& look = slot.appearance;
            const std::string name = "emitters_[" + std::to_string(i) + "]";
            const float colors[8] = {look.startColor.r, look.startColor.g, look.startColor.b,
                                     look.startColor.a, look.endColor.r,   look.endColor.g,
                                     look.endColor.b,   look.endColor.a};
            glUniformMatrix2x4fv(program.FindUniform(name + ".colors_"), 1, GL_FALSE, colors);
            glUniform3f(program.FindUniform(name + ".alphas_and_time_"), look.startAlpha, look.endAlpha,
                        look.longestLifetime);
        }
        BindTexture(ParticleManager::slots[0].sheet->textureKey, program.FindUniform("texture_"),
                    ParticleManager::firstTextureUnit);
        glBindVertexArray(mesh->vao);
        glDrawElementsInstanced(mesh->drawMode, mesh->IndexCount(), GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(instances.size()));
        glBindVertexArray(0);
        glDisable(GL_DEPTH_TEST);
        glUseProgram(0);
    }

    std::vector<ParticleInstance> instances;
    std::vector<ParticleMotion> motions;
    ShaderProgram program;
    std::unique_ptr<InstancedMesh> mesh;
};

template <typename Body>
void Guarded(benchmark::State& state, Body body)
{
    try
    {
        Stage::Get();
        body();
        if (glGetError() != GL_NO_ERROR)
            state.SkipWithError("OpenGL reported an error");
    }
    catch (const std::exception& error)
    {
        state.SkipWithError(error.what());
    }
    ParticleManager::Clear();
}

} // namespace

static void BM_ParticleIntegrate(benchmark::State& state)
{
    Guarded(state,
            [&]
            {
                Fill(state.range(0));
                for (auto _ : state)
                {
                    ParticleManager::Integrate(1e-6f);
                    benchmark::DoNotOptimize(ParticleManager::instances.data());
                }
                state.SetItemsProcessed(state.iterations() * state.range(0));
            });
}
BENCHMARK(BM_ParticleIntegrate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

static void BM_ParticleCompact(benchmark::State& state)
{
    Guarded(state,
            [&]
            {
                for (auto _ : state)
                {
                    state.PauseTiming();
                    Fill(state.range(0), 0.001f);
                    state.ResumeTiming();
                    ParticleManager::Integrate(frameTime);
                    benchmark::DoNotOptimize(ParticleManager::instances.data());
                }
                state.SetItemsProcessed(state.iterations() * state.range(0));
            });
}
BENCHMARK(BM_ParticleCompact)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

static void BM_ParticleUpload(benchmark::State& state)
{
    Guarded(state,
            [&]
            {
                Fill(state.range(0));
                ParticleManager::Upload(); // the buffer grows once, outside the timing
                glFinish();
                for (auto _ : state)
                    ParticleManager::Upload();
                glFinish();
                state.SetBytesProcessed(state.iterations() * state.range(0) *
                                        static_cast<int64_t>(sizeof(ParticleInstance)));
            });
}
BENCHMARK(BM_ParticleUpload)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

static void BM_ParticleFrame(benchmark::State& state)
{
    Guarded(state,
            [&]
            {
                Stage& stage = Stage::Get();
                Fill(state.range(0));
                OneFetchReference reference(state.range(0));
                const auto frame = [&]
                {
                    stage.window.Present();
                    stage.particles.Update(frameTime);
                    stage.particles.Draw();
                };
                const auto referenceFrame = [&]
                {
                    stage.window.Present();
                    reference.Frame(frameTime);
                };
                for (int i = 0; i < warmUpFrames; ++i)
                {
                    referenceFrame();
                    frame();
                }
                glFinish();

                const Bench::AgainstReference t =
                    Bench::TimeAgainstReference(state, frame, referenceFrame, CLOCK_PROCESS_CPUTIME_ID);
                state.counters["particles"] = static_cast<double>(ParticleManager::instances.size());
                state.counters["x_reference"] = t.wall / t.referenceWall;
                state.counters["cpu_x_reference"] = t.cpu / t.referenceCpu;
                state.counters["reference_ms"] = t.referenceWall / t.frames * 1000.0;
                state.counters["cpu_ms"] = t.cpu / t.frames / 1e6;
                state.counters["reference_cpu_ms"] = t.referenceCpu / t.frames / 1e6;
            });
}
BENCHMARK(BM_ParticleFrame)
    ->Arg(10000)
    ->Iterations(timedFrames / sliceFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

static void BM_AfterImageFrame(benchmark::State& state)
{
    Guarded(state,
            [&]
            {
                Stage& stage = Stage::Get();
                SpriteSource* sheet = SpriteSourceManager::Get("a");
                for (int64_t i = 0; i < state.range(0); ++i)
                {
                    AfterImageSnapshot snapshot;
                    const glm::vec3 place(static_cast<float>(i % 40) * 32.0f + 16.0f,
                                          static_cast<float>(i / 40 % 22) * 32.0f + 16.0f, 0.0f);
                    snapshot.transform = glm::scale(glm::translate(glm::mat4(1.0f), place), glm::vec3(32.0f));
                    snapshot.meshIndex = MeshManager::quadMesh;
                    snapshot.drawMode = GL_TRIANGLE_STRIP;
                    snapshot.indexCount = MeshManager::meshes[MeshManager::quadMesh]->IndexCount();
                    snapshot.sheet = sheet;
                    snapshot.lifetime = 1e9f; // none expires during the run
                    AfterImageManager::snapshots.push_front(snapshot);
                }
                const auto frame = [&]
                {
                    stage.window.Present();
                    stage.afterImages.Update(frameTime);
                    stage.afterImages.Draw();
                };
                TimeFrames(state, frame);
                state.counters["snapshots"] = static_cast<double>(state.range(0));
                AfterImageManager::snapshots.clear();
            });
}
BENCHMARK(BM_AfterImageFrame)
    ->Arg(1000)
    ->Iterations(timedFrames)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
