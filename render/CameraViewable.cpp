/*
 * Connects an object to the cameras, either as the target that the current one follows or as a
 * parallax object that reacts to its movement. The focus flag is only a wish until the owner is
 * Active: the setter, Init and OnStateChanged each try to turn it into a target.
 */
#include "render/CameraViewable.h"

#include "data/NeoMember.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"

namespace VLMEngine
{

CameraViewable::~CameraViewable()
{
    if (isCameraFocus)
        ReleaseFocus();
}

void CameraViewable::Init()
{
    if (isCameraFocus && owner != nullptr && owner->state == ObjectState::Active)
        CameraSystem::currentCamera->target = owner;
}

void CameraViewable::OnStateChanged(ObjectState previous)
{
    (void)previous;
    // Only the new state matters; leaving Active does not by itself take the target away.
    Init();
}

void CameraViewable::Update(float dt)
{
    (void)dt;
    Transform* transform = owner != nullptr ? owner->FirstTransform() : nullptr;
    Camera* camera = CameraSystem::currentCamera;
    // The focus writes the mark both ways, 1 or 0, and never takes the parallax branch below.
    if (isCameraFocus)
        camera->moved = transform != nullptr && transform->dirty ? 1 : 0;
    else if (parallax && camera->moved != 0 && transform != nullptr)
        transform->MarkDirty();
}

const MemberList& CameraViewable::GetMembers()
{
    static const MemberList list = []
    {
        static NeoMember scale("ParalaxScale", &CameraViewable::GetParalaxScale,
                               &CameraViewable::SetParalaxScale, EditSettings{1.0f, -1.0f, EditFlags::Drag});
        static NeoMember focus("IsCameraFocus", &CameraViewable::GetIsCameraFocus,
                               &CameraViewable::SetIsCameraFocus);
        return MemberList{&scale, &focus};
    }();
    return list;
}

void CameraViewable::ReleaseFocus()
{
    // Every camera, not only the one the focus was given to: the editor may have switched the current
    // camera since, and no camera may keep an object that is about to go.
    if (owner != nullptr)
        CameraSystem::ReleaseTarget(owner);
}

void CameraViewable::SetParalaxScale(glm::vec2 value)
{
    paralaxScale = value;
    // One non-zero axis is enough: (0.5, 0) turns parallax on.
    parallax = value != glm::vec2(0.0f, 0.0f);
}

void CameraViewable::SetIsCameraFocus(bool value)
{
    if (value)
    {
        if (owner != nullptr && owner->state == ObjectState::Active)
            CameraSystem::currentCamera->target = owner;
        // Remembered even when no camera was given the owner, so a later Init or state change can
        // do it.
        isCameraFocus = true;
    }
    else
    {
        if (isCameraFocus)
            ReleaseFocus();
        isCameraFocus = false;
    }
}

} // namespace VLMEngine
