#include "editor/EWSceneSettings.h"

#include <array>
#include <cstdio>
#include <exception>

#include <GL/glew.h>
#include <glm/vec3.hpp>

#include "data/JsonObject.h"
#include "data/MemberList.h"
#include "data/Serialization.h"
#include "editor/EditorSaveReport.h"
#include "editor/EditorWidgets.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/Graphics.h"
#include "objects/SceneManager.h"
#include "render/Camera.h"
#include "render/CameraBehavior.h"
#include "render/CameraSystem.h"

namespace VLMEngine
{

EWSceneSettings::EWSceneSettings()
    : EditorWindow("Current Scene Settings"),
      editorSaving("Editor saving", this, &EWSceneSettings::OnEditorSaving)
{
}

void EWSceneSettings::Draw()
{
    if (!open)
        return;
    ImGui::SetNextWindowSize(size, ImGuiCond_Always);
    if (ImGui::Begin(title.c_str(), &open, ImGuiWindowFlags_MenuBar))
    {
        EditorWidgets::OwnInputWhenFocused();

        if (EditorWidgets::SaveMenuChosen())
        {
            Save();
            // The "Editor" window's tabs save too.
            void* none = nullptr;
            Events::TriggerEvent("Make Editor Save", none);
        }

        const std::array<float, 4> clear = Graphics::GetClearColor();
        float colour[3] = {clear[0], clear[1], clear[2]};
        if (ImGui::ColorEdit3("Window Color", colour, ImGuiColorEditFlags_NoAlpha))
            glClearColor(colour[0], colour[1], colour[2], 1.0f);

        DrawCameras();
        size = ImGui::GetWindowSize();
    }
    ImGui::End();
}

void EWSceneSettings::DrawCameras()
{
    ImGui::Text("Cameras");
    for (const auto& [name, camera] : CameraSystem::cameras)
    {
        ImGui::Text("%s", name.c_str());
        CameraBehavior* behavior = camera->behavior;
        const MemberList& members = behavior->GetMembers();
        for (ModifiableMemberInternal* const& member : members)
        {
            if (!member->visible)
                continue;
            ImGui::Text("\t");
            ImGui::SameLine();
            member->Edit(behavior);
            // Choosing another behaviour type replaced (and deleted) the one whose members these are:
            // its list must not be walked further. The new behaviour's members show from the next frame.
            if (camera->behavior != behavior)
                break;
        }
    }
}

void EWSceneSettings::WriteSettings(JsonObject& settings)
{
    const std::array<float, 4> clear = Graphics::GetClearColor();
    settings.Add("WindowColor", glm::vec3(clear[0], clear[1], clear[2]));
    if (const Camera* camera = CameraSystem::GetCamera("Default"))
    {
        settings.Add("ViewportWidth", camera->height * CameraSystem::aspect);
        settings.Add("ViewportHeight", camera->height);
        if (camera->isXFixed)
            settings.Add("FixedCameraX", camera->fixedX);
        if (camera->isYFixed)
            settings.Add("FixedCameraY", camera->fixedY);
    }
    CameraSystem::SaveCameras(settings);
}

void EWSceneSettings::Save()
{
    const std::string& scene = SceneManager::currentScene;
    const std::string path = SceneManager::ScenePath(scene);
    try
    {
        JsonObject document(path, 0);
        if (document.value == nullptr || !document.Has(scene))
        {
            // Nothing to write into; the scene writer reports the same file's fault to the designer.
            std::fprintf(
                stderr,
                "Ossivane: the settings of scene \"%s\" were not saved: '%s' holds no object \"%s\"\n",
                scene.c_str(), path.c_str(), scene.c_str());
            return;
        }
        JsonObject settings = document.GetObject(scene);
        WriteSettings(settings);
        Serialization::QueueSave(path, 0);
    }
    catch (const std::exception& failure)
    {
        EditorSaveReport::Fail("the settings of scene \"" + scene + "\" were not saved: " + failure.what());
    }
}

void EWSceneSettings::OnEditorSaving(const EventData&)
{
    Save();
}

} // namespace VLMEngine
