#include "gameplay/TriggerActive.h"

#include "objects/GameObject.h"

namespace VLMEngine
{

void TriggerActive::OnTrigger(GameObject& target)
{
    // SetState tells every component, in list order, the state the object had before.
    if (target.state == ObjectState::Active)
        target.SetState(ObjectState::Inactive);
    else if (target.state == ObjectState::Inactive)
        target.SetState(ObjectState::Active);
}

} // namespace VLMEngine
