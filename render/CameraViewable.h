#pragma once

#include <glm/vec2.hpp>

#include "objects/Component.h"

namespace VLMEngine
{

// Ties its object to the current camera: as the camera's focus the camera follows the object; with a
// parallax scale the object is drawn pulled toward the camera position by that fraction on each axis
// (its Transform applies the pull), so (0, 0) is no parallax and (1, 1) pins it to the view.
class CameraViewable : public Component
{
public:
    CameraViewable() : Component(ComponentTypeName<CameraViewable>()) {}
    // A copy has the same scale and focus, and no owner.
    CameraViewable(const CameraViewable& other) = default;
    // A focused object stops being followed.
    ~CameraViewable() override;

    // When it is the focus and its owner is Active, the current camera follows the owner.
    void Init() override;
    // As Init, whatever the state was.
    void OnStateChanged(ObjectState previous) override;
    CameraViewable* Clone() const override { return new CameraViewable(*this); }
    // The focus tells the current camera whether its target moved; a parallax object whose camera
    // moved has its Transform worked out again.
    void Update(float dt) override;
    // "ParalaxScale", "IsCameraFocus".
    const MemberList& GetMembers() override;

    // No camera follows the owner any more.
    void ReleaseFocus();

    glm::vec2 GetParalaxScale() const { return paralaxScale; }
    void SetParalaxScale(glm::vec2 value);
    bool GetIsCameraFocus() const { return isCameraFocus; }
    // True: the current camera follows the owner when it is Active. False: a focus is released.
    void SetIsCameraFocus(bool value);

    glm::vec2 paralaxScale{0.0f, 0.0f};
    bool parallax = false; // paralaxScale is not (0, 0)
    bool isCameraFocus = false;
};

} // namespace VLMEngine
