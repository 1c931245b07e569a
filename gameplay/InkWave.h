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
    void GetVelocity(glm::vec2& velocity) const override { velocity = {0.0f, currentSpeed}; }

    // Vertical displacement applied per frame; a hazard that hurts the player writes it directly.
    float currentSpeed = 0.0f;
    // "Is Moving": the wave moves at all; the win sequence clears it.
    bool isMoving = false;
};

} // namespace VLMEngine
