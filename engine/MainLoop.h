#pragma once

#include <vector>

#include "engine/ISystem.h"

namespace VLMEngine
{

using SystemList = std::vector<ISystem*>;

// Creates the 22 engine systems in their fixed order, initialises each in that order, then reads
// the per-user settings. Sets EngineState::running. When an Init raises an error, `systems` holds the
// systems started so far (the failing one last) for ShutdownSystems, and the error goes on.
void CreateSystems(SystemList& systems);

// Runs one frame over `systems` (the Update pass, then the Draw pass) and applies the stop test.
// Returns false when the loop must end; EngineState::running is then false.
bool RunFrame(const SystemList& systems);

// Runs frames while EngineState::running holds and the stop test lets the loop go on.
void RunMainLoop(const SystemList& systems);

// Shuts the systems down from the last to the first, deleting each right after its Shutdown,
// and empties the list. An error raised by a Shutdown is reported on standard error and the others
// still shut down; false when there was one.
bool ShutdownSystems(SystemList& systems);

} // namespace VLMEngine
