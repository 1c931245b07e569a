/*
 * Owns the table of cameras and, each frame, lets their behaviours move them and refreshes the
 * matrices that follow the current one. Start-up, frame update, scene loading and lookups share
 * the same static table, so a camera pointer obtained here is good only until Shutdown deletes the
 * cameras. Building the matrices reads the current camera through GetCurrentView, which
 * dereferences it unchecked, so it must point to a live camera whenever they are rebuilt.
 */
#include "render/CameraSystem.h"

#include <stdexcept>

#include "data/JsonObject.h"
#include "engine/Graphics.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "render/Camera.h"
#include "render/CameraBehavior.h"
#include "render/CoordinateSpaces.h"
#include "render/GameplayBehavior.h"

namespace VLMEngine
{

namespace
{

std::map<std::string, Camera*> StartUpCameras()
{
    return {{"Default", new Camera()}, {"Editor", new Camera()}};
}

} // namespace

// Built before any system starts: the window's first matrices already read the current camera.
std::map<std::string, Camera*>& CameraSystem::cameras = *new std::map<std::string, Camera*>(StartUpCameras());
// Must stay below the table: statics of one source file are initialised in order of definition,
// and this lookup needs the table filled.
Camera* CameraSystem::currentCamera = CameraSystem::cameras.at("Default");

// -- System -------------------------------------------------------------------------------------

void CameraSystem::Init()
{
    // Without a known window size the aspect stays as it was rather than becoming 0 / 0.
    if (Graphics::height > 0)
        aspect = static_cast<float>(Graphics::width) / static_cast<float>(Graphics::height);
    Camera* play = cameras.at("Default");
    play->height = 1080.0f;
    play->ReplaceBehavior(new GameplayBehavior());
    UpdateCameraMatrices();
}

void CameraSystem::Update(float dt)
{
    for (auto& [name, camera] : cameras)
    {
        // A mark that is already set is kept; only an unmarked camera asks its target's Transform.
        if (camera->target != nullptr && camera->moved == 0)
        {
            const Transform* transform = camera->target->GetComponent<Transform>();
            camera->moved = transform != nullptr && transform->dirty ? 1 : 0;
        }
        camera->behavior->Update(dt);
        UpdateCameraMatrices();
        // Cleared only after the behaviour has run, so a mark set earlier in the frame is still
        // there for it.
        camera->moved = 0;
    }
}

void CameraSystem::Shutdown()
{
    for (auto& [name, camera] : cameras)
        delete camera; // its behaviour goes with it
    cameras = StartUpCameras();
    // The old pointer refers to a camera deleted above, so it has to be set anew along with the
    // table.
    currentCamera = cameras.at("Default");
}

// -- Scene files --------------------------------------------------------------------------------

void CameraSystem::SaveCameras(JsonObject& scene)
{
    for (auto& [name, camera] : cameras)
    {
        JsonObject members = scene.AddObject(name);
        CameraBehavior* behavior = camera->behavior;
        for (ModifiableMemberInternal* member : behavior->GetMembers())
            member->Save(behavior, members);
    }
}

void CameraSystem::LoadCameras(const JsonObject& scene)
{
    for (auto& [name, camera] : cameras)
    {
        if (!scene.Has(name))
            continue;
        const JsonObject members = scene.GetObject(name);
        CameraBehavior* behavior = camera->behavior;
        const MemberList& list = behavior->GetMembers();
        for (ModifiableMemberInternal* member : list)
        {
            member->Load(behavior, members);
            // A new behaviour keeps what its creation gave it; the old one, which the rest of the
            // list belongs to, is gone.
            if (camera->behavior != behavior)
                break;
        }
    }
    // The map sorts its keys, so the first entry is "Default".
    currentCamera = cameras.begin()->second;
}

// -- Lookups ------------------------------------------------------------------------------------

Camera* CameraSystem::GetCamera(const std::string& name)
{
    const auto found = cameras.find(name);
    return found == cameras.end() ? nullptr : found->second;
}

void CameraSystem::ReleaseTarget(const GameObject* object)
{
    // Compares addresses only and never reads the object, so it can be called while that object is
    // being destroyed.
    for (auto& [name, camera] : cameras)
        if (camera->target == object)
            camera->target = nullptr;
}

CameraSystem::View CameraSystem::GetCurrentView()
{
    return View{currentCamera->height, currentCamera->tilt, currentCamera->GetPosition()};
}

} // namespace VLMEngine
