/*
 * Gives the shared collision burst a second component type with its own type name and its own
 * cloning.
 */
#include "render/CollisionEmitterTwo.h"

#include "objects/ComponentTypeName.h"

namespace VLMEngine
{

CollisionEmitterTwo::CollisionEmitterTwo() : CollisionEmitterBase(ComponentTypeName<CollisionEmitterTwo>()) {}

CollisionEmitterTwo* CollisionEmitterTwo::Clone() const
{
    return new CollisionEmitterTwo(*this);
}

} // namespace VLMEngine
