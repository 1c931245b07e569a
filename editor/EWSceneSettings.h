#pragma once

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

    ImVec2 size{400.0f, 500.0f};

private:
    // Opens the window beside the "Editor" window rather than over it.
    void PlaceBesideEditor() const;
    void DrawCameras();

    EventSubscription editorSaving;
};

} // namespace VLMEngine
