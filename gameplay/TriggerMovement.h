#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/EventData.h"
#include "engine/EventSubscription.h"
#include "objects/Component.h"

namespace VLMEngine
{

// Eases its object between two points each time a named event arrives (doors, sliding panels). The
// event starts a move toward "End Position"; when the move ends, the point it started from becomes the
// new "End Position", so the next event moves the object back. An event during a move turns it round
// where it is. The object's position is moved, or its Transform's offset (for a GUI child placed by
// its offset).
class TriggerMovement : public Component
{
public:
    // Subscribes to the default event name.
    TriggerMovement();
    // A copy of every member and field, subscribed to the same event.
    TriggerMovement(const TriggerMovement& other);

    TriggerMovement* Clone() const override { return new TriggerMovement(*this); }

    // Runs the move that an event started; nothing while idle.
    void Update(float dt) override;
    // "Event to respond to", "Move Time", "End Position", "System Size", "Is In The Out Position",
    // "Uses offset instead of position".
    const MemberList& GetMembers() override;

    // The handler of "Event to respond to", also while the owner is inactive (not on an archetype):
    // starts a move, or reverses the running one.
    void OnEvent(const EventData& event);

    // -- Member access ----------------------------------------------------------------------------

    const std::string& GetEventToRespondTo() const { return eventToRespondTo; }
    // Ends the old subscription and subscribes to the new name.
    void SetEventToRespondTo(const std::string& name);
    float GetMoveTime() const { return moveTime; }
    void SetMoveTime(float value) { moveTime = value; }
    glm::vec2 GetEndPosition() const { return endPosition; }
    void SetEndPosition(glm::vec2 value) { endPosition = value; }
    glm::vec2 GetSystemSize() const { return systemSize; }
    void SetSystemSize(glm::vec2 value) { systemSize = value; }
    bool GetIsInTheOutPosition() const { return isInTheOutPosition; }
    void SetIsInTheOutPosition(bool value) { isInTheOutPosition = value; }
    bool GetUsesOffset() const { return usesOffset; }
    void SetUsesOffset(bool value) { usesOffset = value; }

    // -- Data -------------------------------------------------------------------------------------

    // "Event to respond to": the event that starts or reverses a move.
    std::string eventToRespondTo = "GUI TRIGGER: [ name not set ]";
    // Seconds a move takes; a move that runs with 0 or less takes 1 and stores 1.
    float moveTime = 0.0f;
    // Where the next move goes.
    glm::vec2 endPosition{0.0f, 0.0f};
    // Kept, saved and copied for the level designer; the movement does not read it.
    glm::vec2 systemSize{0.0f, 0.0f};
    // "Is In The Out Position": inverted at the end of every move.
    bool isInTheOutPosition = false;
    // Move the Transform's offset instead of the object's position.
    bool usesOffset = false;

    // Where the running move started (or, after a reversal, where it was heading).
    glm::vec2 fromPoint{0.0f, 0.0f};
    bool moving = false;
    // Seconds into the running move.
    float elapsed = 0.0f;

private:
    // The point being moved: the Transform's offset, or the owner's position.
    glm::vec2 CurrentPoint() const;
    void Place(glm::vec2 point);

    EventSubscription subscription;
};

} // namespace VLMEngine
