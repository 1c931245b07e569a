#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace VLMEngine
{

// The outward facing of a collision edge, one byte: the side of the edge that blocks. The player's
// jump kind reuses it (Up a ground jump, Right or Left a wall jump, Down none), and there any byte
// may be stored, so values above 3 are legal and mean "no facing".
enum class Direction : uint8_t
{
    Right = 0,
    Up = 1,
    Left = 2,
    Down = 3,
};

// The facing turned half a turn: Right <-> Left, Up <-> Down.
inline Direction OppositeDirection(Direction facing)
{
    return static_cast<Direction>((static_cast<uint8_t>(facing) - 2) & 3);
}

// The unit vector of a facing (y up); (0, 0) for any value above 3.
inline glm::vec2 DirectionToVector(Direction facing)
{
    switch (facing)
    {
        case Direction::Right:
            return {1.0f, 0.0f};
        case Direction::Up:
            return {0.0f, 1.0f};
        case Direction::Left:
            return {-1.0f, 0.0f};
        case Direction::Down:
            return {0.0f, -1.0f};
    }
    return {0.0f, 0.0f};
}

} // namespace VLMEngine
