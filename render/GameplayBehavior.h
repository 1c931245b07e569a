#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/EventData.h"
#include "engine/EventSubscription.h"
#include "render/CameraBehavior.h"

namespace VLMEngine
{

class GameObject;

// The play camera's behaviour: when the player lands on a surface, the camera eases, axis by axis at a
// set speed, toward a point shifted from the contact point by a fraction of half the view; optionally
// kept inside a rectangle of the world and within a distance of the followed object.
class GameplayBehavior : public CameraBehavior
{
public:
    // Subscribes to "Collision occured" and "Collision occured (instant)".
    GameplayBehavior();

    // Eases toward the goal; nothing while the camera follows nothing.
    void Update(float seconds) override;
    // The ten camera members, then "Velocity", "Offset From Center", "Has Screen Boundaries",
    // "Max Position", "Min Position", "Has Max Distance", "Max Distance From Target".
    const MemberList& GetMembers() override;
    // Stores the camera and starts at rest where it looks now (the target's position plus the offset).
    void Attach(Camera* attachedCamera) override;

    static CameraBehavior* Create() { return new GameplayBehavior(); }

    // Handler of both collision events: a landing on a surface starts a new ease toward it.
    void OnCollision(const EventData& eventData);
    // Keeps `current` within the maximum distance of the target (when that limit is on).
    void ClampToMaxDistance(glm::vec2 targetPosition);

    // Whether the camera eases to a collision with `obstacle`: objects cloned from an archetype whose
    // name holds "PLATFORM", others whose own name holds "PLATFORM", "TRUNK" or "STANDABLE" (both
    // compared in upper case).
    static bool IsLandingSurface(const GameObject& obstacle);

    // -- Member accessors -------------------------------------------------------------------------

    glm::vec2 GetVelocity() const { return velocity; }
    void SetVelocity(glm::vec2 value) { velocity = value; }
    glm::vec2 GetOffsetFromCenter() const { return offsetFromCenter; }
    void SetOffsetFromCenter(glm::vec2 value) { offsetFromCenter = value; }
    // Reading it also shows "Max Position" and "Min Position" in the editor while it is set.
    bool GetHasScreenBoundaries() const;
    void SetHasScreenBoundaries(bool value) { hasScreenBoundaries = value; }
    glm::vec2 GetMaxPosition() const { return maxPosition; }
    void SetMaxPosition(glm::vec2 value) { maxPosition = value; }
    glm::vec2 GetMinPosition() const { return minPosition; }
    void SetMinPosition(glm::vec2 value) { minPosition = value; }
    // Reading it also shows "Max Distance From Target" in the editor while it is set.
    bool GetHasMaxDistance() const;
    void SetHasMaxDistance(bool value) { hasMaxDistance = value; }
    glm::vec2 GetMaxDistance() const { return maxDistance; }
    // Each component is kept between the offset from center and 1.
    void SetMaxDistance(glm::vec2 value);

    // -- Data -------------------------------------------------------------------------------------

    glm::vec2 start{0.0f, 0.0f};            // where the current ease began
    glm::vec2 goal{0.0f, 0.0f};             // where it ends
    glm::vec2 current{0.0f, 0.0f};          // the camera position this behaviour produces
    glm::vec2 timers{0.0f, 0.0f};           // seconds into the ease, per axis
    glm::vec2 velocity{100.0f, 100.0f};     // world units per second, per axis
    glm::vec2 durations{1.0f, 1.0f};        // seconds the ease takes, per axis
    glm::vec2 offsetFromCenter{1.0f, 1.0f}; // goal offset, as a fraction of half the view
    bool hasMaxDistance = false;
    glm::vec2 maxDistance{1.0f, 1.0f}; // as a fraction of half the view
    bool hasScreenBoundaries = false;
    glm::vec2 maxPosition{0.0f, 0.0f};
    glm::vec2 minPosition{0.0f, 0.0f};

private:
    EventSubscription collision;
    EventSubscription instantCollision;
};

} // namespace VLMEngine
