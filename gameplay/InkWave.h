#pragma once

#include <glm/vec2.hpp>

#include "engine/EventData.h"
#include "engine/EventSubscription.h"
#include "gameplay/MovementBehavior.h"

namespace VLMEngine
{

class GameObject;
class Player;

// The rising ink that chases the player upward. Its speed follows the vertical distance to the player:
// it slows while the player is close above it and speeds up while the player gets away. It tells the
// sound layer how close it is ("Distance From Ink", in three bands), plays its rising loop, slows for a
// while after each checkpoint and publishes its height for the shader-drawn ink, which its Draw slot
// draws. A reversed wave only sinks. The ink kills through a hazard on the same object, not here.
class InkWave : public MovementBehavior
{
public:
    // Reads the range of "Distance From Ink" from the sound layer (0 to 0 when it cannot).
    InkWave();
    // Stops the loop when it was started and sets "Distance From Ink" to the far band.
    ~InkWave() override;

    // Every member, the parameter range and the cached player; the copy starts at "Starting Speed",
    // without its loop and without a slow-down running.
    InkWave* Clone() const override;
    void Update(float dt) override;
    // The shader-drawn ink, at this object's place in the draw order.
    void Draw() override;
    const MemberList& GetMembers() override;
    // (0, currentSpeed), also while reversed.
    void GetVelocity(glm::vec2& velocity) const override { velocity = {0.0f, currentSpeed}; }

    // The band of a distance from the ink to the player: 0 close, 1 middle, 2 far.
    static float DistanceBand(float distance);
    // The band as sent, held inside the parameter's range.
    float ParameterValue(float distance) const;

    void OnVisualsToggled(const EventData& event);
    void OnCheckpoint(const EventData& event);
    void OnGameObjectRemoved(const EventData& event);

    // The player component this wave chases; null until found, and again once it or its object goes.
    Player* GetPlayer() const { return player; }

    static constexpr const char* loopSound = "SFX/SFX_RisingInk_Loop";
    static constexpr float closeDistance = 700.0f;
    static constexpr float farDistance = 1700.0f;
    static constexpr float farBand = 2.0f;

    // -- Members ----------------------------------------------------------------------------------

    float startingSpeed = 0.0f; // also the sinking speed while reversed, units per second
    float maxSpeed = 0.0f;      // ceiling while accelerating
    float minSpeed = 0.0f;      // floor while decelerating
    float lowerBound = 0.0f;    // below this distance the wave decelerates
    float upperBound = 0.0f;    // above this distance the wave accelerates
    float deceleration = 0.0f;  // per second
    float acceleration = 0.0f;  // per second
    // "Is Moving": the wave moves at all; the win sequence clears it.
    bool isMoving = false;
    float slowTime = 0.0f;       // seconds of slow-down after a checkpoint; 0 switches it off
    float slowPercentage = 1.0f; // factor on the move while slowed
    bool isReversed = false;

    // -- State ------------------------------------------------------------------------------------

    float distanceParameterMin = 0.0f;
    float distanceParameterMax = 0.0f;
    bool loopStarted = false;
    float slowTimer = 0.0f; // seconds left of the slow-down; 0 when none runs
    // Vertical displacement applied per frame (not per second); a hazard that hurts the player writes
    // it directly.
    float currentSpeed = 0.0f;
    bool reverseArmed = false; // the reversed wave has passed its first frame

private:
    InkWave(const InkWave& other);
    void Subscribe();
    // Forgets the player when its component left its object since it was found.
    void CheckPlayer();

    // The player and its object; both null until found.
    Player* player = nullptr;
    GameObject* playerObject = nullptr;

    EventSubscription visualsToggled;
    EventSubscription checkpoint;
    EventSubscription objectRemoved;
};

} // namespace VLMEngine
