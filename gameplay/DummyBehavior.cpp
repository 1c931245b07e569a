/*
 * Makes a dummy swing out and back when punched, and triggers "Fight!" on the player while the
 * player is near. The punch handler works out a starting spin from the collider's first edge and
 * the side the player stands on. Update then applies a constant pull against that spin until it
 * has fully reversed, which ends the swing. The player's object is cached between updates, and the
 * removal event clears the cache so that no pointer to a removed object is kept.
 */
#include "gameplay/DummyBehavior.h"

#include <cmath>
#include <vector>

#include <glm/vec2.hpp>

#include "data/NeoMember.h"
#include "engine/Events.h"
#include "engine/FramerateController.h"
#include "gameplay/Collider.h"
#include "gameplay/Direction.h"
#include "gameplay/Player.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"
#include "render/Sprite.h"

namespace VLMEngine
{

namespace
{
constexpr float kPunchCooldown = 0.2f;

// An object's position, carried through its parents when it is a child.
glm::vec2 ReferencePoint(const GameObject& object)
{
    if (const Transform* transform = object.GetComponent<Transform>())
        return transform->GetWorldPosition();
    return object.position;
}
} // namespace

DummyBehavior::DummyBehavior()
    : Component(ComponentTypeName<DummyBehavior>()), punchHit("Punch Hit", this, &DummyBehavior::OnPunchHit),
      objectRemoved("GameObject removed", this, &DummyBehavior::OnObjectRemoved)
{
}

// Both subscriptions are bound to the copy. The cached player and the cooldown are not taken from
// the source, but a running swing is.
DummyBehavior::DummyBehavior(const DummyBehavior& other)
    : Component(other), effectRadius(other.effectRadius), velocityMultiplier(other.velocityMultiplier),
      accelerationMultiplier(other.accelerationMultiplier), angle(other.angle),
      angularVelocity(other.angularVelocity), stopVelocity(other.stopVelocity),
      swingDirection(other.swingDirection),
      punchHit(other.punchHit.GetName(), this, &DummyBehavior::OnPunchHit),
      objectRemoved(other.objectRemoved.GetName(), this, &DummyBehavior::OnObjectRemoved)
{
}

DummyBehavior* DummyBehavior::Clone() const
{
    return new DummyBehavior(*this);
}

void DummyBehavior::OnObjectRemoved(const EventData& eventData)
{
    // The payload is the store's pointer to the object that goes.
    GameObject* const* removed = eventData.Get<GameObject*>();
    // Only the addresses are compared. After a match the next update searches for a player again.
    if (removed != nullptr && *removed == playerObject)
        playerObject = nullptr;
}

void DummyBehavior::Update(float dt)
{
    if (playerObject == nullptr)
        playerObject = GameObjectManager::FindObject("Player");
    if (playerObject != nullptr)
    {
        const glm::vec2 d = playerObject->position - owner->position;
        // Compares squares, which saves a root. The border is outside: with radius 100 an offset
        // of (60, 80) gives 10000 > 10000, which is false. The event is triggered on every update
        // in range, not just on entering.
        if (effectRadius * effectRadius > d.x * d.x + d.y * d.y)
            if (Player* player = playerObject->GetComponent<Player>())
                Events::TriggerEvent("Fight!", *player);
    }

    if (swingDirection != 0)
    {
        // The pull opposes the initial spin. Starting at 2, the velocity falls through 0 to -2,
        // while the angle grows and then shrinks back to about 0.
        angularVelocity -= dt * accelerationMultiplier * swingDirection;
        // Multiplying both sides by the direction lets one test serve both ways: a spin from 2
        // ends below -2, and one from -2 ends above 2.
        if (swingDirection * stopVelocity > swingDirection * angularVelocity)
        {
            swingDirection = 0;
            // Clears what the time steps left over, so the next swing starts from an angle of
            // exactly 0.
            angle = angularVelocity = stopVelocity = 0.0;
        }
        else
        {
            angle += dt * angularVelocity;
            if (Sprite* sprite = owner->GetComponent<Sprite>())
                sprite->effectRotation += angle;
        }
    }

    // Uses the controller's frame time rather than the dt passed in. The value may end slightly
    // below 0, which the handler treats as ready.
    if (cooldown > 0.0f)
        cooldown -= FramerateController::GetDt();
}

void DummyBehavior::OnPunchHit(const EventData& eventData)
{
    (void)eventData;
    // Punches during the cooldown are dropped, not queued. One that lands after it but in
    // mid-swing replaces the spin and keeps the current angle.
    if (owner == nullptr || owner->state != ObjectState::Active || cooldown > 0.0f)
        return;
    const GameObject* player = GameObjectManager::FindObject("Player");
    Sprite* sprite = owner->GetComponent<Sprite>();
    Collider* collider = owner->GetComponent<Collider>();
    if (player == nullptr || sprite == nullptr || collider == nullptr)
        return;
    // Only the first segment is used, so its edge and facing decide how strongly a punch turns the
    // dummy.
    const std::vector<ColliderSegment>& segments = collider->GetWorldSegments();
    if (segments.empty())
        return;
    const ColliderSegment& first = segments.front();
    const double length = std::hypot(first.edge.x, first.edge.y);
    // Without an edge there is no side for the punch to push.
    if (!(length > 0.0))
        return;

    const glm::vec2 self = ReferencePoint(*owner);
    // The contact is a fixed offset from the dummy, mirrored by the player's side; a player at the
    // same x counts as being on the right.
    const glm::vec2 hit =
        self + (self.x > ReferencePoint(*player).x ? glm::vec2(-1.0f, -50.0f) : glm::vec2(1.0f, 50.0f));
    sprite->effectRotation = 0.0;

    // The edge turned by a quarter and scaled to length 1. Its sign depends on the edge's
    // direction, so it is flipped below to agree with the facing: an edge of (0, 10) facing Right
    // gives (-1, 0), which becomes (1, 0).
    double nx = -first.edge.y / length;
    double ny = first.edge.x / length;
    const glm::vec2 facing = DirectionToVector(first.facing);
    if (nx * facing.x + ny * facing.y < 0.0)
    {
        nx = -nx;
        ny = -ny;
    }
    // The lever runs from the dummy's centre to the hit, both in the world: the sprite's anchor is in the
    // sprite's own units, and against world points it would give every punch the same side.
    const double rx = hit.x - self.x;
    const double ry = hit.y - self.y;
    // The lever crossed with the normal gives the spin. For a normal of (1, 0), a player on the
    // left gives -50 * 0.01 = -0.5 times the multiplier, and one on the right gives 0.5 times.
    angularVelocity = (ry * nx - rx * ny) * 0.01 * velocityMultiplier;
    // The swing ends at the mirrored velocity, when the dummy is back near its rest angle.
    stopVelocity = -angularVelocity;
    swingDirection = angularVelocity >= 0.0 ? 1 : -1;
    cooldown = kPunchCooldown;
}

const MemberList& DummyBehavior::GetMembers()
{
    static const MemberList list = []
    {
        // Passed to the two multipliers only; the radius keeps the default edit settings.
        const EditSettings drag{0.1f, 0.0f, EditFlags::Drag};
        static NeoMember radius("Effect Radius", &DummyBehavior::GetEffectRadius,
                                &DummyBehavior::SetEffectRadius);
        static NeoMember velocity("Rotation velocity multiplier", &DummyBehavior::GetVelocityMultiplier,
                                  &DummyBehavior::SetVelocityMultiplier, drag);
        static NeoMember acceleration("Rotation acceleration multiplier",
                                      &DummyBehavior::GetAccelerationMultiplier,
                                      &DummyBehavior::SetAccelerationMultiplier, drag);
        return MemberList{&radius, &velocity, &acceleration};
    }();
    return list;
}

} // namespace VLMEngine
