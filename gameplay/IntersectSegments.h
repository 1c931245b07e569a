#pragma once

#include <glm/vec2.hpp>

namespace VLMEngine
{

// Where a moving edge first meets a still one: the time as a part of the motion, and the parameters
// of the meeting point along the moving edge (s) and along the still edge (u), each 0 to 1.
struct SegmentMeeting
{
    float fraction = 0.0f;
    float s = 0.0f;
    float u = 0.0f;
};

// Whether the edge `moverEdge`, starting at `startOffset` from the start of `obstacleEdge` and moving
// by `motion`, meets `obstacleEdge` at some time in [0, 1]; on a meeting `result` gets the earliest.
//
// The meetings form a line in (time, s, u) space, clipped against the unit cube with small tolerance
// windows: a line that only grazes the cube in one point is no meeting, end points of either edge do
// not count, and parallel edges that slide into each other meet at the middle of their overlap.
// Input whose meetings do not form a line (motion and both edges all parallel, or zero) is no meeting.
bool IntersectSegments(glm::vec2 motion, glm::vec2 moverEdge, glm::vec2 obstacleEdge, glm::vec2 startOffset,
                       SegmentMeeting& result);

} // namespace VLMEngine
