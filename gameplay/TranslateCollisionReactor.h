#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "gameplay/CollisionReactor.h"

namespace VLMEngine
{

// Scenery that dips under the player's landing, or its jump off the top, and comes back: the sprite
// sinks at "Max bounce speed", slows under "Bounce acceleration" and rises back to its place.
class TranslateCollisionReactor : public CollisionReactor
{
public:
    TranslateCollisionReactor() : CollisionReactor(ComponentTypeName<TranslateCollisionReactor>()) {}

    TranslateCollisionReactor* Clone() const override { return new TranslateCollisionReactor(*this); }
    void Update(float dt) override;
    // "Max bounce speed", "Bounce acceleration".
    const MemberList& GetMembers() override;

    void Restart();

    float offset = 0.0f;   // how far the sprite is below its place (negative down)
    float velocity = 0.0f; // units per second
    float bounceAcceleration = 400.0f;
    float maxBounceSpeed = 50.0f;
    bool active = false;

protected:
    // Only touches of a top (an Up-facing segment) count.
    void OnPlayerHit(const CollisionEventData& hit) override;
    void OnJumpedOff(int32_t segment, glm::vec2 point) override;

private:
    TranslateCollisionReactor(const TranslateCollisionReactor& other) = default;
    bool IsTop(int32_t segment) const;
};

} // namespace VLMEngine
