#pragma once

#include <cstdint>

#include "engine/ISystem.h"

namespace VLMEngine
{

// The payload of every input event.
struct InputKey
{
    int32_t key = 0;     // GLFW key code, mouse-button number or raw gamepad button index
    uint8_t device = 0;  // 0 keyboard, 1 mouse, 2 gamepad
    uint8_t mods = 0;    // GLFW modifier bits: 1 Shift, 2 Control, 4 Alt, 8 Super
    uint8_t pressed = 0; // 1 went down, 0 went up
};

// The engine system for keys, mouse buttons and the gamepad. Stands with its display name until its own work
// lands.
class Input : public ISystem
{
public:
    Input() : ISystem("Input") {}
};

} // namespace VLMEngine
