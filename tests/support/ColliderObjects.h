#pragma once

// Objects with a Transform and a collider of a simple shape, not yet stored, for suites that run
// collisions or draw colliders.

#include <string>

#include <glm/vec2.hpp>

#include "gameplay/Collider.h"
#include "gameplay/Direction.h"
#include "objects/GameObject.h"
#include "objects/ObjectState.h"
#include "objects/Transform.h"

namespace VLMEngine::Testing
{

// An object with a Transform at `position` and a rectangle collider of `size` around it.
inline GameObject* MakeBox(const std::string& name, glm::vec2 position, glm::vec2 size,
                           ObjectState state = ObjectState::Active)
{
    auto* object = new GameObject(state);
    object->name = name;
    object->AddComponent(new Transform());
    auto* collider = new Collider();
    object->AddComponent(collider);
    collider->size = size;
    collider->layout = Collider::Rectangle;
    collider->BuildSegments();
    object->SetPosition(position);
    return object;
}

// An object with a Transform at `position` and a line collider.
inline GameObject* MakeLine(const std::string& name, glm::vec2 position, glm::vec2 size, Direction normal,
                            bool oneWay)
{
    auto* object = new GameObject(ObjectState::Active);
    object->name = name;
    object->AddComponent(new Transform());
    auto* collider = new Collider();
    object->AddComponent(collider);
    collider->BuildLineSegment(size, {0.0f, 0.0f}, normal, oneWay);
    object->SetPosition(position);
    return object;
}

} // namespace VLMEngine::Testing
