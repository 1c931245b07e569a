#include "render/AfterImage.h"

#include <algorithm>

#include "data/FieldMember.h"
#include "data/NeoMember.h"
#include "objects/ComponentTypeName.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "render/AfterImageManager.h"
#include "render/MeshManager.h"
#include "render/Sprite.h"

namespace VLMEngine
{

AfterImage::AfterImage() : Component(ComponentTypeName<AfterImage>()) {}

void AfterImage::Init()
{
    enabled = true;
}

AfterImage* AfterImage::Clone() const
{
    return new AfterImage(*this);
}

void AfterImage::Update(float dt)
{
    if (!active)
        return;
    timer += dt;
    if (timer < period)
        return;
    // The remainder carries over, but never more than one period of it: after a long frame the
    // trail goes on at its pace instead of catching up with a snapshot in every update.
    timer = std::min(timer - period, period);
    if (!enabled || lifetime <= 0.0f || owner == nullptr)
        return;

    // Without a Sprite there is nothing to copy, and without a Transform nowhere to put it.
    Sprite* sprite = owner->GetComponent<Sprite>();
    Transform* transform = owner->GetComponent<Transform>();
    if (sprite == nullptr || transform == nullptr || sprite->source == nullptr)
        return;
    if (transform->dirty)
        transform->RecalculateMatrix();

    AfterImageSnapshot snapshot;
    snapshot.transform = transform->matrix;
    snapshot.meshIndex = sprite->meshIndex;
    snapshot.drawMode = static_cast<int>(sprite->drawMode);
    snapshot.indexCount = sprite->indexCount;
    snapshot.sheet = sprite->source;
    snapshot.frame = sprite->frame;
    snapshot.alpha = alpha * sprite->alpha;
    snapshot.flipX = sprite->flipX;
    snapshot.flipY = sprite->flipY;
    snapshot.lifetime = lifetime;
    snapshot.age = 0.0f;
    AfterImageManager::snapshots.push_front(snapshot);
}

void AfterImage::SetPeriod(float value)
{
    period = value > 0.0f ? value : 0.0f;
}

const MemberList& AfterImage::GetMembers()
{
    static const MemberList list = []
    {
        static NeoMember period(
            "Period", +[](const AfterImage& a) { return a.period; }, &AfterImage::SetPeriod,
            EditSettings{0.1f, 0.0f, 0});
        return MemberList{
            &period, FieldMember<&AfterImage::lifetime>("Lifetime", EditSettings{0.1f, 0.05f, 0}),
            FieldMember<&AfterImage::alpha>("Alpha", EditSettings{1.0f, 0.0f, EditFlags::Slider})};
    }();
    return list;
}

} // namespace VLMEngine
