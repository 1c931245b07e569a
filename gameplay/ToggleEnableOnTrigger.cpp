/*
 * Flips the active flag of the target's TriggerButton; a target without one is left as it is.
 */
#include "gameplay/ToggleEnableOnTrigger.h"

#include "gameplay/TriggerButton.h"
#include "objects/GameObject.h"

namespace VLMEngine
{

void ToggleEnableOnTrigger::OnTrigger(GameObject& target)
{
    if (TriggerButton* button = target.GetComponent<TriggerButton>())
        button->active = !button->active;
}

} // namespace VLMEngine
