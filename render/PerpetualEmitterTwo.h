#pragma once

#include "render/PerpetualEmitterBase.h"

namespace VLMEngine
{

// PerpetualEmitter under a name of its own, so that one object can carry two streams.
// A steady stream of particles from its object while `active` is on.
class PerpetualEmitterTwo : public PerpetualEmitterBase
{
public:
    PerpetualEmitterTwo();
    PerpetualEmitterTwo(const PerpetualEmitterTwo& other) = default;

    PerpetualEmitterTwo* Clone() const override;
};

} // namespace VLMEngine
