/*
 * Counts each collectible event in the shared static total and in the counter's own count, then
 * rewrites the text; the second count lets a reset take back just what this counter added.
 */
#include "gameplay/PeachCounter.h"

#include <string>

#include "objects/GameObject.h"
#include "render/Text.h"

namespace VLMEngine
{

PeachCounter::PeachCounter()
    : Component(ComponentTypeName<PeachCounter>()),
      collectibleTouched("Collectible touched", this, &PeachCounter::OnCollectibleTouched)
{
}

PeachCounter::PeachCounter(const PeachCounter& other)
    : Component(other), ownCount(other.ownCount),
      collectibleTouched(other.collectibleTouched.GetName(), this, &PeachCounter::OnCollectibleTouched)
{
}

PeachCounter* PeachCounter::Clone() const
{
    return new PeachCounter(*this);
}

void PeachCounter::ShowTotal()
{
    if (owner == nullptr)
        return;
    if (Text* text = owner->GetComponent<Text>())
        text->content = "x" + std::to_string(total);
}

void PeachCounter::OnCollectibleTouched(const EventData& eventData)
{
    (void)eventData;
    // An archetype's copy is subscribed too, hence the test.
    if (owner == nullptr || owner->state != ObjectState::Active)
        return;
    total += 1;
    ownCount += 1;
    ShowTotal();
}

void PeachCounter::ResetCount()
{
    // With total 7 and ownCount 3, total returns to 4.
    total -= ownCount;
    ownCount = 0;
    ShowTotal();
}

} // namespace VLMEngine
