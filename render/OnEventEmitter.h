#pragma once

#include <string>

#include "engine/EventSubscription.h"
#include "render/ParticleEmitter.h"

namespace VLMEngine
{

// A burst of particles from its object whenever the event it names is posted, with any payload and
// whatever the state of its object.
class OnEventEmitter : public ParticleEmitter
{
public:
    // The emitter on "_Default" with the base settings, subscribed to "Invalid Event".
    OnEventEmitter();
    // A copy of the emitter and of the event name, subscribed under it.
    OnEventEmitter(const OnEventEmitter& other);

    OnEventEmitter* Clone() const override;
    // The 22 emitter members, then "Event name".
    const MemberList& GetMembers() override;

    // Arms a burst from the object's position.
    void OnEvent(const EventData& data);

    // Stores the name as given and subscribes under it instead of the old one.
    void SetEventName(const std::string& name);
    // The name in its own letter case.
    const std::string& GetEventName() const { return eventName; }
    // Drops the handler and subscribes again under the stored name.
    void ResetSubscription();

private:
    std::string eventName = "Invalid Event";
    EventSubscription subscription;
};

} // namespace VLMEngine
