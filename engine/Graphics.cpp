#include "engine/Graphics.h"

#include "engine/EngineState.h"

namespace VLMEngine
{

void Graphics::Update(float)
{
    // No window yet: let the first frame finish, then end, so the game starts and stops cleanly.
    EngineState::running = false;
}

bool Graphics::WindowShouldClose()
{
    return false;
}

} // namespace VLMEngine
