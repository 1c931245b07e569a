// Cost of one frame of the first level as shipped, in the game's own full-screen window (1920 x 1080
// under tools/with-display.sh): every engine system of the game, the scene "Section1_Test" read from
// the run-time tree, the player standing at its start and the ink held either a quarter of the view
// high on the screen (argument 1) or below the view (argument 0). A frame is the Update pass and the Draw
// pass of every system, as the game's loop runs them, without the frame-rate cap (the frame time is a steady
// 1/60 s).
//
// Beside it the floor: the same frames with the drawing of sprites (and with them the ink and the
// texts), of particles and of after-images taken away, so that what is left is the objects' update,
// the clear and the swap. And the reference: the same frames drawn the way the pass drew them before
// it saved fill (RenderManager::fillOnlyWhatShows off: every sprite and the ink blended over its
// whole quad), which gives the same pixels. The three take turns in slices of ten frames, 300 frames
// each, so that a change in the machine's speed meets them alike; "cpu_x_reference" is the frame's
// process CPU as a part of the reference's.
//
// Reported per frame: wall time ("*_wall_ms") and the CPU time of the whole process, all threads
// ("*_cpu_ms"): the software rasteriser fills pixels on threads of its own, so the main thread's CPU
// time tells little about a full-screen frame.
//
// Runs from the build folder, one level below Resources/ and lib/, as the game does. The settings
// file is read from a scratch folder, so the player's own settings do not change the window.

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include "SliceTimer.h"
#include "engine/EngineState.h"
#include "engine/FrameTiming.h"
#include "engine/Graphics.h"
#include "engine/MainLoop.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/InkWaveSystem.h"
#include "render/RenderManager.h"

using namespace VLMEngine;

namespace
{

constexpr int warmUpFrames = 60;
constexpr int timedFrames = 300;
using Bench::sliceFrames;
constexpr float frameTime = 1.0f / 60.0f;
const char* const levelName = "Section1_Test";

// Systems whose Draw pass the floor leaves out: the sprites (and everything drawn in their slots:
// texts, the ink), the particles and the after-images.
bool DrawsScenery(const ISystem& system)
{
    const std::string name = system.GetName();
    return name == "RenderManager" || name == "ParticleManager" || name == "AfterImageManager";
}

// The whole game, started once per process and left in the level.
struct Game
{
    Game()
    {
        if (!std::filesystem::exists("../Resources/Data/SceneData/Section1_Test.json"))
            throw std::runtime_error("run the benchmark from the build folder (no ../Resources here)");
        std::string pattern = (std::filesystem::temp_directory_path() / "ossivane-level-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no scratch folder could be made");
        configFolder = pattern;
        setenv("XDG_CONFIG_HOME", configFolder.c_str(), 1);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);

        // Start-up prints the programs' attribute and uniform lists: not the benchmark's output.
        std::streambuf* out = std::cout.rdbuf(nullptr);
        try
        {
            CreateSystems(systems);
            SceneManager::SetScene(levelName);
            for (int i = 0; i < 10 && SceneManager::currentScene != levelName; ++i)
                Frame(true);
        }
        catch (...)
        {
            std::cout.rdbuf(out);
            throw;
        }
        std::cout.rdbuf(out);
        if (SceneManager::currentScene != levelName)
            throw std::runtime_error(std::string("the scene ") + levelName + " did not load");
        inkObject = GameObjectManager::FindObject("InkWave");
        if (inkObject == nullptr)
            throw std::runtime_error(std::string("the scene ") + levelName + " has no object InkWave");
        for (int i = 0; i < warmUpFrames; ++i)
            Frame(true);
    }
    ~Game()
    {
        ShutdownSystems(systems);
        std::error_code ignored;
        std::filesystem::remove_all(configFolder, ignored);
    }

    static Game& Get()
    {
        static Game game;
        return game;
    }

    // One frame of the game's loop, without the frame-rate cap; the ink is held `inkRise` view
    // heights above the view's bottom edge. `scenery` false leaves out the sprites, particles and
    // after-images.
    void Frame(bool scenery)
    {
        FrameTiming::dt = frameTime;
        for (ISystem* system : systems)
        {
            if (system->GetName() == std::string("Frame Rate Controller"))
                continue;
            if (EngineState::paused && !system->RunsWhilePaused())
                continue;
            system->Update(EngineState::paused ? 0.0f : frameTime);
        }
        if (inkObject != nullptr && CameraSystem::currentCamera != nullptr)
        {
            const Camera& camera = *CameraSystem::currentCamera;
            inkObject->SetPosition(
                {inkObject->GetPosition().x, camera.GetPosition().y + camera.height * (inkRise - 0.5f)});
            InkWaveSystem::inkHeight = inkObject->GetPosition().y;
        }
        for (ISystem* system : systems)
            if (scenery || !DrawsScenery(*system))
                system->Draw();
    }

    SystemList systems;
    std::filesystem::path configFolder;
    GameObject* inkObject = nullptr;
    float inkRise = 0.25f;
};

// Runs a slice of frames and waits for the last to be drawn; adds its wall seconds and the process's
// CPU nanoseconds.
template <typename Frame>
void TimeSlice(const Frame& frame, double& wall, double& cpu)
{
    wall += Bench::TimeSlice(frame, CLOCK_PROCESS_CPUTIME_ID, cpu);
}

} // namespace

static void BM_LevelFrame(benchmark::State& state)
{
    try
    {
        Game& game = Game::Get();
        game.inkRise = state.range(0) == 1 ? 0.25f : -0.5f;
        double wall = 0.0, cpu = 0.0, floorWall = 0.0, floorCpu = 0.0, referenceWall = 0.0,
               referenceCpu = 0.0;
        for (auto _ : state)
        {
            TimeSlice([&] { game.Frame(false); }, floorWall, floorCpu);
            RenderManager::fillOnlyWhatShows = false;
            TimeSlice([&] { game.Frame(true); }, referenceWall, referenceCpu);
            RenderManager::fillOnlyWhatShows = true;
            const double before = wall;
            TimeSlice([&] { game.Frame(true); }, wall, cpu);
            state.SetIterationTime((wall - before) / sliceFrames);
        }
        const double frames = static_cast<double>(state.iterations() * sliceFrames);
        state.counters["width"] = Graphics::width;
        state.counters["height"] = Graphics::height;
        state.counters["level_wall_ms"] = wall / frames * 1000.0;
        state.counters["level_cpu_ms"] = cpu / frames / 1e6;
        state.counters["reference_wall_ms"] = referenceWall / frames * 1000.0;
        state.counters["reference_cpu_ms"] = referenceCpu / frames / 1e6;
        state.counters["floor_wall_ms"] = floorWall / frames * 1000.0;
        state.counters["floor_cpu_ms"] = floorCpu / frames / 1e6;
        state.counters["cpu_x_reference"] = cpu / referenceCpu;
        state.counters["wall_x_reference"] = wall / referenceWall;
        state.counters["cpu_x_floor"] = cpu / floorCpu;
        if (glGetError() != GL_NO_ERROR)
            state.SkipWithError("OpenGL reported an error during the frames");
    }
    catch (const std::exception& error)
    {
        RenderManager::fillOnlyWhatShows = true;
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_LevelFrame)
    ->ArgName("ink_on_screen")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(timedFrames / sliceFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
