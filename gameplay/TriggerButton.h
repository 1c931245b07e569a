#pragma once

#include <string>

#include "engine/EventSubscription.h"
#include "objects/Component.h"

namespace VLMEngine
{

// A click on its object's GuiButton (or, as an anti-button, anywhere but on it) queues one or two
// named events, delivered in the next Events update; panels and doors react to them.
class TriggerButton : public Component
{
public:
    TriggerButton();
    TriggerButton(const TriggerButton& other);
    TriggerButton* Clone() const override;

    // "Event to trigger", "Second Event to trigger", "Active", "Anti-button".
    const MemberList& GetMembers() override;

    // "Input: Key pressed": a plain left click, while the owner and the button are active.
    void OnKeyPressed(const EventData& eventData);

    // -- Member access ----------------------------------------------------------------------------

    const std::string& GetEventToTrigger() const { return eventToTrigger; }
    void SetEventToTrigger(const std::string& value) { eventToTrigger = value; }
    const std::string& GetSecondEventToTrigger() const { return secondEventToTrigger; }
    void SetSecondEventToTrigger(const std::string& value) { secondEventToTrigger = value; }
    bool GetActive() const { return active; }
    void SetActive(bool value) { active = value; }
    bool GetAntiButton() const { return antiButton; }
    void SetAntiButton(bool value) { antiButton = value; }

    // -- Data -------------------------------------------------------------------------------------

    std::string eventToTrigger = "[ name not set ]";
    std::string secondEventToTrigger = "[ name not set ]";
    // Clicks are answered only while set (ToggleEnableOnTrigger flips it).
    bool active = true;
    // Answer clicks outside the button instead of on it.
    bool antiButton = false;

private:
    EventSubscription keyPressed;
};

} // namespace VLMEngine
