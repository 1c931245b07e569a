#pragma once

#include <map>
#include <string>

#include <glm/vec2.hpp>

#include "data/DropDown.h"
#include "data/MemberList.h"

namespace VLMEngine
{

class Camera;

// What moves a camera every frame, and the holder of that camera's reflected members: scene files
// store them under the camera's name and the editor's scene settings edit them. This base behaviour
// ("DefaultCameraBehavior") leaves the camera where it is. A behaviour is not a component: its camera
// owns it.
class CameraBehavior
{
public:
    CameraBehavior() = default;
    virtual ~CameraBehavior() = default;

    CameraBehavior(const CameraBehavior&) = delete;
    CameraBehavior& operator=(const CameraBehavior&) = delete;

    // Moves the camera; the base does nothing.
    virtual void Update(float seconds) { (void)seconds; }
    // "Position", "Height", "Width", "X is Fixed", "X Fixed Position", "Y is Fixed", "Y Fixed Position",
    // "Tilt Angle", "Offset", "Behavior", all acting on the attached camera.
    virtual const MemberList& GetMembers();
    // The list of this base class, which derived classes start theirs from.
    static const MemberList& BaseMembers();
    // Stores the camera this behaviour moves (not owned).
    virtual void Attach(Camera* attachedCamera) { camera = attachedCamera; }

    // A new default behaviour, not yet attached.
    static CameraBehavior* Create() { return new CameraBehavior(); }

    // -- Member accessors (the camera must be attached) -------------------------------------------

    glm::vec2 GetPosition() const;
    float GetHeight() const;
    void SetHeight(float value);
    // The view's width: height x the start-up aspect.
    float GetWidth() const;
    void SetWidth(float value);
    // Reading a fixed switch also shows its position member in the editor while it is set.
    bool GetXFixed() const;
    void SetXFixed(bool value);
    float GetFixedX() const;
    void SetFixedX(float value);
    bool GetYFixed() const;
    void SetYFixed(bool value);
    float GetFixedY() const;
    void SetFixedY(float value);
    float GetTilt() const;
    void SetTilt(float radians);
    glm::vec2 GetOffset() const;
    // Also marks the camera moved.
    void SetOffset(glm::vec2 value);
    // The shared option list with this behaviour's type selected.
    DropDown GetBehaviorChoice() const;
    // Camera::SetBehavior: may delete this behaviour.
    void SetBehaviorChoice(const DropDown& choice);

    Camera* camera = nullptr; // null until attached

protected:
    // The member list of this object's class, whose visibility flags the getters above set.
    const MemberList& OwnMembers() const { return const_cast<CameraBehavior*>(this)->GetMembers(); }
};

// The type name a behaviour is known by in files and in the "Behavior" choice.
std::string BehaviorTypeName(const CameraBehavior& behavior);

// Behaviour type name -> creation function ("DefaultCameraBehavior", "GameplayBehavior").
using CameraBehaviorFactory = CameraBehavior* (*)();
extern const std::map<std::string, CameraBehaviorFactory> CameraBehaviorFactories;

// The options of the "Behavior" member, "DefaultCameraBehavior" and "GameplayBehavior", none selected.
extern const DropDown CameraBehaviorDropDown;

} // namespace VLMEngine
