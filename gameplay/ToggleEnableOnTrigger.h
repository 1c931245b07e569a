#pragma once

#include "gameplay/TriggerReaction.h"

namespace VLMEngine
{

// Flips the "Active" member of its object's TriggerButton on its event, so that a button can be
// switched off while its panel is away.
class ToggleEnableOnTrigger : public TriggerReaction
{
public:
    ToggleEnableOnTrigger() : TriggerReaction(ComponentTypeName<ToggleEnableOnTrigger>()) {}
    ToggleEnableOnTrigger* Clone() const override { return new ToggleEnableOnTrigger(*this); }

protected:
    void OnTrigger(GameObject& target) override;

private:
    ToggleEnableOnTrigger(const ToggleEnableOnTrigger& other) = default;
};

} // namespace VLMEngine
