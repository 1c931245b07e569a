#pragma once

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include <imgui.h>

#include "editor/EditorWindow.h"
#include "engine/EventSubscription.h"

namespace VLMEngine
{

class JsonObject;

// "Current Scene Settings", opened from the Scenes menu: the current scene's background colour and the
// cameras' behaviour members, and the writer of the scene's settings into its loaded document.
class EWSceneSettings : public EditorWindow
{
public:
    EWSceneSettings();

    void Draw() override;
    // Writes the background colour, the "Default" camera's view and fixed axes and every camera's
    // behaviour members into the current scene's document and queues the file. A document without the
    // scene's object is left alone (reported on standard error).
    void Save() override;

    // The writing itself, into a scene's settings object.
    static void WriteSettings(JsonObject& settings);

    // "Editor saving": Save.
    void OnEditorSaving(const EventData& eventData);
    // "Scene Loaded": notes what WriteSettings writes for the scene as it was read, so that a save
    // changes in the file only the settings that changed since.
    void OnSceneLoaded(const EventData& eventData);

    ImVec2 size{400.0f, 500.0f};

private:
    // Opens the window beside the "Editor" window rather than over it.
    void PlaceBesideEditor() const;
    void DrawCameras();
    // A setting was edited in the window: its path of keys in the scene's settings object.
    void NoteEdit(std::vector<std::string> path);

    EventSubscription editorSaving;
    EventSubscription sceneLoaded;
    // WriteSettings's output when `loadedScene` was loaded; null before the first scene.
    std::unique_ptr<rapidjson::Document> loadedSettings;
    std::string loadedScene;
    unsigned long loadedReading = 0; // the reading of the scene's document they stand for
    // What was edited in the window since then, each with the settings as they were right after its last
    // edit: play goes on moving the cameras, so a save takes these from the designer's values, not from
    // the cameras as they stand.
    struct Edit
    {
        std::vector<std::string> path;
        std::shared_ptr<const rapidjson::Document> noted;
    };
    std::vector<Edit> edits;
};

} // namespace VLMEngine
