#pragma once

#include <string>

#include "engine/EventSubscription.h"
#include "objects/Component.h"

namespace VLMEngine
{

// Binds its object's GuiSlider to the volume of one sound bus: the knob starts where the saved
// volume puts it, and dragging it sets the bus volume. The settings file is saved once, when the drag
// ends (or when the slider goes away in the middle of one), not in every frame of the drag.
class SoundSlider : public Component
{
public:
    SoundSlider();
    SoundSlider(const SoundSlider& other);
    // Saves a volume set by a drag that had not ended yet.
    ~SoundSlider() override;
    SoundSlider* Clone() const override;

    // Places the knob once, then saves the settings when a drag that moved the volume has ended.
    void Update(float dt) override;
    // "Bus".
    const MemberList& GetMembers() override;

    // "Gui Slider Moved" for the owner's knob (its id, and its GuiSlider being dragged), while the
    // owner is active: sets the bus volume.
    void OnSliderMoved(const EventData& eventData);

    const std::string& GetBus() const { return bus; }
    void SetBus(const std::string& value) { bus = value; }

    // The bus key as the sound layer keys buses: no "bus:/", the master bus is "".
    std::string bus;
    // The knob is still to be put where the bus volume says.
    bool needsPlacement = true;
    // A drag changed the volume and the settings are not saved yet.
    bool settingsPending = false;

private:
    EventSubscription sliderMoved;
};

} // namespace VLMEngine
