#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "gameplay/CollisionReactor.h"

namespace VLMEngine
{

// Scenery that squashes and stretches when the player bumps into it or jumps off it: either one
// excursion that ends when it is back at its size, or ("Wobble in and out") a wobble about its size
// that fades out over "Wobble fade time".
class ScaleCollisionReactor : public CollisionReactor
{
public:
    ScaleCollisionReactor() : CollisionReactor(ComponentTypeName<ScaleCollisionReactor>()) {}

    ScaleCollisionReactor* Clone() const override { return new ScaleCollisionReactor(*this); }
    void Update(float dt) override;
    // "Initial scaling rate", "Scale correction strength", "Wobble in and out", "Wobble fade time"
    // (shown only with "Wobble in and out"; every call sets its visibility).
    const MemberList& GetMembers() override;

    // Starts the wobble again from the sprite's own size.
    void Restart();

    glm::vec2 value{0.0f, 0.0f}; // the stretch on each axis, 0 at the sprite's size
    glm::vec2 rate{0.0f, 0.0f};  // per second
    glm::vec2 initialScalingRate{15.0f, -15.0f};
    glm::vec2 scaleCorrectionStrength{40.0f, 40.0f};
    float fadeTimer = 0.0f;
    float wobbleFadeTime = 1.0f;
    bool active = false;
    bool wobbleInAndOut = true;

protected:
    void OnPlayerHit(const CollisionEventData& hit) override;
    void OnJumpedOff(int32_t segment, glm::vec2 point) override;

private:
    ScaleCollisionReactor(const ScaleCollisionReactor& other) = default;
    void Finish();
};

} // namespace VLMEngine
