#pragma once

#include <glm/vec2.hpp>

#include "gameplay/MovementBehavior.h"

namespace VLMEngine
{

// Swings its object back and forth along a straight path: out from the start point to the start point
// plus "Path" and back again, once every "Period" seconds, at an even speed each way. It moves the
// object the way GameObject::Move does, so a platform pushes a player in its way and lifts one it rises
// into; a player standing on it is carried by the velocity it reports.
class MovingPathBehavior : public MovementBehavior
{
public:
    MovingPathBehavior();
    // A copy with every field; its start point is made relative to the source's owner again, so that the
    // copy swings from the same place relative to its own object.
    MovingPathBehavior* Clone() const override;

    // Fixes the start point where the owner stands now; it does not follow later moves of the owner.
    void Init() override;
    void Update(float dt) override;
    // The displacement this frame's swing would make, divided by the frame time; (0, 0) while paused,
    // without an owner, and while the period is not positive.
    void GetVelocity(glm::vec2& velocity) const override;
    // "Path", "Period".
    const MemberList& GetMembers() override;

    // -- Member access: both setters restart the swing from the start point -----------------------

    glm::vec2 GetPath() const { return path; }
    void SetPath(glm::vec2 value);
    float GetPeriod() const { return period; }
    void SetPeriod(float value);

    // -- Data -------------------------------------------------------------------------------------

    // From the start point to the far end of the swing.
    glm::vec2 path{0.0f, 0.0f};
    // Seconds of one swing out and back. The default of 0 keeps the object where it is: a swing needs
    // a positive period.
    float period = 0.0f;
    // Relative to the owner until Init, absolute afterwards.
    glm::vec2 startPoint{0.0f, 0.0f};
    // In [0, 2): 0 to 1 on the way out, 1 to 2 on the way back.
    float phase = 0.0f;

private:
    MovingPathBehavior(const MovingPathBehavior& other) = default;

    // The phase `dt` seconds on and the displacement that takes the owner to the path point of that
    // phase. False when the object does not swing (no owner, or no positive period).
    bool Advance(float dt, float& nextPhase, glm::vec2& delta) const;
};

} // namespace VLMEngine
