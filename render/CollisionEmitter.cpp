/*
 * Supplies the type name and cloning for one collision burst component; the behaviour comes from
 * its base.
 */
#include "render/CollisionEmitter.h"

#include "objects/ComponentTypeName.h"

namespace VLMEngine
{

CollisionEmitter::CollisionEmitter() : CollisionEmitterBase(ComponentTypeName<CollisionEmitter>()) {}

CollisionEmitter* CollisionEmitter::Clone() const
{
    return new CollisionEmitter(*this);
}

} // namespace VLMEngine
