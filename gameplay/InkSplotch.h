#pragma once

#include "objects/Component.h"

namespace VLMEngine
{

// A patch of ink that starts growing once the player comes close in height, and kills the player who
// is inside it once it is big enough. Its size is the growth it has made (it starts at 0 whatever the
// object's scale); the killing circle has that size as its diameter.
class InkSplotch : public Component
{
public:
    InkSplotch() : Component(ComponentTypeName<InkSplotch>()) {}

    InkSplotch* Clone() const override { return new InkSplotch(*this); }
    void Update(float dt) override;
    // "Growth Speed", "Trigger Distance", "Death Size", "Max Size": sliders from 0 to 2.
    const MemberList& GetMembers() override;

    float growthSpeed = 0.0f;     // growth of scale and size per second
    float triggerDistance = 0.0f; // grows once its height minus the player's is below this
    float deathSize = 0.0f;       // kills once its size is above this
    float maxSize = 0.0f;         // growth stops once the size reaches it

    float size = 0.0f;
    bool triggered = false;

private:
    InkSplotch(const InkSplotch& other) = default;
};

} // namespace VLMEngine
