/*
 * Differs from PerpetualEmitter only in the type name it passes to the base they share.
 */
#include "render/PerpetualEmitterTwo.h"

#include "objects/ComponentTypeName.h"

namespace VLMEngine
{

PerpetualEmitterTwo::PerpetualEmitterTwo() : PerpetualEmitterBase(ComponentTypeName<PerpetualEmitterTwo>()) {}

PerpetualEmitterTwo* PerpetualEmitterTwo::Clone() const
{
    return new PerpetualEmitterTwo(*this);
}

} // namespace VLMEngine
