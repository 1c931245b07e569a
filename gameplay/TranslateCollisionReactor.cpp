/*
 * Landing on or jumping off an Up-facing segment restarts a bounce, which Update then integrates
 * frame by frame. Velocity starts at -maxBounceSpeed and bounceAcceleration raises it through
 * zero, so the offset sinks and then climbs back.
 */
#include "gameplay/TranslateCollisionReactor.h"

#include "data/FieldMember.h"
#include "data/NeoMember.h"
#include "gameplay/ColliderSegment.h"
#include "gameplay/CollisionEventData.h"
#include "gameplay/Direction.h"
#include "objects/GameObject.h"
#include "render/Sprite.h"

namespace VLMEngine
{

bool TranslateCollisionReactor::IsTop(int32_t segment) const
{
    const ColliderSegment* found = WorldSegment(segment);
    return found != nullptr && found->facing == Direction::Up;
}

void TranslateCollisionReactor::OnPlayerHit(const CollisionEventData& hit)
{
    if (IsTop(hit.obstacleSegment))
        Restart();
}

void TranslateCollisionReactor::OnJumpedOff(int32_t segment, glm::vec2 point)
{
    (void)point;
    if (IsTop(segment))
        Restart();
}

void TranslateCollisionReactor::Restart()
{
    if (Sprite* sprite = owner->GetComponent<Sprite>())
        sprite->effectOffset = {0.0f, 0.0f};
    velocity = -maxBounceSpeed;
    active = true;
}

void TranslateCollisionReactor::Update(float dt)
{
    if (!active)
        return;
    velocity += dt * bounceAcceleration;
    // The offset is back near 0 once the velocity has climbed to +maxBounceSpeed. With the
    // defaults that takes (50 + 50) / 400 = 0.25 s, with a dip of about 50 * 50 / (2 * 400) = 3.1
    // units.
    if (velocity > maxBounceSpeed)
    {
        active = false;
        // Clears what the finite steps left over, so that the next bounce starts from 0.
        offset = velocity = 0.0f;
        return;
    }
    offset += dt * velocity;
    if (Sprite* sprite = owner->GetComponent<Sprite>())
        sprite->effectOffset.y += offset;
}

const MemberList& TranslateCollisionReactor::GetMembers()
{
    static const MemberList list = []
    {
        return MemberList{FieldMember<&TranslateCollisionReactor::maxBounceSpeed>("Max bounce speed"),
                          FieldMember<&TranslateCollisionReactor::bounceAcceleration>("Bounce acceleration")};
    }();
    return list;
}

} // namespace VLMEngine
