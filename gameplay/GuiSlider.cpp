/*
 * Turns mouse button events and the cursor position into a horizontal offset on the knob's
 * Transform. The key event handler sets or clears the drag flag, and Update acts on that flag: it
 * clamps the cursor's x, rewrites the offset and posts the result. Grabbing is measured in world
 * space, while the limits are compared in the knob's own space, so GUI knobs need a conversion in
 * either direction.
 */
#include "gameplay/GuiSlider.h"

#include <algorithm>

#include <glm/vec4.hpp>

#include "data/NeoMember.h"
#include "engine/Events.h"
#include "engine/Input.h"
#include "engine/InputKey.h"
#include "gameplay/GuiButton.h"
#include "gameplay/GuiSliderMovedData.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "render/CoordinateSpaces.h"

namespace VLMEngine
{

GuiSlider::GuiSlider()
    : Component(ComponentTypeName<GuiSlider>()),
      keyChanged("Input: Key Changed", this, &GuiSlider::OnKeyChanged)
{
}

// The subscription is built anew under the same event name and bound to this copy, so a press
// reaches the copy's own handler and drag flag.
GuiSlider::GuiSlider(const GuiSlider& other)
    : Component(other), minX(other.minX), maxX(other.maxX), radius(other.radius), dragging(other.dragging),
      keyChanged(other.keyChanged.GetName(), this, &GuiSlider::OnKeyChanged)
{
}

GuiSlider* GuiSlider::Clone() const
{
    return new GuiSlider(*this);
}

void GuiSlider::OnKeyChanged(const EventData& eventData)
{
    const InputKey* keyPayload = eventData.Get<InputKey>();
    if (keyPayload == nullptr)
        return;
    const InputKey& key = *keyPayload;
    if (key.key != 0 || key.device != InputKey::Mouse)
        return;
    if (!key.pressed)
    {
        // A release ends the drag whatever else is held, or a knob let go with Shift down would stay
        // stuck to the cursor.
        dragging = false;
        return;
    }
    // Grabbing needs an active owner. The release above is handled before this test, so a drag
    // also ends while the owner is inactive.
    if (owner == nullptr || owner->state != ObjectState::Active || !GuiButton::IsPlainLeftButton(key))
        return;
    if (CursorGrabsKnob())
        dragging = true;
}

bool GuiSlider::CursorGrabsKnob() const
{
    Transform* transform = owner->GetComponent<Transform>();
    if (transform == nullptr)
        return false;
    if (transform->dirty)
        transform->RecalculateMatrix();
    glm::vec4 knob = transform->matrix * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    if (transform->IsGuiObject())
        knob = GuiToWorldMatrix * knob;
    const glm::vec2 cursor = Input::GetMouseWorldPosition();
    const float dx = knob.x - cursor.x;
    const float dy = knob.y - cursor.y;
    // Squared lengths save the root. The comparison is strict: with radius 50 a cursor off by (30,
    // 40) gives 2500 > 2500 and misses, and radius 0 grabs nothing.
    return radius * radius > dx * dx + dy * dy;
}

void GuiSlider::Update(float dt)
{
    (void)dt;
    if (!dragging)
        return;
    Transform* transform = owner->GetComponent<Transform>();
    if (transform == nullptr)
        return;
    const glm::vec2 cursor = Input::GetMouseWorldPosition();
    float c = cursor.x;
    if (transform->IsGuiObject())
        c = (WorldToGuiMatrix * glm::vec4(cursor, 0.0f, 1.0f)).x;
    // With limits 100 and 300, a cursor at 50 gives 100 and one at 350 gives 300.
    c = minX > c ? minX : std::min(maxX, c);

    // The knob's own x (GUI or world) is its position plus its offset, plus for a GUI child its
    // parent's world position and offset; the offset is chosen so that the knob stands at c.
    glm::vec2 offset = transform->GetOffset();
    const glm::vec2 placed = transform->GetWorldPosition();
    const Transform* parent =
        transform->parent != nullptr ? transform->parent->GetComponent<Transform>() : nullptr;
    if (transform->IsGuiObject() && parent != nullptr)
        offset.x = c - parent->GetOffset().x;
    else
        offset.x = c - placed.x;
    // The field is written directly, so the Transform must be marked dirty by hand for its matrix
    // to be rebuilt; y keeps its old value.
    transform->offset = offset;
    transform->MarkDirty();

    GuiSliderMovedData moved{owner->id, offset.x, offset.y};
    Events::TriggerEvent("Gui Slider Moved", moved);
}

const MemberList& GuiSlider::GetMembers()
{
    static const MemberList list = []
    {
        const EditSettings drag{3.0f, 0.0f, EditFlags::Drag};
        static NeoMember minX("Min X", &GuiSlider::GetMinX, &GuiSlider::SetMinX, drag);
        static NeoMember maxX("Max X", &GuiSlider::GetMaxX, &GuiSlider::SetMaxX, drag);
        static NeoMember radius("Radius", &GuiSlider::GetRadius, &GuiSlider::SetRadius, drag);
        return MemberList{&minX, &maxX, &radius};
    }();
    return list;
}

} // namespace VLMEngine
