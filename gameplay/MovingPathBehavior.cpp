#include "gameplay/MovingPathBehavior.h"

#include <cmath>

#include "data/NeoMember.h"
#include "engine/FramerateController.h"
#include "objects/GameObject.h"

namespace VLMEngine
{

MovingPathBehavior::MovingPathBehavior() : MovementBehavior(ComponentTypeName<MovingPathBehavior>()) {}

MovingPathBehavior* MovingPathBehavior::Clone() const
{
    auto* copy = new MovingPathBehavior(*this);
    if (owner != nullptr)
        copy->startPoint = startPoint - owner->position;
    return copy;
}

void MovingPathBehavior::Init()
{
    startPoint += owner->position;
}

bool MovingPathBehavior::Advance(float dt, float& nextPhase, glm::vec2& delta) const
{
    // A period of 0 would divide by 0 and a negative one swing backwards through time; neither is a
    // swing, so the object stays put (and a NaN period is caught by the same test).
    if (owner == nullptr || !(period > 0.0f))
        return false;
    const float p = phase + dt / (period * 0.5f);
    float w = p - 2.0f * std::floor(p * 0.5f);
    if (!(w >= 0.0f && w < 2.0f)) // rounding at the wrap, or a frame time that is not a number
        w = 0.0f;
    const float s = w <= 1.0f ? w : 2.0f - w;
    nextPhase = w;
    delta = startPoint + s * path - owner->position;
    return true;
}

void MovingPathBehavior::Update(float dt)
{
    float nextPhase = 0.0f;
    glm::vec2 delta(0.0f, 0.0f);
    if (!Advance(dt, nextPhase, delta))
        return;
    owner->Move(delta);
    phase = nextPhase;
}

void MovingPathBehavior::GetVelocity(glm::vec2& velocity) const
{
    velocity = glm::vec2(0.0f, 0.0f);
    const float dt = FramerateController::GetDt();
    float nextPhase = 0.0f;
    glm::vec2 delta(0.0f, 0.0f);
    if (dt > 0.0f && Advance(dt, nextPhase, delta))
        velocity = delta / dt;
}

void MovingPathBehavior::SetPath(glm::vec2 value)
{
    path = value;
    phase = 0.0f;
}

void MovingPathBehavior::SetPeriod(float value)
{
    period = value;
    phase = 0.0f;
}

const MemberList& MovingPathBehavior::GetMembers()
{
    static const MemberList list = []
    {
        static NeoMember pathMember("Path", &MovingPathBehavior::GetPath, &MovingPathBehavior::SetPath);
        static NeoMember periodMember("Period", &MovingPathBehavior::GetPeriod,
                                      &MovingPathBehavior::SetPeriod,
                                      EditSettings{2.0f, 0.0f, EditFlags::Slider});
        return MemberList{&pathMember, &periodMember};
    }();
    return list;
}

} // namespace VLMEngine
