#pragma once

#include <memory>

#include "objects/Component.h"

namespace VLMEngine
{

class AnimationTrack;

// A one-shot effect object: plays "PoofAnim" once on its object's Animator, then removes the object.
// The Animator must come before it on the object, since Init looks for it.
class PoofAnimate : public Component
{
public:
    PoofAnimate() : Component(ComponentTypeName<PoofAnimate>()) {}
    // A clone holds no track: its own Init finds or adds one.
    PoofAnimate(const PoofAnimate& other) : Component(other) {}

    // Finds or adds "PoofAnim" and plays it, showing its first cell at once so that the object never
    // shows its Sprite's own sheet. Without an Animator or a template nothing plays, and the object
    // stays.
    void Init() override;
    PoofAnimate* Clone() const override { return new PoofAnimate(*this); }
    // Marks the object dead once its track has finished, or once the Animator deleted it (a track is
    // deleted only after it finished or was stopped).
    void Update(float dt) override;

    // The track the Animator holds for this component; expires when the Animator deletes it.
    std::weak_ptr<AnimationTrack> track;
    bool hasTrack = false;
};

} // namespace VLMEngine
