#pragma once

#include <map>
#include <string>

#include <glm/vec2.hpp>

#include "engine/ISystem.h"

namespace VLMEngine
{

class Camera;
class GameObject;
class JsonObject;

// The engine system for the cameras. The table holds exactly two, "Default" (the game plays with it)
// and "Editor" (the editor's window flies it); one of them is the current camera, from which the world
// projection is built. The table exists before any system starts. Every frame, after the objects have
// moved, each camera's behaviour moves it and the projection is rebuilt; scenes load and save the
// cameras' members under each camera's name.
class CameraSystem : public ISystem
{
public:
    CameraSystem() : ISystem("CameraSystem") {}

    // Fixes the aspect from the window, gives "Default" a height of 1080 and the gameplay behaviour,
    // and builds the projection.
    void Init() override;
    // For each camera in table order: notes a move of its target, lets its behaviour move it, rebuilds
    // the projection, clears the moved mark.
    void Update(float dt) override;
    // Deletes both cameras with their behaviours, and leaves a fresh start-up table behind, so that
    // objects released later (and a later start in the same process) find live cameras.
    void Shutdown() override;

    // Saves every camera's behaviour members into a member named after the camera (added when
    // missing) of `scene`, which must be an object.
    static void SaveCameras(JsonObject& scene);
    // Loads the behaviour members of every camera that `scene` has a member for, in member-list order;
    // a loaded "Behavior" that replaces the behaviour ends that camera's loading. Then "Default"
    // becomes the current camera. Raises when such a member is not an object.
    static void LoadCameras(const JsonObject& scene);

    // The camera of that name; null when there is none.
    static Camera* GetCamera(const std::string& name);
    // Every camera that follows `object` follows nothing from now on.
    static void ReleaseTarget(const GameObject* object);

    // What the coordinate spaces read of the current camera: its view height in world units, its
    // tilt in radians and its position.
    struct View
    {
        float height;
        float tilt;
        glm::vec2 position;
    };
    static View GetCurrentView();

    // Name -> owned camera: "Default", then "Editor". The table lives until the process ends (it is
    // never destroyed, so objects released during exit still find it).
    static std::map<std::string, Camera*>& cameras;
    // Not null. The editor makes "Editor" current while its window is open; a scene load sets
    // "Default" again.
    static Camera* currentCamera;
    // Window width / height when the cameras start; fixed for the run afterwards. 0 before that.
    inline static float aspect = 0.0f;
};

} // namespace VLMEngine
