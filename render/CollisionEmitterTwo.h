#pragma once

#include "render/CollisionEmitterBase.h"

namespace VLMEngine
{

// CollisionEmitter under a name of its own, so that one object can carry two collision bursts.
// A burst of particles where the player lands on, hits or jumps off this object, on the sides its
// flags choose.
class CollisionEmitterTwo : public CollisionEmitterBase
{
public:
    CollisionEmitterTwo();
    CollisionEmitterTwo(const CollisionEmitterTwo& other) = default;

    CollisionEmitterTwo* Clone() const override;
};

} // namespace VLMEngine
