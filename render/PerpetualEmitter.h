#pragma once

#include "render/PerpetualEmitterBase.h"

namespace VLMEngine
{

// A steady stream of particles from its object while `active` is on.
class PerpetualEmitter : public PerpetualEmitterBase
{
public:
    PerpetualEmitter();
    PerpetualEmitter(const PerpetualEmitter& other) = default;

    PerpetualEmitter* Clone() const override;
};

} // namespace VLMEngine
