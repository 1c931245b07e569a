#include "editor/EWSceneSettings.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>

#include <GL/glew.h>
#include <glm/vec3.hpp>
#include <imgui.h>
#include <imgui_internal.h>

#include "data/JsonMerge.h"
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
      editorSaving("Editor saving", this, &EWSceneSettings::OnEditorSaving),
      sceneLoaded("Scene Loaded", this, &EWSceneSettings::OnSceneLoaded)
{
}

void EWSceneSettings::PlaceBesideEditor() const
{
    // The "Editor" window as it was last drawn (it draws after this one in a frame); none when it is not
    // shown, and Dear ImGui then places this window itself.
    const ImGuiWindow* editor = ImGui::FindWindowByName("Editor");
    if (editor == nullptr || !(editor->WasActive || editor->Active))
        return;
    constexpr float gap = 8.0f;
    const float displayWidth = ImGui::GetIO().DisplaySize.x;
    float x = editor->Pos.x + editor->Size.x + gap;
    if (x + size.x > displayWidth)
        x = std::max(0.0f, editor->Pos.x - gap - size.x);
    ImGui::SetNextWindowPos(ImVec2(x, editor->Pos.y), ImGuiCond_Appearing);
}

namespace
{

// A member name held by the document itself: a key added from a path must outlive the path.
rapidjson::Value OwnKey(const std::string& name, rapidjson::Document::AllocatorType& allocator)
{
    return rapidjson::Value(name.c_str(), static_cast<rapidjson::SizeType>(name.size()), allocator);
}

// Makes the value at `path` (keys from the root) in `to` what it is in `from`, or removes it when `from` has
// none there. Objects on the way are made when missing.
void CopyAt(const rapidjson::Value& from, rapidjson::Value& to, const std::vector<std::string>& path,
            rapidjson::Document::AllocatorType& allocator)
{
    const rapidjson::Value* source = &from;
    rapidjson::Value* target = &to;
    for (size_t i = 0; i < path.size(); ++i)
    {
        const rapidjson::Value key(rapidjson::StringRef(path[i].c_str(), path[i].size()));
        const bool last = i + 1 == path.size();
        const auto found =
            source != nullptr && source->IsObject() ? source->FindMember(key) : from.MemberEnd();
        source =
            source != nullptr && source->IsObject() && found != source->MemberEnd() ? &found->value : nullptr;
        if (!target->IsObject())
            return;
        const auto there = target->FindMember(key);
        if (last)
        {
            if (source == nullptr)
            {
                if (there != target->MemberEnd())
                    target->EraseMember(there);
            }
            else if (there != target->MemberEnd())
            {
                // Made equal in place, against its own copy: what stays keeps its text.
                const rapidjson::Value before(there->value, allocator);
                JsonMerge::Merge(there->value, &before, *source, allocator);
            }
            else
                target->AddMember(OwnKey(path[i], allocator), rapidjson::Value(*source, allocator),
                                  allocator);
            return;
        }
        if (source == nullptr)
            return; // nothing of it lives now: what the file has stays
        if (there == target->MemberEnd())
        {
            target->AddMember(OwnKey(path[i], allocator), rapidjson::Value(rapidjson::kObjectType),
                              allocator);
            target = &(*target)[path[i].c_str()];
        }
        else
            target = &there->value;
    }
}

// A JsonObject on the root of a document of the caller's own (not one of the cache).
JsonObject OnDocument(rapidjson::Document& document)
{
    JsonObject root;
    root.name = "settings";
    root.path = "";
    root.value = &document;
    root.document = &document;
    return root;
}

} // namespace

void EWSceneSettings::NoteEdit(std::vector<std::string> path)
{
    auto noted = std::make_shared<rapidjson::Document>();
    noted->SetObject();
    JsonObject settings = OnDocument(*noted);
    WriteSettings(settings);
    // This edit's values stand for everything under its path now (a camera's new behaviour for the old
    // one's members), and it is taken after the edits still kept.
    std::erase_if(edits,
                  [&path](const Edit& edit) {
                      return edit.path.size() >= path.size() &&
                             std::equal(path.begin(), path.end(), edit.path.begin());
                  });
    edits.push_back({std::move(path), std::move(noted)});
}

void EWSceneSettings::OnSceneLoaded(const EventData&)
{
    edits.clear();
    loadedSettings = std::make_unique<rapidjson::Document>();
    loadedSettings->SetObject();
    JsonObject settings = OnDocument(*loadedSettings);
    WriteSettings(settings);
    loadedScene = SceneManager::currentScene;
    loadedReading = Serialization::ReadingOf(SceneManager::ScenePath(loadedScene));
}

void EWSceneSettings::Draw()
{
    if (!open)
        return;
    PlaceBesideEditor();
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
        {
            glClearColor(colour[0], colour[1], colour[2], 1.0f);
            NoteEdit({"WindowColor"});
        }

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
            const bool edited = member->Edit(behavior);
            // Choosing another behaviour type replaced (and deleted) the one whose members these are:
            // its list must not be walked further. The new behaviour's members show from the next frame.
            if (camera->behavior != behavior)
            {
                NoteEdit({name});
                break;
            }
            if (!edited)
                continue;
            NoteEdit({name, member->name});
            // The view keys follow the play camera's state, which its members may steer.
            if (name == "Default")
                for (const char* key : {"ViewportWidth", "ViewportHeight", "FixedCameraX", "FixedCameraY"})
                    NoteEdit({key});
        }
    }
}

void EWSceneSettings::WriteSettings(JsonObject& settings)
{
    const std::array<float, 4> clear = Graphics::GetClearColor();
    settings.Add("WindowColor", glm::vec3(clear[0], clear[1], clear[2]));
    // Without a "Default" camera the viewport and fixed axes are left out, but the colour and the
    // cameras are still written.
    if (const Camera* camera = CameraSystem::GetCamera("Default"))
    {
        // The width is derived, not stored: height 900 at aspect 1.5 gives 1350.
        settings.Add("ViewportWidth", camera->height * CameraSystem::aspect);
        settings.Add("ViewportHeight", camera->height);
        // A fixed coordinate is written only for an axis that is fixed; this call removes no key
        // written earlier.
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
        rapidjson::Document fresh;
        fresh.SetObject();
        JsonObject freshSettings = OnDocument(fresh);
        WriteSettings(freshSettings);
        // What the settings were when this reading of the file was loaded or last saved.
        const bool known = loadedScene == scene && loadedReading == Serialization::ReadingOf(path);
        const rapidjson::Value* base = known ? loadedSettings.get() : nullptr;
        if (base != nullptr)
        {
            // Play moves the cameras (their offsets follow the player): only what was edited here is
            // taken, as it was right after the edit; the rest stays as the scene was read or last saved.
            fresh.CopyFrom(*base, fresh.GetAllocator());
            for (const Edit& edit : edits)
                CopyAt(*edit.noted, fresh, edit.path, fresh.GetAllocator());
        }
        JsonMerge::Merge(*settings.value, base, fresh, document.document->GetAllocator());
        edits.clear();
        // The document stands for these settings now: the next save compares with them.
        loadedSettings = std::make_unique<rapidjson::Document>();
        loadedSettings->Swap(fresh);
        loadedScene = scene;
        loadedReading = Serialization::ReadingOf(path);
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
