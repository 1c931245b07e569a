/*
 * Re-arms a spent emission, then hands the frame to ParticleEmitter, which does the emitting.
 */
#include "render/PerpetualEmitterBase.h"

#include "render/SpriteSourceManager.h"

namespace VLMEngine
{

PerpetualEmitterBase::PerpetualEmitterBase(std::string_view typeName)
    : ParticleEmitter(typeName, SpriteSourceManager::Get("_Default"), {}, {}, {}, {})
{
}

void PerpetualEmitterBase::Update(float dt)
{
    if (!active)
        return;
    // A timeLeft of exactly zero already counts as spent.
    if (timeLeft <= 0.0f)
        Arm(glm::vec2(0.0f));
    ParticleEmitter::Update(dt);
}

} // namespace VLMEngine
