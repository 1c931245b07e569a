#include "gameplay/SoundSlider.h"

#include "data/NeoMember.h"
#include "engine/Settings.h"
#include "engine/Sound.h"
#include "gameplay/GuiSlider.h"
#include "gameplay/GuiSliderMovedData.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"

namespace VLMEngine
{

SoundSlider::SoundSlider()
    : Component(ComponentTypeName<SoundSlider>()),
      sliderMoved("Gui Slider Moved", this, &SoundSlider::OnSliderMoved)
{
}

SoundSlider::SoundSlider(const SoundSlider& other)
    : Component(other), bus(other.bus), needsPlacement(true),
      sliderMoved(other.sliderMoved.GetName(), this, &SoundSlider::OnSliderMoved)
{
}

SoundSlider::~SoundSlider()
{
    if (settingsPending)
        WriteSettings();
}

SoundSlider* SoundSlider::Clone() const
{
    return new SoundSlider(*this);
}

void SoundSlider::Update(float dt)
{
    (void)dt;
    const GuiSlider* slider = owner->GetComponent<GuiSlider>();
    if (needsPlacement)
    {
        if (slider != nullptr)
            if (Transform* transform = owner->GetComponent<Transform>())
            {
                transform->offset.x += (slider->minX - slider->maxX) * (1.0f - Sound::GetBusVolume(bus));
                transform->MarkDirty();
            }
        needsPlacement = false;
    }
    if (settingsPending && (slider == nullptr || !slider->dragging))
    {
        settingsPending = false;
        WriteSettings();
    }
}

void SoundSlider::OnSliderMoved(const EventData& eventData)
{
    const GuiSliderMovedData* movedPayload = eventData.Get<GuiSliderMovedData>();
    if (movedPayload == nullptr)
        return;
    const GuiSliderMovedData& moved = *movedPayload;
    if (owner == nullptr || owner->state != ObjectState::Active || moved.objectId != owner->id)
        return;
    const GuiSlider* slider = owner->GetComponent<GuiSlider>();
    // Only knobs of top-level objects and their direct children are numbered: deeper knobs all
    // carry id 0, so the id alone would let one drag set every such slider's bus. The knob that
    // moved is the one being dragged.
    if (slider == nullptr || !slider->dragging)
        return;
    // Limits that coincide leave no range to read a volume from: the bus keeps its volume.
    if (!(slider->maxX != slider->minX))
        return;
    float x = owner->position.x;
    if (const Transform* transform = owner->GetComponent<Transform>();
        transform != nullptr && transform->IsGuiObject())
    {
        x = transform->GetOffset().x;
        if (transform->parent != nullptr)
            if (const Transform* parent = transform->parent->GetComponent<Transform>())
                x += parent->GetOffset().x;
    }
    const float volume = (x - slider->minX) / (slider->maxX - slider->minX);
    Sound::SetBusVolume(bus, volume);
    settingsPending = true;
}

const MemberList& SoundSlider::GetMembers()
{
    static const MemberList list = []
    {
        static NeoMember busMember("Bus", &SoundSlider::GetBus, &SoundSlider::SetBus);
        return MemberList{&busMember};
    }();
    return list;
}

} // namespace VLMEngine
