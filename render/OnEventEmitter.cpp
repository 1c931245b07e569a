/*
 * Arms one burst of particles each time a named event is handled, leaving the emission itself to
 * the base class's Update. The event name and the subscription must stay in step, so both
 * constructors and the name setter end in ResetSubscription.
 */
#include "render/OnEventEmitter.h"

#include "data/NeoMember.h"
#include "objects/ComponentTypeName.h"
#include "render/SpriteSourceManager.h"

namespace VLMEngine
{

OnEventEmitter::OnEventEmitter()
    : ParticleEmitter(ComponentTypeName<OnEventEmitter>(), SpriteSourceManager::Get("_Default"), {}, {}, {},
                      {})
{
    ResetSubscription();
}

OnEventEmitter::OnEventEmitter(const OnEventEmitter& other)
    : ParticleEmitter(other), eventName(other.eventName)
{
    // The subscription is not copied: it is bound to the other emitter's address, so the copy
    // makes its own for `this`.
    ResetSubscription();
}

OnEventEmitter* OnEventEmitter::Clone() const
{
    return new OnEventEmitter(*this);
}

void OnEventEmitter::OnEvent(const EventData&)
{
    Arm(glm::vec2(0.0f));
}

void OnEventEmitter::SetEventName(const std::string& name)
{
    eventName = name;
    ResetSubscription();
}

void OnEventEmitter::ResetSubscription()
{
    subscription.Unsubscribe();
    subscription = EventSubscription(eventName, this, &OnEventEmitter::OnEvent);
}

const MemberList& OnEventEmitter::GetMembers()
{
    static const MemberList list = []
    {
        MemberList members;
        CloneMembers(members, ParticleEmitter::EmitterMembers());
        static NeoMember name("Event name", &OnEventEmitter::GetEventName, &OnEventEmitter::SetEventName);
        members.push_back(&name);
        return members;
    }();
    return list;
}

} // namespace VLMEngine
