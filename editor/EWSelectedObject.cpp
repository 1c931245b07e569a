#include "editor/EWSelectedObject.h"

#include "engine/Graphics.h"

namespace VLMEngine
{

void EWSelectedObject::Init()
{
    size = ImVec2(static_cast<float>(Graphics::width), static_cast<float>(Graphics::height));
    windowFlags |= ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoBackground;
    open = true;
}

} // namespace VLMEngine
