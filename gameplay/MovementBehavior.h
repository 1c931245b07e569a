#pragma once

#include <string_view>

#include <glm/vec2.hpp>

#include "objects/Component.h"

namespace VLMEngine
{

// Base of the components that move their own object over time and can tell how fast: a platform
// that carries a standing player reads it, as does the editor's overlay. Subclasses write their
// object's current velocity, in units per second.
class MovementBehavior : public Component
{
public:
    explicit MovementBehavior(std::string_view typeName) : Component(typeName) {}

    virtual void GetVelocity(glm::vec2& velocity) const = 0;
};

} // namespace VLMEngine
