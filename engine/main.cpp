// The game's entry point: create the engine systems, run the frame loop, shut down.

#include <cstdio>
#include <exception>

#include "engine/EngineState.h"
#include "engine/MainLoop.h"
#include "engine/SoundError.h"

int main(int, char**)
{
    using namespace VLMEngine;
    try
    {
        SystemList systems;
        CreateSystems(systems);
        if (EngineState::running)
            RunMainLoop(systems);
        ShutdownSystems(systems);
    }
    catch (const std::exception& error)
    {
        // Nothing inside the engine catches these; the player must still be told why the game ended.
        std::fprintf(stderr, "Ossivane: fatal error: %s\n", error.what());
        return 1;
    }
    catch (const SoundError& error)
    {
        std::fprintf(stderr, "Ossivane: fatal error: %s\n", error.Message().c_str());
        return 1;
    }
    catch (...)
    {
        std::fprintf(stderr, "Ossivane: fatal error: unknown error\n");
        return 1;
    }
    return 0;
}
