#pragma once

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for the window and the OpenGL context. Stands with its display name until its own work
// lands.
class Graphics : public ISystem
{
public:
    Graphics() : ISystem("Graphics") {}

    void Update(float dt) override;

    // True once the window system has been asked to close the window.
    static bool WindowShouldClose();
};

} // namespace VLMEngine
