#pragma once

#include "render/CollisionEmitterBase.h"

namespace VLMEngine
{

// A burst of particles where the player lands on, hits or jumps off this object, on the sides its
// flags choose.
class CollisionEmitter : public CollisionEmitterBase
{
public:
    CollisionEmitter();
    CollisionEmitter(const CollisionEmitter& other) = default;

    CollisionEmitter* Clone() const override;
};

} // namespace VLMEngine
