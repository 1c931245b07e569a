#pragma once

#include <string>

#include "editor/EWSceneSettings.h"
#include "editor/EditorWindow.h"
#include "engine/EventSubscription.h"

namespace VLMEngine
{

// The editor's main menu bar along the top of the game window, drawn whenever the editor is shown: quitting,
// restarting, switching and adding scenes, and showing or hiding the other editor windows. It also keeps
// the unsaved mark: every edit sets it, and while it is set a scene change asks first whether to save.
class EWMainMenuBar : public EditorWindow
{
public:
    EWMainMenuBar();

    void Draw() override;
    // Saves everything the editor edits: the scene settings (through "Editor saving") and the "Editor"
    // window's tabs.
    void Save() override;
    // As Save: true when every file was written; false when a writer failed (the failure window is then
    // open and the unsaved mark set).
    static bool SaveAll();

    // "ModifiableMember Edited": the editor holds unsaved changes.
    void OnModifiableMemberEdited(const EventData& eventData);
    // "Editor Has Unsaved Changes" (the requested scene's name): asks what to do with the changes, and
    // shows the editor so that the question can be seen.
    void OnEditorHasUnsavedChanges(const EventData& eventData);
    // "Editor Save End": the question is answered.
    void OnEditorSaveEnd(const EventData& eventData);

    // Whether `name` may be given to a new scene: not empty and without a blank; otherwise the scene
    // manager still refuses names that cannot be a file of the scene folder.
    static bool IsValidNewSceneName(const std::string& name);
    // What is wrong with `name` as a new scene's name by the rule above, as the popup says it; empty
    // when nothing is.
    static std::string NewSceneNameProblem(const std::string& name);

    inline static bool unsavedModalOpen = false;
    inline static std::string pendingScene;
    inline static bool quitPopupOpen = false;
    inline static bool addScenePopupOpen = false;
    inline static bool sceneExistsShown = false;
    inline static bool sceneNameInvalidShown = false;
    // What sceneNameInvalidShown shows: what is wrong with the name, or why the scene was not made.
    inline static std::string sceneNameProblem;

private:
    void DrawQuitPopup();
    void DrawUnsavedChangesModal();
    void DrawAddScenePopup();

    EventSubscription memberEdited;
    EventSubscription unsavedChanges;
    EventSubscription saveEnd;
    bool addSceneNameSet = false;

public:
    // Opened from the Scenes menu; drawn by the menu bar while open.
    EWSceneSettings sceneSettings;
};

} // namespace VLMEngine
