#pragma once

#include <glm/vec2.hpp>

namespace VLMEngine
{

class CameraBehavior;
class DropDown;
class GameObject;

// One named view of the world ("Default" for play, "Editor" for the editor's window). It follows a
// target object, shifted by an offset, with optional fixed x and y positions, a tilt and a view height
// in world units; the world projection is built from the current camera. Its behaviour moves it every
// frame and carries the camera's members that scene files store and the editor edits.
//
// Scene loading, the editor and the win and credits sequences read and write the fields directly.
class Camera
{
public:
    // A camera with the initial values below and a default behaviour attached to it.
    Camera();
    // Deletes the behaviour.
    ~Camera();

    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // The target's world position ((0, 0) without a target) plus the offset; then fixedX replaces x
    // while isXFixed is set and fixedY replaces y while isYFixed is set.
    glm::vec2 GetPosition() const;

    // Switches to the behaviour type named by the choice's selected option ("DefaultCameraBehavior" or
    // "GameplayBehavior"). The same type as now changes nothing; a choice without a valid selection,
    // which names no type, changes nothing either. Otherwise the old behaviour is deleted and the new
    // one attached: a caller that got here through the old behaviour must not touch it afterwards.
    void SetBehavior(const DropDown& choice);

    // Deletes the behaviour, stores `newBehavior` (owned from now on, not null) and attaches it.
    void ReplaceBehavior(CameraBehavior* newBehavior);

    float height = 0.0f; // of the view, in world units
    int moved = 1;       // the view moved this frame; parallax objects follow it
    // The object followed; null means the world origin. Not owned: whoever removes the object
    // releases it (CameraViewable does for the objects it focused).
    GameObject* target = nullptr;
    float tilt = 0.0f; // radians
    float fixedX = 0.0f;
    float fixedY = 0.0f;
    glm::vec2 offset{0.0f, 0.0f};
    bool isXFixed = false;
    bool isYFixed = false;
    CameraBehavior* behavior = nullptr; // owned; never null
};

} // namespace VLMEngine
