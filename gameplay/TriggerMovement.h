#pragma once

#include <string>

#include "objects/Component.h"

namespace VLMEngine
{

// Eases its object between two points each time a named event arrives (doors, sliding panels).
// Stands with the two members other parts read until the movement behaviours land.
class TriggerMovement : public Component
{
public:
    TriggerMovement() : Component(ComponentTypeName<TriggerMovement>()) {}

    TriggerMovement* Clone() const override { return new TriggerMovement(*this); }

    const std::string& GetEventToRespondTo() const { return eventToRespondTo; }
    bool GetIsInTheOutPosition() const { return isInTheOutPosition; }

    // "Event to respond to": the event that starts or reverses a move.
    std::string eventToRespondTo = "GUI TRIGGER: [ name not set ]";
    // "Is In The Out Position": inverted at the end of every move.
    bool isInTheOutPosition = false;
};

} // namespace VLMEngine
