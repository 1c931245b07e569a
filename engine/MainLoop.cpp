#include "engine/MainLoop.h"

#include <cstdio>
#include <exception>
#include <string>

#include "data/Serialization.h"
#include "editor/Editor.h"
#include "engine/CursorManager.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/FramerateController.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "engine/Sound.h"
#include "engine/SoundError.h"
#include "engine/Trace.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "render/AfterImageManager.h"
#include "render/AnimationManager.h"
#include "render/CameraSystem.h"
#include "render/FontManager.h"
#include "render/InkWaveSystem.h"
#include "render/MeshManager.h"
#include "render/ParticleManager.h"
#include "render/RenderManager.h"
#include "render/ShaderManager.h"
#include "render/SpriteSourceManager.h"
#include "render/TextureManager.h"

namespace VLMEngine
{

void CreateSystems(SystemList& systems)
{
    EngineState::running = true;

    // The order is fixed: each Init may rely on every system before it being initialised.
    SystemList created;
    created.push_back(new Trace());
    created.push_back(new Graphics());
    created.push_back(new Events());
    created.push_back(new FramerateController());
    created.push_back(new FontManager());
    created.push_back(new Serialization());
    created.push_back(new Input());
    created.push_back(new Sound());
    created.push_back(new MeshManager());
    created.push_back(new ShaderManager());
    created.push_back(new TextureManager());
    created.push_back(new SpriteSourceManager());
    created.push_back(new GameObjectManager());
    created.push_back(new RenderManager());
    created.push_back(new ParticleManager());
    created.push_back(new SceneManager());
    created.push_back(new AnimationManager());
    created.push_back(new CameraSystem());
    created.push_back(new AfterImageManager());
    created.push_back(new InkWaveSystem());
    created.push_back(new CursorManager());
    created.push_back(new Editor());

    // A system joins the list as its Init starts, so that when an Init fails the list holds exactly
    // the systems to shut down (the failing one included: it releases what it got so far); the ones
    // never started are only deleted.
    for (size_t i = 0; i < created.size(); ++i)
    {
        systems.push_back(created[i]);
        try
        {
            created[i]->Init();
        }
        catch (...)
        {
            for (size_t later = i + 1; later < created.size(); ++later)
                delete created[later];
            throw;
        }
    }

    ReadSettings();
}

bool RunFrame(const SystemList& systems)
{
    // The frame time is fetched anew for each system: the systems before FramerateController see
    // the previous frame's value, and a pause taken mid-pass applies to every later system.
    for (ISystem* system : systems)
    {
        if (EngineState::paused && !system->RunsWhilePaused())
            continue;
        system->Update(FramerateController::GetDt());
    }
    for (ISystem* system : systems)
        system->Draw();

    if (Graphics::WindowShouldClose() || SceneManager::currentScene == "Quit")
    {
        EngineState::running = false;
        return false;
    }
    return EngineState::running;
}

void RunMainLoop(const SystemList& systems)
{
    while (EngineState::running && RunFrame(systems))
    {
    }
}

bool ShutdownSystems(SystemList& systems)
{
    bool clean = true;
    while (!systems.empty())
    {
        ISystem* system = systems.back();
        systems.pop_back();
        // One system failing to shut down must not keep the others from releasing what they hold.
        std::string failure;
        try
        {
            system->Shutdown();
        }
        catch (const std::exception& error)
        {
            failure = error.what();
        }
        catch (const SoundError& error)
        {
            failure = error.Message();
        }
        catch (...)
        {
            failure = "unknown error";
        }
        if (!failure.empty())
        {
            std::fprintf(stderr, "Ossivane: error while shutting down %s: %s\n", system->GetName(),
                         failure.c_str());
            clean = false;
        }
        delete system;
    }
    return clean;
}

} // namespace VLMEngine
