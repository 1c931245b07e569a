#pragma once

#include "gameplay/TriggerReaction.h"

namespace VLMEngine
{

// Switches its object between Active and Inactive on its event (a panel shown and hidden). It keeps
// listening while the object is off, so the next event brings it back. Child objects are not touched.
class TriggerActive : public TriggerReaction
{
public:
    TriggerActive() : TriggerReaction(ComponentTypeName<TriggerActive>()) {}
    TriggerActive* Clone() const override { return new TriggerActive(*this); }

protected:
    void OnTrigger(GameObject& target) override;

private:
    TriggerActive(const TriggerActive& other) = default;
};

} // namespace VLMEngine
