/*
 * Turns two events, a collision and a player's jump, into particle bursts. Each handler first
 * drops events that do not concern this emitter's owner, then asks EmitsFromSegment whether the
 * side touched is switched on, and passes the contact or take-off point to StartEmission, which
 * arms the inherited emitter. The flags tested there are the ones the member list exposes for
 * editing.
 */
#include "render/CollisionEmitterBase.h"

#include <vector>

#include "data/FieldMember.h"
#include "data/NeoMember.h"
#include "gameplay/Collider.h"
#include "gameplay/CollisionEventData.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerJumpedData.h"
#include "gameplay/PlayerStandable.h"
#include "objects/GameObject.h"
#include "render/SpriteSourceManager.h"

namespace VLMEngine
{

CollisionEmitterBase::CollisionEmitterBase(std::string_view typeName)
    : ParticleEmitter(typeName, SpriteSourceManager::Get("_Default"), {}, {}, {}, {})
{
    Subscribe();
}

CollisionEmitterBase::CollisionEmitterBase(const CollisionEmitterBase& other)
    : ParticleEmitter(other), sideFlags(other.sideFlags), fromPoint(other.fromPoint)
{
    // The subscriptions are bound to the object that makes them, so a copy makes its own and its
    // handlers run on the copy.
    Subscribe();
}

void CollisionEmitterBase::Subscribe()
{
    collisionSubscription = EventSubscription("Collision occured", this, &CollisionEmitterBase::OnCollision);
    jumpSubscription = EventSubscription("Player jumped", this, &CollisionEmitterBase::OnPlayerJumped);
}

bool CollisionEmitterBase::EmitsFromSegment(int segment) const
{
    Collider* collider = owner->GetComponent<Collider>();
    if (collider == nullptr)
        return false;
    const std::vector<ColliderSegment>& segments = collider->GetWorldSegments();
    // An index outside the collider's present segments means no burst. The sign is tested before
    // the cast, which would turn -1 into a huge value.
    if (segment < 0 || static_cast<size_t>(segment) >= segments.size())
        return false;
    // The facing doubles as the flag index: a segment facing Up gives 1, the floor flag.
    const auto facing = static_cast<size_t>(segments[static_cast<size_t>(segment)].facing);
    return facing < sideFlags.size() && sideFlags[facing];
}

void CollisionEmitterBase::OnCollision(const EventData& data)
{
    if (owner == nullptr || owner->state != ObjectState::Active)
        return;
    const CollisionEventData* hitPayload = data.Get<CollisionEventData>();
    if (hitPayload == nullptr)
        return;
    const CollisionEventData& hit = *hitPayload;
    // The owner must be the obstacle, not the mover, and the mover must carry a Player component;
    // other objects running into the owner cause no burst.
    if (hit.obstacle != owner || hit.mover == nullptr || hit.mover->GetComponent<Player>() == nullptr)
        return;
    if (EmitsFromSegment(hit.obstacleSegment))
        StartEmission(hit.contact);
}

void CollisionEmitterBase::OnPlayerJumped(const EventData& data)
{
    if (owner == nullptr || owner->state != ObjectState::Active)
        return;
    const PlayerJumpedData* jumpPayload = data.Get<PlayerJumpedData>();
    if (jumpPayload == nullptr)
        return;
    const PlayerJumpedData& jump = *jumpPayload;
    // The surface and segment are read from the player rather than the event, so both must still
    // describe the take-off surface when the event is handled.
    if (jump.player == nullptr || jump.player->lastSurface == nullptr ||
        jump.player->lastSurface->GetOwner() != owner)
        return;
    if (EmitsFromSegment(jump.player->standingSegment))
        StartEmission(jump.point);
}

void CollisionEmitterBase::StartEmission(glm::vec2 point)
{
    // Arm gets an offset from the object: a point at (130, 40) with the owner at (100, 50) gives
    // (30, -10), while a cleared flag gives (0, 0).
    Arm(fromPoint && owner != nullptr ? point - owner->position : glm::vec2(0.0f));
}

const MemberList& CollisionEmitterBase::GetMembers()
{
    using E = CollisionEmitterBase;
    static const MemberList list = []
    {
        MemberList members;
        CloneMembers(members, ParticleEmitter::EmitterMembers());
        // Each label must keep its Direction index: floor 1, ceiling 3, left-facing 2,
        // right-facing 0. The display order differs from the array order.
        static NeoMember floor(
            "Emits on floor collision", +[](const E& e) { return e.sideFlags[1]; },
            +[](E& e, bool v) { e.sideFlags[1] = v; });
        static NeoMember ceiling(
            "Emits on ceiling collision", +[](const E& e) { return e.sideFlags[3]; },
            +[](E& e, bool v) { e.sideFlags[3] = v; });
        static NeoMember left(
            "Emits on left-facing wall collision", +[](const E& e) { return e.sideFlags[2]; },
            +[](E& e, bool v) { e.sideFlags[2] = v; });
        static NeoMember right(
            "Emits on right-facing wall collision", +[](const E& e) { return e.sideFlags[0]; },
            +[](E& e, bool v) { e.sideFlags[0] = v; });
        ModifiableMemberInternal* point =
            FieldMember<&E::fromPoint>("Emits from the point of collision instead of center");
        for (ModifiableMemberInternal* member :
             std::initializer_list<ModifiableMemberInternal*>{&floor, &ceiling, &left, &right, point})
            members.push_back(member);
        return members;
    }();
    return list;
}

} // namespace VLMEngine
