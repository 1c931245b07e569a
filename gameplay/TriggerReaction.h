#pragma once

#include <string>
#include <string_view>

#include "engine/EventSubscription.h"
#include "objects/Component.h"

namespace VLMEngine
{

// The common part of the components that switch something on their own object when an event of a
// name chosen in the data arrives ("Event to respond to"). The subscription always follows the name:
// a copy subscribes to the name of its source, and renaming ends the old subscription at once.
class TriggerReaction : public Component
{
public:
    // "Event to respond to".
    const MemberList& GetMembers() override;

    std::string GetEventToRespondTo() const { return subscription.GetName(); }
    void SetEventToRespondTo(const std::string& name);

    inline static const std::string kDefaultEvent = "GUI TRIGGER: [ name not set ]";

protected:
    explicit TriggerReaction(std::string_view typeName);
    TriggerReaction(const TriggerReaction& other);

    // The event arrived for an owner that is a scene object (never for an archetype's own copy, nor
    // before the component is attached).
    virtual void OnTrigger(GameObject& target) = 0;

private:
    void OnEvent(const EventData& eventData);

    EventSubscription subscription;
};

} // namespace VLMEngine
