#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace VLMEngine
{

class GameObject;

// The payload of "Collision occured (instant)" and "Collision occured": one hit found by a swept
// collider test.
struct CollisionEventData
{
    // The point on the mover's hit segment, at the mover's position before the move.
    glm::vec2 contact{0.0f, 0.0f};
    GameObject* mover = nullptr;    // owner of the collider that was swept
    GameObject* obstacle = nullptr; // owner of the collider that was hit
    float fraction = 0.0f;          // part of the tested motion travelled before contact, 0 to 1
    float s = 0.0f;                 // where along the mover's segment, 0 to 1
    float u = 0.0f;                 // where along the obstacle's segment, 0 to 1
    int32_t moverSegment = 0;       // index in the mover's world segment list
    int32_t obstacleSegment = 0;    // index in the obstacle's world segment list
};

} // namespace VLMEngine
