#pragma once

#include <glm/vec2.hpp>

#include "gameplay/MovementBehavior.h"

namespace VLMEngine
{

// The rising ink that chases the player. Stands with its type alone until the level controller's work
// lands: the player finds it on the object "InkWave" and reads where that object is.
class InkWave : public MovementBehavior
{
public:
    InkWave() : MovementBehavior(ComponentTypeName<InkWave>()) {}

    InkWave* Clone() const override { return new InkWave(*this); }
    void GetVelocity(glm::vec2& velocity) const override { velocity = {0.0f, 0.0f}; }
};

} // namespace VLMEngine
