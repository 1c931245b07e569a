#pragma once

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/EventData.h"
#include "engine/EventSubscription.h"
#include "gameplay/PlayerCollidable.h"

namespace VLMEngine
{

class GameObject;

// The goal. Touching it takes the player out of play and runs the win sequence: the player spins up to
// a point above the goal, rests there spinning, a glow ("EndGlow") grows around it, the screen fades to
// white ("ScreenFade"), and the credits are asked for. The ink ("InkWave") stops rising and drifts away.
class WinOnTouch : public PlayerCollidable
{
public:
    // The stages, in order; Idle before the touch, Finished after the last.
    enum Stage : uint8_t
    {
        MovingToCenter = 0,
        AtCenter = 1,
        GlowExpanding = 2,
        FadingToWhite = 3,
        Finished = 4,
        Idle = 255,
    };

    WinOnTouch();
    // A copy keeps the sequence's values and state but forgets the objects found.
    WinOnTouch(const WinOnTouch& other);

    WinOnTouch* Clone() const override { return new WinOnTouch(*this); }
    // The four durations, "Maximum glow size".
    const MemberList& GetMembers() override;
    void Update(float dt) override;

    bool OnPlayerCollision(Player* player, glm::vec2* remaining, WorkList& workList,
                           int32_t segment) override;
    void Move(glm::vec2 delta) override;

    // Starts the sequence for `player`; a sequence already under way is left alone.
    void Start(Player* player);

    // The objects found may go away while the sequence runs.
    void OnGameObjectRemoved(const EventData& event);

    // -- Member access ----------------------------------------------------------------------------

    // Durations are at least kMinimumDuration.
    float GetDuration(size_t index) const { return durations[index]; }
    void SetDuration(size_t index, float value);
    float GetMaximumGlowSize() const { return maximumGlowSize; }
    void SetMaximumGlowSize(float value) { maximumGlowSize = value; }

    static constexpr float kMinimumDuration = 0.05f;

    // -- Data -------------------------------------------------------------------------------------

    // Seconds of each stage: spinning toward the centre, spinning at it, glow expanding, fading.
    std::array<float, 4> durations{2.0f, 1.2f, 1.5f, 2.0f};
    glm::vec2 start{0.0f, 0.0f}; // where the player was when the sequence started
    // x 0; y the rise above this object so far, worked out every frame.
    glm::vec2 centerOffset{0.0f, 0.0f};
    // What the sequence moves; null when not found (or gone since).
    GameObject* playerObject = nullptr;
    GameObject* inkWaveObject = nullptr;
    GameObject* glowObject = nullptr;
    GameObject* fadeObject = nullptr;
    float stageTimer = 0.0f; // seconds in the current stage
    float totalTime = 0.0f;  // seconds since the sequence started
    float maximumGlowSize = 4000.0f;
    // How far above this object the player ends up.
    float riseHeight = 600.0f;
    uint8_t stage = Idle;

private:
    // To the next stage; `center` is where the player is brought.
    void Advance(glm::vec2 center);

    EventSubscription objectRemoved;
};

} // namespace VLMEngine
