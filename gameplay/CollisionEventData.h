#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace VLMEngine
{

class GameObject;

// The payload of "Collision occured (instant)" and "Collision occured": one hit found by a sweep.
// It lives only for the post; handlers must not keep its address.
struct CollisionEventData
{
    // The point of contact on the mover's segment, at the mover's position before the move.
    glm::vec2 contact{0.0f, 0.0f};
    // Owner of the collider that was swept; may be null for a collider on no object.
    GameObject* mover = nullptr;
    // Owner of the collider that was swept against; may be null likewise.
    GameObject* obstacle = nullptr;
    // Part of the tested motion travelled before contact, 0 to 1.
    float fraction = 0.0f;
    // Where along the mover's segment (s) and along the obstacle's segment (u) they met, 0 to 1.
    float s = 0.0f;
    float u = 0.0f;
    // Indices of the two segments in their colliders' world lists.
    int32_t moverSegment = 0;
    int32_t obstacleSegment = 0;
};

} // namespace VLMEngine
