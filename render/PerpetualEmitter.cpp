/*
 * Passes its own component type name to the base and copies itself for Clone; the emitting is
 * inherited.
 */
#include "render/PerpetualEmitter.h"

#include "objects/ComponentTypeName.h"

namespace VLMEngine
{

PerpetualEmitter::PerpetualEmitter() : PerpetualEmitterBase(ComponentTypeName<PerpetualEmitter>()) {}

PerpetualEmitter* PerpetualEmitter::Clone() const
{
    return new PerpetualEmitter(*this);
}

} // namespace VLMEngine
