#include "gameplay/TriggerMovement.h"

#include <algorithm>
#include <utility>

#include "data/NeoMember.h"
#include "gameplay/EaseInOut.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"

namespace VLMEngine
{

namespace
{
// The length of a move as it runs: a time of 0 or less means one second.
float EffectiveMoveTime(float& moveTime)
{
    if (moveTime <= 0.0f)
        moveTime = 1.0f;
    return moveTime;
}
} // namespace

TriggerMovement::TriggerMovement()
    : Component(ComponentTypeName<TriggerMovement>()),
      subscription(eventToRespondTo, this, &TriggerMovement::OnEvent)
{
}

TriggerMovement::TriggerMovement(const TriggerMovement& other)
    : Component(other), eventToRespondTo(other.eventToRespondTo), moveTime(other.moveTime),
      endPosition(other.endPosition), systemSize(other.systemSize),
      isInTheOutPosition(other.isInTheOutPosition), usesOffset(other.usesOffset), fromPoint(other.fromPoint),
      moving(other.moving), elapsed(other.elapsed),
      subscription(eventToRespondTo, this, &TriggerMovement::OnEvent)
{
}

void TriggerMovement::SetEventToRespondTo(const std::string& name)
{
    subscription.Unsubscribe();
    eventToRespondTo = name;
    subscription = EventSubscription(eventToRespondTo, this, &TriggerMovement::OnEvent);
}

glm::vec2 TriggerMovement::CurrentPoint() const
{
    if (usesOffset)
    {
        const Transform* transform = owner->GetComponent<Transform>();
        return transform != nullptr ? transform->offset : glm::vec2(0.0f, 0.0f);
    }
    return owner->position;
}

void TriggerMovement::Place(glm::vec2 point)
{
    Transform* transform = owner->GetComponent<Transform>();
    if (usesOffset)
    {
        if (transform == nullptr)
            return;
        transform->offset = point;
        transform->MarkDirty();
        return;
    }
    owner->position = point;
    if (transform != nullptr)
        transform->MarkDirty();
}

void TriggerMovement::OnEvent(const EventData& event)
{
    (void)event;
    // Inactive objects (hidden panels) move too, so that they are in place when shown. An archetype
    // is never updated: a move started on it would never end, and every later copy of it would start
    // in the middle of that move.
    if (owner == nullptr || owner->state == ObjectState::Archetype)
        return;
    if (moving)
    {
        // Turn round where it stands: what was left of the way out is the way back.
        elapsed = std::max(0.0f, EffectiveMoveTime(moveTime) - elapsed);
        std::swap(fromPoint, endPosition);
        return;
    }
    moving = true;
    fromPoint = CurrentPoint();
}

void TriggerMovement::Update(float dt)
{
    if (!moving || owner == nullptr)
        return;
    const float duration = EffectiveMoveTime(moveTime);
    elapsed = std::min(elapsed + dt, duration);
    const float e = EaseInOut(elapsed / duration);
    Place(fromPoint + (endPosition - fromPoint) * e);
    if (elapsed == duration)
    {
        endPosition = fromPoint;
        moving = false;
        elapsed = 0.0f;
        isInTheOutPosition = !isInTheOutPosition;
    }
}

const MemberList& TriggerMovement::GetMembers()
{
    static const MemberList list = []
    {
        static NeoMember event("Event to respond to", &TriggerMovement::GetEventToRespondTo,
                               &TriggerMovement::SetEventToRespondTo);
        static NeoMember time("Move Time", &TriggerMovement::GetMoveTime, &TriggerMovement::SetMoveTime);
        static NeoMember end("End Position", &TriggerMovement::GetEndPosition,
                             &TriggerMovement::SetEndPosition);
        static NeoMember size("System Size", &TriggerMovement::GetSystemSize,
                              &TriggerMovement::SetSystemSize);
        static NeoMember out("Is In The Out Position", &TriggerMovement::GetIsInTheOutPosition,
                             &TriggerMovement::SetIsInTheOutPosition);
        static NeoMember offset("Uses offset instead of position", &TriggerMovement::GetUsesOffset,
                                &TriggerMovement::SetUsesOffset);
        return MemberList{&event, &time, &end, &size, &out, &offset};
    }();
    return list;
}

} // namespace VLMEngine
