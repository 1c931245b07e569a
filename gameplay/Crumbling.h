#pragma once

#include <cstdint>

#include "objects/Component.h"

namespace VLMEngine
{

// A platform that falls away: once the player stands on its Solid it shakes harder and harder, and
// after its crumbling time its collider goes off and it vanishes for good. The shake is written into
// the Sprite's effect offset, so it shows when the Sprite comes before this component.
class Crumbling : public Component
{
public:
    Crumbling() : Component(ComponentTypeName<Crumbling>()) { ++liveCount; }
    ~Crumbling() override { --liveCount; }

    Crumbling* Clone() const override { return new Crumbling(*this); }
    void Update(float dt) override;
    // "CrumblingTime".
    const MemberList& GetMembers() override;

    // The player stood on the platform; landing again while it crumbles changes nothing.
    void StartCrumbling() { crumbling = true; }

    float GetCrumblingTime() const { return crumblingTime; }
    // Also restarts the countdown at the new time while the platform is not crumbling.
    void SetCrumblingTime(float value);

    // The shake's two random draws, in Windows' range of rand() (0 to 32767) whatever the C library's.
    static int DrawShake();

    float crumblingTime = 3.0f; // seconds from the first landing to the fall
    float countdown = 3.0f;     // seconds left while crumbling
    bool crumbling = false;

    // How many Crumbling components exist; while none does, a landing need not look for one.
    inline static int32_t liveCount = 0;

private:
    Crumbling(const Crumbling& other)
        : Component(other), crumblingTime(other.crumblingTime), countdown(other.countdown),
          crumbling(other.crumbling)
    {
        ++liveCount;
    }
};

} // namespace VLMEngine
