#pragma once

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/EditorWindow.h"

namespace VLMEngine
{

class Component;
class GameObject;
class JsonObject;
class ModifiableMemberInternal;

// The "Archetypes" tab of the "Editor" window: the archetypes scene objects are cloned from, the selected
// one's position and components with an editor for every reflected member, adding and removing components
// and creating archetypes. Every change is carried over at once to the scene objects made from the
// archetype that still follow it. Its Save rewrites "Archetypes" in the archetype file's document.
class ETArchetypes : public EditorWindow
{
public:
    ETArchetypes() : EditorWindow("Archetypes") {}

    // Notes what the writer writes for the archetypes as they were read, so that a save changes in the
    // file only what was edited since.
    void Init() override;
    void Shutdown() override;
    void Draw() override;
    // Rewrites "Archetypes" in Archetypes.json's document and queues the file.
    void Save() override;

    // -- Editing, shared with the tests ----------------------------------------------------------------

    // One member of an archetype's component was edited (the member's cache holds the value it had just
    // before). Objects made from the archetype whose value equalled the value at the start of this edit
    // take the new one; while one widget is held (a drag over many frames), the followers are those found
    // when the edit began, so an override that happens to equal a value passed on the way is kept.
    static void CarryOver(Component* archetypeComponent, ModifiableMemberInternal* member);
    // The widget that edited a member was let go: the next edit finds its followers afresh.
    static void EndCarryOver();

    // Adds a new component of the registered type to the archetype and a clone of it to each scene object
    // made from it that lacks the type. Unknown types do nothing.
    static void AddComponent(GameObject* archetype, const std::string& typeName);
    // Removes the component from the archetype and its type from every scene object made from it, whose
    // update layers are worked out again. The scene writer is told, so the objects' overrides of the type
    // and their "DeletedComponents" entries for it are not written back; the next Save also takes them out
    // of the other scenes' files.
    static void RemoveComponent(GameObject* archetype, Component* component);
    // Takes the overrides of removed archetype components out of the listed scenes' documents other than
    // the current one (which the scene writer writes) and queues those that changed. Failures go to the
    // save report.
    static void ForgetRemovedComponentsInOtherScenes();
    // A new archetype with a Transform at (0, 0), registered and selected; false (nothing made) when the
    // name is empty or taken by an archetype.
    static bool CreateArchetype(const std::string& name);

    // Writes every archetype under "Archetypes" as "Archetype0", "Archetype1", ...: those the document
    // holds already at their places, changed only where they changed since TakeLoadedArchetypes (all of
    // their members without it), new ones after them in name order, with every member.
    static void WriteArchetypes(JsonObject& root);
    // Notes the writer's output for the archetypes as they are now (see Init).
    static void TakeLoadedArchetypes();

    inline static const std::string archetypeFile = "..\\Resources\\Data\\Archetypes.json";

    // The edited archetype; null at start. "Editor: Selected GameObject Changed" carries its address.
    inline static GameObject* selection = nullptr;
    inline static std::string newArchetypeName = "NewObject";
    inline static bool nameTakenShown = false;
    inline static bool nameEmptyShown = false; // "Name cannot be empty!" is showing
    // Archetype name and component type of every component removed from an archetype since the last save.
    inline static std::vector<std::pair<std::string, std::string>> removedComponents;
    // What the writer wrote for the archetypes as they were read; null before Init and after Shutdown.
    inline static std::unique_ptr<rapidjson::Document> loadedArchetypes;
    inline static unsigned long loadedArchetypesReading = 0; // the reading of the file it stands for

private:
    void DrawList();
    void DrawProperties();
    void DrawAddPopup();
    static void DrawComponentMembers(Component* component);
    // True when the component's remove button was pressed (it is then gone).
    static bool DrawComponentHeader(GameObject* archetype, Component* component, int& removeCounter);
    static void DrawAddComponent(GameObject* archetype);
    static void Select(GameObject* archetype);
    // Every archetype in name order with all of its members, under a new "Archetypes" of `root`.
    static void WriteAllArchetypes(JsonObject& root);
};

} // namespace VLMEngine
