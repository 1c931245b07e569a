/*
 * Works out a camera's position from its target, offset and fixed axes, and swaps the owned
 * behaviour that moves it.
 */
#include "render/Camera.h"

#include "data/DropDown.h"
#include "objects/GameObject.h"
#include "render/CameraBehavior.h"
#include "render/GameplayBehavior.h"

namespace VLMEngine
{

Camera::Camera() : behavior(new CameraBehavior())
{
    behavior->Attach(this);
}

Camera::~Camera()
{
    delete behavior;
}

glm::vec2 Camera::GetPosition() const
{
    glm::vec2 position = (target != nullptr ? target->GetPosition() : glm::vec2(0.0f, 0.0f)) + offset;
    // A fixed axis ignores target and offset alike: target (100, 50), offset (10, 0) and only x
    // fixed at 300 give (300, 50).
    if (isXFixed)
        position.x = fixedX;
    if (isYFixed)
        position.y = fixedY;
    return position;
}

void Camera::SetBehavior(const DropDown& choice)
{
    const std::string name = choice.SelectedText();
    const std::string current = BehaviorTypeName(*behavior);
    if (name == current)
        return;
    const auto factory = CameraBehaviorFactories.find(name);
    // Only a choice without a selection names no type; the camera keeps what it has.
    if (factory == CameraBehaviorFactories.end())
        return;
    ReplaceBehavior(factory->second());
}

void Camera::ReplaceBehavior(CameraBehavior* newBehavior)
{
    // The old behaviour goes first, so `newBehavior` must be a different object from the current
    // one.
    delete behavior;
    behavior = newBehavior;
    behavior->Attach(this);
}

} // namespace VLMEngine
