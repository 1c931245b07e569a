#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "data/DropDown.h"
#include "editor/EditorWindow.h"
#include "engine/EventSubscription.h"

namespace VLMEngine
{

class Component;
class ETChildObjects;
class GameObject;
class JsonObject;

// The "Inspector" tab of the "Editor" window: the current scene's objects, the selected one's archetype,
// name, position and components with an editor for every reflected member, and the buttons that add,
// clone and remove objects. Its Save is the scene writer: each object is stored as its difference from
// its archetype.
class ETInspector : public EditorWindow
{
public:
    ETInspector();
    // Deletes the child window when one is open.
    ~ETInspector() override;

    void Draw() override;
    // Rewrites the current scene's "GameObjects" in its document from the authored scene and queues the
    // file to be written.
    void Save() override;

    // -- The writer --------------------------------------------------------------------------------------

    // Writes `object` into `target` as its difference from its archetype: "Archetype", then "Name" and
    // "Pos" where they differ, "Children", the components that differ under "Components" (only the
    // members that differ), and the archetype's components the object lacks under "DeletedComponents".
    // Without an archetype everything is written.
    static void WriteObject(GameObject& object, JsonObject& target);
    // "Children": each child of the object's Transform under "Child0", "Child1", ..., recursively.
    static void WriteChildren(GameObject& object, JsonObject& target);

    // -- Shared with the child window ----------------------------------------------------------------
    // `root` is the scene object the drawn object belongs to (itself, or the parent of a child); edits are
    // recorded against it.

    // The component's type name, its remove button (none for "Transform"), its members. True when the
    // button was pressed: the component is then removed from its owner (shut down, deleted, the update
    // layer worked out again) and must not be touched.
    static bool DrawComponentHeader(Component* component, int& removeCounter, const GameObject* root);
    // An editor per visible member, green while the value equals the archetype's. `component` is the
    // object itself for its own members (its position).
    static void DrawComponentMembers(Component* component, const GameObject* root);
    // The combo box of components the object may still get.
    static void DrawAddComponent(GameObject* object, const GameObject* root);
    // The object's name in a text field of any length; a changed name that is valid is written back.
    static void DrawNameField(const char* label, GameObject* object, const GameObject* root);

    // The middle of the window in world space, where new objects and clones are placed.
    static glm::vec2 ScreenCentreInWorld();
    // Where a new or cloned object shows at the middle of the window: in world space, or in GUI space
    // (its centre is 0, 0) for a GUI object. For a GUI child the place is given from `parent` (null for
    // a scene object), whose position and offset its own is added to.
    static glm::vec2 ScreenCentreFor(const GameObject& object, const GameObject* parent = nullptr);
    // Whether a name may be given to a new or renamed object: not empty or blank, no control characters.
    // Otherwise `why` (when not null) says what is wrong.
    static bool IsValidObjectName(const std::string& name, std::string* why = nullptr);

    // Makes an object named newObjectName from newObjectArchetype (or none) at the screen centre, stores
    // it and selects it.
    static void CreateObject();
    // A clone of the selection in the selection's own state at the screen centre, stored and selected.
    static void CloneSelection();

    // "GameObject removed": forgets the object, and closes the child window when its parent goes.
    void OnGameObjectRemoved(const EventData& eventData);
    // "Scene Loaded": takes the scene's authored form.
    void OnSceneLoaded(const EventData& eventData);

    ETChildObjects* GetChildWindow() const { return childWindow; }

    // The inspected scene object; may be null. "Editor: Selected GameObject Changed" carries its address.
    inline static GameObject* selection = nullptr;
    inline static std::string newObjectName = "NewObject";
    // The archetype chosen in "Add New Object"; null for none. Archetypes live for the whole run.
    inline static GameObject* newObjectArchetype = nullptr;
    // The archetype drop-down of this tab's and the child window's add popups.
    inline static DropDown ArchetypeChoice;
    // Why the name being typed into an object's name field is not taken (shown under the field while
    // it is being edited); empty when it is taken. `renameRefusedFor` is the object; may be null.
    inline static std::string renameProblem;
    inline static const GameObject* renameRefusedFor = nullptr;

private:
    void DrawList();
    void DrawProperties();
    void DrawAddPopup();
    void DrawRemovePopup();

    static void Select(GameObject* object);

    ETChildObjects* childWindow = nullptr;
    std::string nameProblem; // why "Create" was refused; empty when it was not
    EventSubscription removedSubscription;
    EventSubscription loadedSubscription;
};

} // namespace VLMEngine
