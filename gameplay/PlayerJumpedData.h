#pragma once

#include <glm/vec2.hpp>

namespace VLMEngine
{

class Player;

// The payload of "Player jumped": where the jump left from, and who jumped.
struct PlayerJumpedData
{
    // The player's position projected onto the line of the segment it jumped from.
    glm::vec2 point{0.0f, 0.0f};
    Player* player = nullptr;
};

} // namespace VLMEngine
