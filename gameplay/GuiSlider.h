#pragma once

#include "engine/EventSubscription.h"
#include "objects/Component.h"

namespace VLMEngine
{

// A knob dragged left and right with the mouse between two limits. A left press near the knob grabs
// it, any left release lets it go; while it is held the knob follows the cursor's x and "Gui Slider
// Moved" is posted every update. For a GUI knob the limits are GUI x positions.
class GuiSlider : public Component
{
public:
    GuiSlider();
    GuiSlider(const GuiSlider& other);
    GuiSlider* Clone() const override;

    void Update(float dt) override;
    // "Min X", "Max X", "Radius".
    const MemberList& GetMembers() override;

    // "Input: Key Changed": grabs the knob on a plain left press near it, while the owner is active;
    // lets it go on any left release.
    void OnKeyChanged(const EventData& eventData);

    // -- Member access ----------------------------------------------------------------------------

    float GetMinX() const { return minX; }
    void SetMinX(float value) { minX = value; }
    float GetMaxX() const { return maxX; }
    void SetMaxX(float value) { maxX = value; }
    float GetRadius() const { return radius; }
    void SetRadius(float value) { radius = value; }

    // -- Data -------------------------------------------------------------------------------------

    float minX = 0.0f;
    float maxX = 0.0f;
    // A press within this distance of the knob (in world units) grabs it.
    float radius = 0.0f;
    bool dragging = false;

private:
    // Whether the cursor is close enough to the knob to grab it.
    bool CursorGrabsKnob() const;

    EventSubscription keyChanged;
};

} // namespace VLMEngine
