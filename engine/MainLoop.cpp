#include "engine/MainLoop.h"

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
    systems.push_back(new Trace());
    systems.push_back(new Graphics());
    systems.push_back(new Events());
    systems.push_back(new FramerateController());
    systems.push_back(new FontManager());
    systems.push_back(new Serialization());
    systems.push_back(new Input());
    systems.push_back(new Sound());
    systems.push_back(new MeshManager());
    systems.push_back(new ShaderManager());
    systems.push_back(new TextureManager());
    systems.push_back(new SpriteSourceManager());
    systems.push_back(new GameObjectManager());
    systems.push_back(new RenderManager());
    systems.push_back(new ParticleManager());
    systems.push_back(new SceneManager());
    systems.push_back(new AnimationManager());
    systems.push_back(new CameraSystem());
    systems.push_back(new AfterImageManager());
    systems.push_back(new InkWaveSystem());
    systems.push_back(new CursorManager());
    systems.push_back(new Editor());

    for (ISystem* system : systems)
        system->Init();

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

void ShutdownSystems(SystemList& systems)
{
    while (!systems.empty())
    {
        ISystem* system = systems.back();
        system->Shutdown();
        delete system;
        systems.pop_back();
    }
}

} // namespace VLMEngine
