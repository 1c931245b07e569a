// The game's entry point: create the engine systems, run the frame loop, shut down.

#include <cstdio>
#include <exception>
#include <string>

#include "engine/EngineState.h"
#include "engine/MainLoop.h"
#include "engine/SoundError.h"

int main(int, char**)
{
    using namespace VLMEngine;
    int status = 0;
    SystemList systems;
    bool failed = true;
    std::string fatal = "unknown error";
    try
    {
        CreateSystems(systems);
        if (EngineState::running)
            RunMainLoop(systems);
        failed = false;
    }
    catch (const std::exception& error)
    {
        fatal = error.what();
    }
    catch (const SoundError& error)
    {
        fatal = error.Message();
    }
    catch (...)
    {
    }
    if (failed)
    {
        // Nothing inside the engine catches these; the player must still be told why the game ended.
        std::fprintf(stderr, "Ossivane: fatal error: %s\n", fatal.c_str());
        status = 1;
    }
    // On a fatal error too: what was started is shut down, in reverse order, as after a normal run.
    if (!ShutdownSystems(systems))
        status = 1;
    return status;
}
