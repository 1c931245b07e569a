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

void Graphics::SetFullscreen(bool value)
{
    fullscreen = value;
}

std::array<float, 4> Graphics::GetClearColor()
{
    return {0.0f, 0.0f, 0.0f, 1.0f};
}

} // namespace VLMEngine
