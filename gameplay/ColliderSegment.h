#pragma once

#include <glm/vec2.hpp>

#include "gameplay/Direction.h"

namespace VLMEngine
{

// One straight, one-sided collision edge: from `start` to `start + edge`, blocking on its `facing`
// side only.
struct ColliderSegment
{
    glm::vec2 start{0.0f, 0.0f};
    // The second end point minus the first.
    glm::vec2 edge{0.0f, 0.0f};
    // The side that blocks; also the edge's outward normal.
    Direction facing = Direction::Right;
};

} // namespace VLMEngine
