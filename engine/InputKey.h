#pragma once

#include <cstdint>

namespace VLMEngine
{

// The payload of every input event ("Input: Key changed", "Input: Key pressed", "Input: Key released"
// and their " (Editor running)" forms). The sender builds one on its stack for each change; handlers
// must not keep its address.
struct InputKey
{
    // Where `key` comes from.
    enum Device : uint8_t
    {
        Keyboard = 0,
        Mouse = 1,
        Gamepad = 2,
    };

    int32_t key = 0;     // GLFW key code, GLFW mouse-button number, or the gamepad button index
    uint8_t device = 0;  // a Device
    uint8_t mods = 0;    // GLFW modifier bits (1 Shift, 2 Control, 4 Alt, 8 Super); 0 for the gamepad
    uint8_t pressed = 0; // 1 when the key went down, 0 when it went up
};

} // namespace VLMEngine
