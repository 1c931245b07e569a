#include "gameplay/Solid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/NeoMember.h"
#include "engine/Events.h"
#include "engine/Input.h"
#include "engine/Sound.h"
#include "gameplay/Collider.h"
#include "gameplay/MovementBehavior.h"
#include "gameplay/Player.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"

namespace VLMEngine
{

namespace
{
// Every standing frame presses the player this far into the ground, so that it meets the ground
// again and stays standing.
constexpr float kGroundPress = 10.0f;
// A landing at least this part of the fall limit is loud.
constexpr float kHardLanding = 0.99f;
// How near the top of a slope the player must be for its move to go on level.
constexpr float kSlopeTopTolerance = 0.05f;

// The world segment `index` of `owner`'s collider; null when there is none such.
const ColliderSegment* SegmentOf(GameObject* owner, int32_t index)
{
    if (owner == nullptr)
        return nullptr;
    auto* collider = static_cast<Collider*>(owner->FirstCollider());
    return collider != nullptr ? collider->GetWorldSegment(index) : nullptr;
}

// Whether the player stands on the top of a Solid (its current standing surface).
bool StandsOnGround(const Player& player)
{
    const auto* solid = dynamic_cast<const Solid*>(player.standingSurface);
    if (solid == nullptr)
        return false;
    const ColliderSegment* segment = SegmentOf(solid->GetOwner(), player.standingSegment);
    return segment != nullptr && segment->facing == Direction::Up;
}

float Dot(glm::vec2 a, glm::vec2 b)
{
    return a.x * b.x + a.y * b.y;
}
} // namespace

Solid::Solid() : PlayerStandable(ComponentTypeName<Solid>()) {}

Solid* Solid::Clone() const
{
    return new Solid(*this);
}

void Solid::SetCanJumpOn(bool value)
{
    canJumpOn = value;
    if (!value)
        canWallRun = false;
}

float Solid::SlideLimit(const Player& player) const
{
    return std::max(-player.fallMaximumSpeed, -player.wallRunSlideSpeed / wallSlideFrictionMultiplier);
}

// -- The player runs into it --------------------------------------------------------------------

bool Solid::OnPlayerCollision(Player* player, glm::vec2* remaining, WorkList& workList, int32_t segment)
{
    player->dashTimer = 0.0f; // touching a Solid ends a dash
    const ColliderSegment* hit = SegmentOf(owner, segment);
    if (hit == nullptr)
    {
        // The outline changed under the sweep (a handler of its events): slide on.
        workList.push_back(*remaining);
        return false;
    }
    const glm::vec2 p = hit->start, e = hit->edge;
    const glm::vec2 r = *remaining;

    if (hit->facing == Direction::Up || hit->facing == Direction::Down)
    {
        // Floor or ceiling.
        const float impact = -player->velocity.y;
        player->velocity.y = 0.0f;
        if (hit->facing == Direction::Down)
        {
            player->jumpHoldTimer = std::min(player->jumpHoldTimer, player->jumpHangTime);
            player->wallRunTimer = 0.0f;
            player->StopWallRun();
        }
        else
            player->ClampRunSpeed();

        // The horizontal remainder goes on, along the slope; the vertical remainder is dropped.
        if (e.y == 0.0f || e.x == 0.0f)
            workList.emplace_back(r.x, 0.0f);
        else
        {
            const float top = std::max(p.y, p.y + e.y);
            const float sizeY = static_cast<Collider*>(owner->FirstCollider())->size.y;
            if (std::abs(player->GetOwner()->position.y - (top + 0.5f * sizeY)) < kSlopeTopTolerance)
                workList.emplace_back(r.x, 0.0f);
            else
                workList.emplace_back(r.x, r.x * e.y / e.x);
        }

        if (hit->facing == Direction::Down)
            return false;
        if (player->velocity.x != 0.0f)
            player->walking = true;
        if (impact > kHardLanding * player->fallMaximumSpeed)
            Sound::Play("SFX/SFX_Player_GroundHit", "Player");
        if (player->standingSurface != this)
            Events::TriggerEvent("Landed", *player);
        return true;
    }

    // A wall.
    const bool onGround = StandsOnGround(*player);
    // In the air the player slides along the wall; on the ground it stops at it.
    if (!onGround)
        workList.emplace_back(0.0f, r.y);
    if (canWallRun && player->wallRunTimer == 0.0f)
    {
        Events::TriggerEvent("StartWallRun", *player);
        player->jumpHoldTimer = 0.0f;
        player->heldUpwardSpeed = std::max(player->velocity.y, player->wallRunMinimumSpeed);
        player->wallRunTimer = player->wallRunMaximumTime;
        player->velocity.x = 0.0f;
        return true;
    }
    if (onGround)
    {
        player->velocity.x = 0.0f;
        return false;
    }
    if (player->wallRunTimer > 0.0f)
        return true;
    // Sliding down.
    if (!player->IsHeld(PlayerAction::Down) && wallSlideFrictionMultiplier != 0.0f)
        player->velocity.y = std::max(player->velocity.y, SlideLimit(*player));
    player->wallSliding = true;
    return true;
}

// -- The player stands on it --------------------------------------------------------------------

void Solid::UpdateStandingPlayer(Player* player, float dt, int32_t segment)
{
    const ColliderSegment* standing = SegmentOf(owner, segment);
    if (standing == nullptr)
        return;
    const Direction f = standing->facing;
    const glm::vec2 e = standing->edge;

    if (f != Direction::Down && canJumpOn)
        player->SetJumpKind(f);

    if (f == Direction::Up)
    {
        player->ApplyRunInput(dt, runFrictionMultiplier);
        player->ApplyDashAndGravity(dt);
        player->TryJump(dt);
        // Along the slope of the ground, pressed into it. A segment facing Up always has e.x not 0.
        const glm::vec2 v = player->velocity;
        const float slope = e.x != 0.0f ? dt * v.x * e.y / e.x : 0.0f;
        player->MoveWithCollision({dt * v.x, dt * v.y - kGroundPress + slope}, true, nullptr);
        // A moving platform carries the player with it.
        if (MovementBehavior* movement = owner->GetComponent<MovementBehavior>())
        {
            glm::vec2 carry(0.0f, 0.0f);
            movement->GetVelocity(carry);
            player->MoveWithCollision(dt * carry, false, this);
        }
        return;
    }

    // A wall (or a ceiling).
    if (!canJumpOn)
        return;
    if (player->TryJump(dt))
        return;
    player->ApplyRunInput(dt, 1.0f);

    if (canWallRun && player->wallRunTimer > 0.0f)
    {
        player->velocity.y = std::max(player->velocity.y, player->heldUpwardSpeed);
        player->wallRunTimer -= dt;
        // The run goes on while the player pushes toward the wall (on its left for a Right face).
        bool pushing = true;
        if (f == Direction::Right)
            pushing = Input::stick.x < 0.0f || player->IsHeld(PlayerAction::Left);
        else if (f == Direction::Left)
            pushing = Input::stick.x > 0.0f || player->IsHeld(PlayerAction::Right);
        if (!(player->wallRunTimer > 0.0f && pushing))
        {
            player->wallRunTimer = -1.0f;
            player->StopWallRun();
        }
        // No gravity while running, nor in the frame the run ends.
    }
    else
        player->ApplyDashAndGravity(dt);

    if (!player->IsHeld(PlayerAction::Down) && wallSlideFrictionMultiplier != 0.0f)
        player->velocity.y = std::max(player->velocity.y, SlideLimit(*player));

    const glm::vec2 n = DirectionToVector(f);
    if (Dot(player->velocity, n) < 0.0f)
        player->velocity.x = 0.0f;

    const float u = player->wallRunUnstickMinimumSpeed;
    if (Dot(player->velocity - u * n, n) > 0.0f)
    {
        // Pushing away from the wall faster than the unstick speed lets go of it.
        player->MoveWithCollision(dt * player->velocity, true, nullptr);
        player->wallRunTimer = 0.0f;
        player->StopWallRun();
    }
    else
        player->MoveWithCollision(dt * (player->velocity - u * n), true, nullptr);
}

// -- It moves -----------------------------------------------------------------------------------

void Solid::Move(glm::vec2 delta)
{
    float fraction = 1.0f;
    int32_t ownSegment = 0;
    if (Player* player = FindPlayerHit(delta, &fraction, &ownSegment))
    {
        // Pushed ahead; a platform rising into the player lifts it and carries it on.
        player->MoveWithCollision((1.0f - fraction) * delta, false, nullptr);
        const ColliderSegment* hitting = SegmentOf(owner, ownSegment);
        if (hitting == nullptr || hitting->facing != Direction::Down)
        {
            player->standingSurface = this;
            player->lastSurface = this;
            player->standingSegment = ownSegment;
        }
    }
    owner->position += delta;
    if (Transform* transform = owner->GetComponent<Transform>())
        transform->MarkDirty();
}

// -- Members ------------------------------------------------------------------------------------

const MemberList& Solid::GetMembers()
{
    static const MemberList list = []
    {
        const EditSettings slider{2.0f, 0.0f, EditFlags::Slider};
        static NeoMember wallRun("CanWallRun", &Solid::GetCanWallRun, &Solid::SetCanWallRun);
        static NeoMember run("RunFrictionMultiplier", &Solid::GetRunFrictionMultiplier,
                             &Solid::SetRunFrictionMultiplier, slider);
        static NeoMember slide("WallSlideFrictionMultiplier", &Solid::GetWallSlideFrictionMultiplier,
                               &Solid::SetWallSlideFrictionMultiplier, slider);
        static NeoMember jumpOn("CanJumpOn", &Solid::GetCanJumpOn, &Solid::SetCanJumpOn);
        return MemberList{&wallRun, &run, &slide, &jumpOn};
    }();
    return list;
}

} // namespace VLMEngine
