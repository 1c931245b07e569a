/*
 * Turns a push on a segment into a swing of the sprite. React works out a starting velocity from
 * the lever between the push point and the anchor, and Update then slows, reverses and finally
 * stops the motion while adding the angle to the sprite's rotation. A nonzero direction marks a
 * running swing and is what lets Update work.
 */
#include "gameplay/RotateCollisionReactor.h"

#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "data/FieldMember.h"
#include "data/NeoMember.h"
#include "gameplay/ColliderSegment.h"
#include "gameplay/CollisionEventData.h"
#include "gameplay/Direction.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "render/Sprite.h"

namespace VLMEngine
{

namespace
{
// Hits with less travel before them are the player resting on what it touches.
constexpr float kMinimumHitFraction = 0.01f;
// Turns the lever of a push (units) into radians per second.
constexpr double kLeverScale = 0.01;
} // namespace

void RotateCollisionReactor::OnPlayerHit(const CollisionEventData& hit)
{
    if (hit.fraction > kMinimumHitFraction)
        React(hit.obstacleSegment, hit.contact);
}

void RotateCollisionReactor::OnJumpedOff(int32_t segment, glm::vec2 point)
{
    React(segment, point);
}

void RotateCollisionReactor::React(int32_t segment, glm::vec2 point)
{
    Sprite* sprite = owner->GetComponent<Sprite>();
    if (sprite != nullptr)
        sprite->effectRotation = 0.0;

    const ColliderSegment* hit = WorldSegment(segment);
    if (hit == nullptr)
        return;
    const double ex = hit->edge.x, ey = hit->edge.y;
    const double length = std::hypot(ex, ey);
    if (length == 0.0)
        return;
    // The outward unit normal.
    double nx = -ey / length, ny = ex / length;
    // An edge has two perpendiculars, and the facing picks one. Edge (10, 0) first gives (0, 1);
    // with a facing of (0, -1) the dot product is negative and the normal flips to (0, -1).
    const glm::vec2 facing = DirectionToVector(hit->facing);
    if (nx * facing.x + ny * facing.y < 0.0)
    {
        nx = -nx;
        ny = -ny;
    }

    // The anchor is kept in the sprite's own coordinates; the lever is measured in the world.
    glm::vec2 anchor = sprite != nullptr ? sprite->rotationShakeAnchor : glm::vec2(0.0f);
    if (Transform* transform = owner->GetComponent<Transform>())
    {
        if (transform->dirty)
            transform->RecalculateMatrix();
        const glm::vec4 world = transform->matrix * glm::vec4(anchor, 0.0f, 1.0f);
        anchor = {world.x, world.y};
    }
    // Cross product of normal and lever. With normal (0, 1), a point 100 units to the right of the
    // anchor and the default multiplier 0.04, w is -100 * 0.01 * 0.04 = -0.04. A push in line with
    // the anchor gives 0.
    const double w =
        ((static_cast<double>(point.y) - anchor.y) * nx - (static_cast<double>(point.x) - anchor.x) * ny) *
        kLeverScale * static_cast<double>(rotationVelocityMultiplier);
    // The angle is not reset, so a push during a swing carries on from the current angle.
    angularVelocity = w;
    endVelocity = -w;
    direction = w >= 0.0 ? 1 : -1;
}

void RotateCollisionReactor::Update(float dt)
{
    if (direction == 0)
        return;
    // Constant deceleration against the starting direction. From w = 2 at the default 6, the
    // velocity reaches -2 after about 0.67 seconds, with the widest angle, about 0.33 radians,
    // halfway.
    angularVelocity -= static_cast<double>(dt) * rotationAccelerationMultiplier * direction;
    // Multiplying by direction lets one comparison serve swings of either sign.
    if (direction * endVelocity > direction * angularVelocity)
    {
        // Swung back past where it started from: at rest.
        angle = angularVelocity = endVelocity = 0.0;
        direction = 0;
        return;
    }
    angle += static_cast<double>(dt) * angularVelocity;
    if (Sprite* sprite = owner->GetComponent<Sprite>())
        sprite->effectRotation += angle;
}

const MemberList& RotateCollisionReactor::GetMembers()
{
    static const MemberList list = []
    {
        const EditSettings drag{0.1f, 0.0f, EditFlags::Drag};
        return MemberList{FieldMember<&RotateCollisionReactor::rotationVelocityMultiplier>(
                              "Rotation velocity multiplier", drag),
                          FieldMember<&RotateCollisionReactor::rotationAccelerationMultiplier>(
                              "Rotation acceleration multiplier", drag)};
    }();
    return list;
}

} // namespace VLMEngine
