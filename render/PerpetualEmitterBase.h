#pragma once

#include <string_view>

#include "render/ParticleEmitter.h"

namespace VLMEngine
{

// What PerpetualEmitter and PerpetualEmitterTwo share: a steady stream that re-arms itself for as
// long as `active` is on. Other components switch the flag (the player while it moves, a collectible
// once taken).
class PerpetualEmitterBase : public ParticleEmitter
{
public:
    // The emitter on "_Default" with the base settings, active.
    explicit PerpetualEmitterBase(std::string_view typeName);
    PerpetualEmitterBase(const PerpetualEmitterBase& other) = default;

    // Off: nothing is emitted and the rotation stands still. On: a spent emission is armed again with a
    // new count, then the emitter emits.
    void Update(float dt) override;

    bool active = true;
};

} // namespace VLMEngine
