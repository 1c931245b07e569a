/*
 * Narrows two engine-wide events to the ones about this component's owner: the player hitting it
 * and the player jumping off it. Events without a payload, or arriving while the owner is missing
 * or not active, are dropped before OnPlayerHit or OnJumpedOff runs.
 */
#include "gameplay/CollisionReactor.h"

#include <vector>

#include "gameplay/Collider.h"
#include "gameplay/CollisionEventData.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerJumpedData.h"
#include "gameplay/PlayerStandable.h"
#include "objects/GameObject.h"

namespace VLMEngine
{

CollisionReactor::CollisionReactor(std::string_view typeName)
    : Component(typeName), collision("Collision occured", this, &CollisionReactor::OnCollision),
      jumped("Player jumped", this, &CollisionReactor::OnPlayerJumped)
{
}

// Builds new handlers bound to the copy, under the source's event names, so that a clone reacts
// for itself.
CollisionReactor::CollisionReactor(const CollisionReactor& other)
    : Component(other), collision(other.collision.GetName(), this, &CollisionReactor::OnCollision),
      jumped(other.jumped.GetName(), this, &CollisionReactor::OnPlayerJumped)
{
}

void CollisionReactor::OnCollision(const EventData& event)
{
    const CollisionEventData* hitPayload = event.Get<CollisionEventData>();
    if (hitPayload == nullptr)
        return;
    const CollisionEventData& hit = *hitPayload;
    // The player must be the mover: when this object moves into the player, the hit is ignored
    // here.
    if (owner == nullptr || owner->state != ObjectState::Active || hit.obstacle != owner ||
        hit.mover == nullptr || hit.mover->GetComponent<Player>() == nullptr)
        return;
    OnPlayerHit(hit);
}

void CollisionReactor::OnPlayerJumped(const EventData& event)
{
    const PlayerJumpedData* jumpPayload = event.Get<PlayerJumpedData>();
    if (jumpPayload == nullptr)
        return;
    const PlayerJumpedData& jump = *jumpPayload;
    if (owner == nullptr || owner->state != ObjectState::Active || jump.player == nullptr)
        return;
    const PlayerStandable* surface = jump.player->lastSurface;
    if (surface == nullptr || surface->GetOwner() != owner)
        return;
    OnJumpedOff(jump.player->standingSegment, jump.point);
}

// Requires an owner, which both handlers check first. The result is also null while the collider
// is disabled, as its world list is then empty.
const ColliderSegment* CollisionReactor::WorldSegment(int32_t index) const
{
    Collider* collider = owner->GetComponent<Collider>();
    return collider != nullptr ? collider->GetWorldSegment(index) : nullptr;
}

} // namespace VLMEngine
