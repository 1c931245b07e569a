#pragma once

#include <cstdint>

namespace VLMEngine
{

// The player's input actions; 0 names none. The values index Player::actions.
enum class PlayerAction : uint8_t
{
    None = 0,
    Left = 1,
    Right = 2,
    Down = 3,
    Jump = 4,
    Dash = 5,
    Teleport = 6, // a debug action: to the mouse
};

// The state of one action: how many of its bound keys are down, and two bits that last one frame.
struct ActionState
{
    uint8_t held = 0;      // 6 bits
    bool pressed = false;  // the count went from 0 to 1 this frame
    bool released = false; // the count went back to 0 this frame
};

} // namespace VLMEngine
