#include "gameplay/TriggerReaction.h"

#include "data/NeoMember.h"
#include "objects/GameObject.h"

namespace VLMEngine
{

TriggerReaction::TriggerReaction(std::string_view typeName)
    : Component(typeName), subscription(kDefaultEvent, this, &TriggerReaction::OnEvent)
{
}

TriggerReaction::TriggerReaction(const TriggerReaction& other)
    : Component(other), subscription(other.subscription.GetName(), this, &TriggerReaction::OnEvent)
{
}

void TriggerReaction::SetEventToRespondTo(const std::string& name)
{
    subscription = EventSubscription(name, this, &TriggerReaction::OnEvent);
}

void TriggerReaction::OnEvent(const EventData& eventData)
{
    (void)eventData;
    // These react whatever the owner's state (a hidden panel must be able to come back), but the
    // archetype table's templates are not scene objects and never react.
    if (owner == nullptr || owner->state == ObjectState::Archetype)
        return;
    OnTrigger(*owner);
}

const MemberList& TriggerReaction::GetMembers()
{
    static const MemberList list = []
    {
        static NeoMember event("Event to respond to", &TriggerReaction::GetEventToRespondTo,
                               &TriggerReaction::SetEventToRespondTo);
        return MemberList{&event};
    }();
    return list;
}

} // namespace VLMEngine
