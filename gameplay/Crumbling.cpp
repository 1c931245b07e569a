#include "gameplay/Crumbling.h"

#include <cstdlib>

#include "data/NeoMember.h"
#include "gameplay/Collider.h"
#include "objects/GameObject.h"
#include "render/Sprite.h"

namespace VLMEngine
{

namespace
{
// The middle and the top of the shake's random range.
constexpr float kShakeMiddle = 16383.0f;
constexpr float kShakeRange = 32767.0f;
// The shake's reach grows as this times the square of the seconds since crumbling started.
constexpr float kShakeGrowth = 5.0f;
} // namespace

int Crumbling::DrawShake()
{
    // The formula was made for 15 bits; the C library here gives 31. The high bits are the better ones.
    return static_cast<int>((static_cast<unsigned long>(std::rand()) * 32768UL) /
                            (static_cast<unsigned long>(RAND_MAX) + 1UL));
}

void Crumbling::SetCrumblingTime(float value)
{
    crumblingTime = value;
    if (!crumbling)
        countdown = value;
}

void Crumbling::Update(float dt)
{
    Sprite* sprite = owner->GetComponent<Sprite>();
    Collider* collider = owner->GetComponent<Collider>();
    if (crumbling)
    {
        countdown -= dt;
        if (countdown <= 0.0f && collider != nullptr)
        {
            // It falls: nothing to stand on, nothing to see, for good.
            collider->SetEnabled(false);
            countdown = crumblingTime;
            crumbling = false;
            if (sprite != nullptr)
                sprite->alpha = 0.0f;
        }
        if (sprite != nullptr)
        {
            const float e = crumblingTime - countdown;
            const float reach = kShakeGrowth * e * e / kShakeRange;
            const int r1 = DrawShake();
            const int r2 = DrawShake();
            sprite->effectOffset = {(static_cast<float>(r2) - kShakeMiddle) * reach,
                                    (static_cast<float>(r1) - kShakeMiddle) * reach};
        }
        return;
    }
    if (sprite != nullptr)
    {
        sprite->effectOffset = {0.0f, 0.0f};
        if (collider != nullptr && collider->IsEnabled())
            sprite->alpha = 1.0f;
    }
}

const MemberList& Crumbling::GetMembers()
{
    static const MemberList list = []
    {
        static NeoMember time("CrumblingTime", &Crumbling::GetCrumblingTime, &Crumbling::SetCrumblingTime,
                              EditSettings{10.0f, 0.0f, EditFlags::Slider});
        return MemberList{&time};
    }();
    return list;
}

} // namespace VLMEngine
