/*
 * Exposes an attached camera's settings as named members to read and write. The entries of one
 * static list, built on first use, call the accessors below, which work on the camera's fields and
 * keep no values of their own. The accessors use the camera pointer unchecked, so Attach must come
 * first. Choosing another type goes back through the camera, which then deletes the behaviour that
 * made the call.
 */
#include "render/CameraBehavior.h"

#include "data/NeoMember.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/GameplayBehavior.h"

namespace VLMEngine
{

// The names here, in CameraBehaviorDropDown and in BehaviorTypeName must agree: a selected name is
// looked up in this table, and a missing one leaves the camera unchanged.
const std::map<std::string, CameraBehaviorFactory> CameraBehaviorFactories = {
    {"DefaultCameraBehavior", &CameraBehavior::Create},
    {"GameplayBehavior", &GameplayBehavior::Create},
};

const DropDown CameraBehaviorDropDown{"DefaultCameraBehavior", "GameplayBehavior"};

std::string BehaviorTypeName(const CameraBehavior& behavior)
{
    // A type not derived from GameplayBehavior reports as the default, so a further behaviour type
    // needs its own test here.
    return dynamic_cast<const GameplayBehavior*>(&behavior) != nullptr ? "GameplayBehavior"
                                                                       : "DefaultCameraBehavior";
}

// -- Members ------------------------------------------------------------------------------------

const MemberList& CameraBehavior::GetMembers()
{
    return BaseMembers();
}

const MemberList& CameraBehavior::BaseMembers()
{
    static const MemberList list = []
    {
        const EditSettings drag{0.75f, 0.0f, EditFlags::Drag};
        // The setter discards its value because the position is derived from the target, offset
        // and fixed axes.
        static NeoMember position(
            "Position", &CameraBehavior::GetPosition, [](CameraBehavior&, const glm::vec2&) {},
            EditSettings{0.0f, 0.0f, EditFlags::Drag});
        static NeoMember height("Height", &CameraBehavior::GetHeight, &CameraBehavior::SetHeight, drag);
        static NeoMember width("Width", &CameraBehavior::GetWidth, &CameraBehavior::SetWidth, drag);
        static NeoMember xFixed("X is Fixed", &CameraBehavior::GetXFixed, &CameraBehavior::SetXFixed);
        static NeoMember fixedX("X Fixed Position", &CameraBehavior::GetFixedX, &CameraBehavior::SetFixedX,
                                drag);
        static NeoMember yFixed("Y is Fixed", &CameraBehavior::GetYFixed, &CameraBehavior::SetYFixed);
        static NeoMember fixedY("Y Fixed Position", &CameraBehavior::GetFixedY, &CameraBehavior::SetFixedY,
                                drag);
        // A slider from 0 to 360 degrees over a value kept in radians.
        static NeoMember tilt("Tilt Angle", &CameraBehavior::GetTilt, &CameraBehavior::SetTilt,
                              EditSettings{360.0f, 0.0f, EditFlags::Slider | EditFlags::Degrees});
        static NeoMember offset("Offset", &CameraBehavior::GetOffset, &CameraBehavior::SetOffset,
                                EditSettings{1.0f, 0.0f, EditFlags::Drag});
        // Kept last: members load in list order, and setting this one can delete the behaviour
        // being loaded.
        static NeoMember behavior("Behavior", &CameraBehavior::GetBehaviorChoice,
                                  &CameraBehavior::SetBehaviorChoice);
        return MemberList{&position, &height, &width, &xFixed, &fixedX,
                          &yFixed,   &fixedY, &tilt,  &offset, &behavior};
    }();
    return list;
}

glm::vec2 CameraBehavior::GetPosition() const
{
    return camera->GetPosition();
}

float CameraBehavior::GetHeight() const
{
    return camera->height;
}

void CameraBehavior::SetHeight(float value)
{
    camera->height = value;
}

float CameraBehavior::GetWidth() const
{
    return camera->height * CameraSystem::aspect;
}

void CameraBehavior::SetWidth(float value)
{
    // Only the height is stored: with an aspect of 1.5, a width of 900 gives a height of 600. The
    // aspect must already be set, since it is 0 until the camera system starts.
    camera->height = value / CameraSystem::aspect;
}

bool CameraBehavior::GetXFixed() const
{
    // OwnMembers goes through the virtual GetMembers, so a derived behaviour has the flag set in
    // the list it returns itself.
    SetMemberVisible(OwnMembers(), "X Fixed Position", camera->isXFixed);
    return camera->isXFixed;
}

void CameraBehavior::SetXFixed(bool value)
{
    camera->isXFixed = value;
}

float CameraBehavior::GetFixedX() const
{
    return camera->fixedX;
}

void CameraBehavior::SetFixedX(float value)
{
    camera->fixedX = value;
}

bool CameraBehavior::GetYFixed() const
{
    SetMemberVisible(OwnMembers(), "Y Fixed Position", camera->isYFixed);
    return camera->isYFixed;
}

void CameraBehavior::SetYFixed(bool value)
{
    camera->isYFixed = value;
}

float CameraBehavior::GetFixedY() const
{
    return camera->fixedY;
}

void CameraBehavior::SetFixedY(float value)
{
    camera->fixedY = value;
}

float CameraBehavior::GetTilt() const
{
    return camera->tilt;
}

void CameraBehavior::SetTilt(float radians)
{
    camera->tilt = radians;
}

glm::vec2 CameraBehavior::GetOffset() const
{
    return camera->offset;
}

void CameraBehavior::SetOffset(glm::vec2 value)
{
    camera->offset = value;
    // The view shifts although the target has not moved, so the mark is set here for parallax
    // objects to follow.
    camera->moved = 1;
}

DropDown CameraBehavior::GetBehaviorChoice() const
{
    DropDown choice = CameraBehaviorDropDown;
    choice.SetChoice(BehaviorTypeName(*this));
    return choice;
}

void CameraBehavior::SetBehaviorChoice(const DropDown& choice)
{
    // This object may be gone when the call returns, so nothing may use its fields afterwards.
    camera->SetBehavior(choice);
}

} // namespace VLMEngine
