/*
 * Turns a key press into two queued events once it passes a chain of checks on payload, state, key
 * and mouse position. Each instance listens through its own subscription, so a click reaches every
 * live button and each decides for itself whether to answer. The settings that steer this are
 * exposed by name through the member list.
 */
#include "gameplay/TriggerButton.h"

#include <cstdint>
#include <string>

#include "data/NeoMember.h"
#include "engine/Events.h"
#include "engine/Input.h"
#include "engine/InputKey.h"
#include "gameplay/GuiButton.h"
#include "objects/GameObject.h"

namespace VLMEngine
{

TriggerButton::TriggerButton()
    : Component(ComponentTypeName<TriggerButton>()),
      keyPressed("Input: Key pressed", this, &TriggerButton::OnKeyPressed)
{
}

// The subscription is built anew with this, because the handler must run on the copy and not on
// the source.
TriggerButton::TriggerButton(const TriggerButton& other)
    : Component(other), eventToTrigger(other.eventToTrigger),
      secondEventToTrigger(other.secondEventToTrigger), active(other.active), antiButton(other.antiButton),
      keyPressed(other.keyPressed.GetName(), this, &TriggerButton::OnKeyPressed)
{
}

TriggerButton* TriggerButton::Clone() const
{
    return new TriggerButton(*this);
}

void TriggerButton::OnKeyPressed(const EventData& eventData)
{
    const InputKey* keyPayload = eventData.Get<InputKey>();
    if (keyPayload == nullptr)
        return;
    const InputKey& key = *keyPayload;
    if (owner == nullptr || owner->state != ObjectState::Active || !active ||
        !GuiButton::IsPlainLeftButton(key))
        return;
    const GuiButton* button = owner->GetComponent<GuiButton>();
    // Equal values reject the click: over the button (true) with antiButton false goes on, over it
    // with antiButton true returns. Without a GuiButton even an anti-button stays silent.
    if (button == nullptr || button->IsMouseOver(Input::GetMouseWorldPosition()) == antiButton)
        return;
    const int32_t nothing = 0;
    // The names are a designer's: a handler of one that expects a payload finds none it can read, and
    // the trace of that names this button.
    const std::string origin = "the TriggerButton of \"" + owner->name + "\"";
    Events::QueueEvent(eventToTrigger, nothing, origin.c_str());
    Events::QueueEvent(secondEventToTrigger, nothing, origin.c_str());
}

const MemberList& TriggerButton::GetMembers()
{
    // Built on the first call and shared by all instances; the list holds pointers, so the members
    // must be static too.
    static const MemberList list = []
    {
        static NeoMember first("Event to trigger", &TriggerButton::GetEventToTrigger,
                               &TriggerButton::SetEventToTrigger);
        static NeoMember second("Second Event to trigger", &TriggerButton::GetSecondEventToTrigger,
                                &TriggerButton::SetSecondEventToTrigger);
        static NeoMember active("Active", &TriggerButton::GetActive, &TriggerButton::SetActive);
        static NeoMember anti("Anti-button", &TriggerButton::GetAntiButton, &TriggerButton::SetAntiButton);
        return MemberList{&first, &second, &active, &anti};
    }();
    return list;
}

} // namespace VLMEngine
