#include "editor/EWDebugDraw.h"

#include "engine/Graphics.h"

namespace VLMEngine
{

void EWDebugDraw::Init()
{
    size = ImVec2(static_cast<float>(Graphics::width), static_cast<float>(Graphics::height));
    windowFlags |=
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoBringToFrontOnFocus;
    open = false;
}

} // namespace VLMEngine
