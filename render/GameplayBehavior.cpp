/*
 * Moves a camera by easing from where it is to a goal set by collisions, and writes the result as
 * an offset from the followed object. OnCollision fills the shared ease state (start, goal,
 * timers, durations); Update advances it each frame, limits the position and stores the offset in
 * the camera. Attach has to come first, since both do nothing without a camera. The member list
 * exposes the settings, and two of its getters also switch the visibility of dependent entries.
 */
#include "render/GameplayBehavior.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "data/NeoMember.h"
#include "gameplay/CollisionEventData.h"
#include "objects/GameObject.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"

namespace VLMEngine
{

namespace
{

std::string UpperCase(std::string text)
{
    // The cast to unsigned char matters: std::toupper is undefined for negative values other than
    // EOF, which a plain char can hold for non-ASCII bytes.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool Holds(const std::string& text, const char* word)
{
    return text.find(word) != std::string::npos;
}

glm::vec2 TargetPosition(const Camera& camera)
{
    return camera.target != nullptr ? camera.target->GetPosition() : glm::vec2(0.0f, 0.0f);
}

// The seconds an ease over `distance` takes at `speed`. A still ease (or one whose length cannot be
// worked out) takes one second, so the timer always has a span to run over; a speed of 0 gives an
// endless ease, which holds the camera at its start on that axis.
float EaseDuration(float distance, float speed)
{
    // The sign of distance and speed drops out: -8 units at speed 4 take 2 seconds. The result is
    // never 0, so Update can divide by it.
    const float duration = std::fabs(distance / speed);
    return duration == 0.0f || std::isnan(duration) ? 1.0f : duration;
}

} // namespace

GameplayBehavior::GameplayBehavior()
    : collision("Collision occured", this, &GameplayBehavior::OnCollision),
      instantCollision("Collision occured (instant)", this, &GameplayBehavior::OnCollision)
{
}

// -- Members ------------------------------------------------------------------------------------

const MemberList& GameplayBehavior::GetMembers()
{
    // Built on the first call and then shared by every instance.
    static const MemberList list = []
    {
        MemberList members;
        CloneMembers(members, CameraBehavior::BaseMembers());
        static NeoMember velocityMember("Velocity", &GameplayBehavior::GetVelocity,
                                        &GameplayBehavior::SetVelocity,
                                        EditSettings{0.1f, 0.0f, EditFlags::Drag});
        static NeoMember offsetMember("Offset From Center", &GameplayBehavior::GetOffsetFromCenter,
                                      &GameplayBehavior::SetOffsetFromCenter,
                                      EditSettings{0.01f, 0.0f, EditFlags::Drag});
        static NeoMember boundariesMember("Has Screen Boundaries", &GameplayBehavior::GetHasScreenBoundaries,
                                          &GameplayBehavior::SetHasScreenBoundaries);
        static NeoMember maxPositionMember("Max Position", &GameplayBehavior::GetMaxPosition,
                                           &GameplayBehavior::SetMaxPosition,
                                           EditSettings{1.0f, 0.0f, EditFlags::Drag});
        static NeoMember minPositionMember("Min Position", &GameplayBehavior::GetMinPosition,
                                           &GameplayBehavior::SetMinPosition,
                                           EditSettings{1.0f, 0.0f, EditFlags::Drag});
        static NeoMember hasDistanceMember("Has Max Distance", &GameplayBehavior::GetHasMaxDistance,
                                           &GameplayBehavior::SetHasMaxDistance);
        static NeoMember distanceMember("Max Distance From Target", &GameplayBehavior::GetMaxDistance,
                                        &GameplayBehavior::SetMaxDistance,
                                        EditSettings{0.01f, 0.0f, EditFlags::Drag});
        // The list stores addresses, so the members above are static to outlive this lambda.
        members.insert(members.end(),
                       std::initializer_list<ModifiableMemberInternal*>{
                           &velocityMember, &offsetMember, &boundariesMember, &maxPositionMember,
                           &minPositionMember, &hasDistanceMember, &distanceMember});
        return members;
    }();
    return list;
}

bool GameplayBehavior::GetHasScreenBoundaries() const
{
    // The name has to match the one given in GetMembers, here and in the other visibility calls.
    SetMemberVisible(OwnMembers(), "Max Position", hasScreenBoundaries);
    SetMemberVisible(OwnMembers(), "Min Position", hasScreenBoundaries);
    return hasScreenBoundaries;
}

bool GameplayBehavior::GetHasMaxDistance() const
{
    SetMemberVisible(OwnMembers(), "Max Distance From Target", hasMaxDistance);
    return hasMaxDistance;
}

void GameplayBehavior::SetMaxDistance(glm::vec2 value)
{
    // With an offset of 0.4, a value of 0.2 becomes 0.4 and 1.5 becomes 1. The upper limit is
    // applied last, so an offset above 1 still gives 1.
    maxDistance.x = std::min(1.0f, std::max(value.x, offsetFromCenter.x));
    maxDistance.y = std::min(1.0f, std::max(value.y, offsetFromCenter.y));
}

// -- Easing -------------------------------------------------------------------------------------

void GameplayBehavior::Attach(Camera* attachedCamera)
{
    camera = attachedCamera;
    const glm::vec2 here = TargetPosition(*camera) + camera->offset;
    // With start equal to goal, any timer value yields the same position, so the timers need no
    // reset here.
    start = here;
    goal = here;
    current = here;
    durations = glm::vec2(1.0f, 1.0f);
}

bool GameplayBehavior::IsLandingSurface(const GameObject& obstacle)
{
    // For a clone the archetype's name alone decides; its own name is not looked at.
    if (obstacle.archetype != nullptr)
        return Holds(UpperCase(obstacle.archetype->name), "PLATFORM");
    const std::string name = UpperCase(obstacle.name);
    return Holds(name, "PLATFORM") || Holds(name, "TRUNK") || Holds(name, "STANDABLE");
}

void GameplayBehavior::OnCollision(const EventData& eventData)
{
    const CollisionEventData* hit = eventData.Get<CollisionEventData>();
    if (camera == nullptr || hit == nullptr || hit->obstacle == nullptr || !IsLandingSurface(*hit->obstacle))
        return;
    // Starting from the current position lets a landing in mid-ease redirect the camera without a
    // jump. The durations below depend on this value.
    start = current;
    // For a contact at x = 3, height 10, aspect 2 and offset 0.5, the goal is 3 + 10 * 2 * 0.5 *
    // 0.5 = 8.
    goal.x = hit->contact.x + camera->height * CameraSystem::aspect * 0.5f * offsetFromCenter.x;
    goal.y = hit->contact.y + camera->height * 0.5f * offsetFromCenter.y;
    timers = glm::vec2(0.0f, 0.0f);
    durations.x = EaseDuration(goal.x - start.x, velocity.x);
    durations.y = EaseDuration(goal.y - start.y, velocity.y);
}

void GameplayBehavior::Update(float seconds)
{
    if (camera == nullptr || camera->target == nullptr)
        return;
    for (int axis = 0; axis < 2; ++axis)
    {
        // Clamping to the duration stops each axis exactly at its goal, and the axes may arrive at
        // different times.
        timers[axis] = std::clamp(timers[axis] + seconds, 0.0f, durations[axis]);
        const float m = timers[axis] / durations[axis];
        // From 0 to 8 over 2 seconds, 0.5 seconds in gives m = 0.25 and position 2.
        current[axis] = m * goal[axis] + (1.0f - m) * start[axis];
    }
    if (hasScreenBoundaries)
    {
        // If the minimum exceeds the maximum, the maximum wins.
        current.y = std::min(maxPosition.y, std::max(minPosition.y, current.y));
        current.x = std::min(maxPosition.x, std::max(minPosition.x, current.x));
    }
    const glm::vec2 targetPosition = TargetPosition(*camera);
    // Runs after the boundaries, so the distance limit prevails where the two conflict.
    ClampToMaxDistance(targetPosition);
    // Subtracting the target's position cancels its movement: the camera keeps its eased world
    // position while the target moves.
    camera->offset = current - targetPosition;
}

void GameplayBehavior::ClampToMaxDistance(glm::vec2 targetPosition)
{
    if (!hasMaxDistance)
        return;
    // Height 10, aspect 2 and a limit of 0.5 give 5 units, so a target at x = 20 keeps the camera
    // between 15 and 25.
    const float halfWidth = camera->height * CameraSystem::aspect * 0.5f * maxDistance.x;
    const float halfHeight = camera->height * 0.5f * maxDistance.y;
    current.x = std::min(targetPosition.x + halfWidth, std::max(targetPosition.x - halfWidth, current.x));
    current.y = std::min(targetPosition.y + halfHeight, std::max(targetPosition.y - halfHeight, current.y));
}

} // namespace VLMEngine
