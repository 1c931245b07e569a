#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ISystem.h"
#include "objects/ObjectState.h"

namespace VLMEngine
{

class Component;
class GameObject;
class JsonObject;

// Owns every stored game object: the running scene's objects, the archetypes and the few inactive
// objects. Updates the scene objects once per frame in update-layer order and deletes the dead
// ones; reads archetypes and scene objects from their JSON form; keeps the component-type registry
// by which objects are built from files and by which the editor adds components.
class GameObjectManager : public ISystem
{
public:
    // Update layer -> object; equal keys keep insertion order. Iteration order is the update order.
    using ObjectStore = std::multimap<int32_t, GameObject*>;
    // Reads one component type's entry under "Components" into an object (creating the component
    // when the object lacks it). The flag is true while an archetype is read.
    using ComponentLoader = void (*)(const JsonObject& components, GameObject& object, bool archetype);
    // Makes a new, unattached component of one type in its default form.
    using ComponentFactory = Component* (*)();

    GameObjectManager() : ISystem("GameObjectManager") {}

    // Registers the component types, then reads the archetype file.
    void Init() override;
    // Runs the scene objects (only the GUI ones while paused) and removes the dead.
    void Update(float dt) override;
    // Deletes the scene objects, the archetypes and the inactive objects.
    void Shutdown() override;

    // -- The stores -------------------------------------------------------------------------------

    // Takes ownership of `object` and files it by its state: Active objects join the scene (they and
    // their children are numbered), Inactive ones the inactive store, archetypes the archetype table.
    // Returns false when the object was refused (an archetype whose name is taken) and deleted.
    static bool AddObject(GameObject* object);

    // Takes ownership of an archetype and stores it under its name; the name is listed in
    // archetypeNames either way. When the name is taken the first archetype stays and `archetype` is
    // deleted; the result is then false.
    static bool AddArchetype(GameObject* archetype);

    // The archetype of exactly that name, or null.
    static GameObject* GetArchetype(const std::string& name);

    // The first scene object in store order with exactly that name, or null. Children, archetypes
    // and inactive objects are not searched.
    static GameObject* FindObject(std::string_view name);

    // Deletes every object of one store. Active: empties the draw list, then announces each scene
    // object with "GameObject removed" and deletes it. Inactive and Archetype: delete only
    // (archetypeNames stays). Safe to call while the scene objects are being updated.
    static void ClearObjects(ObjectState which);

    // Keep surfaceObjects, and the store order the update pass walks, in step with an entry that
    // joined the scene store under `key` (it goes last among that key's entries) or left it.
    static void NoteStored(GameObject* object, int32_t key);
    static void NoteUnstored(GameObject* object, int32_t key);

    // -- Object files -----------------------------------------------------------------------------

    // Reads the entries of `list`: Archetype0, Archetype1, ... as archetypes when `mode` is
    // Archetype, else Object1, Object2, ... as scene objects in state `mode`. Reading stops at the
    // first missing key.
    static void ReadObjects(const JsonObject& list, ObjectState mode);

    // Reads Child0, Child1, ... of `list` and attaches them to `parent`'s Transform.
    static void ReadChildren(GameObject* parent, const JsonObject& list);

    // -- Component registry -----------------------------------------------------------------------

    // Registers every component type, in the order that fixes the reading order of "Components".
    static void RegisterComponentTypes();

    // Appends T's loader; every type but Transform also gets a name entry and a factory.
    template <typename T>
    static void RegisterComponent();
    template <typename T>
    static Component* CreateComponent();
    template <typename T>
    static void LoadComponent(const JsonObject& components, GameObject& object, bool archetype);
    template <typename T>
    static void ReadComponent(GameObject& object, const JsonObject& json);

    // -- Data -------------------------------------------------------------------------------------

    inline static ObjectStore sceneObjects;
    // The update layer of the surfaces a player's sweep is tested against.
    static constexpr int32_t kSurfaceLayer = 1;
    // The scene objects stored under kSurfaceLayer, in store order, so that a sweep walks an array
    // instead of the store's nodes and ties go to the same surface as in the store. Every change
    // the store code makes to that layer's entries (storing, re-layering, removing the dead,
    // clearing) keeps it in step; it never lists an object that has left the store.
    inline static std::vector<GameObject*> surfaceObjects;
    // Moves on whenever surfaceObjects changes and whenever an object on the surface layer gains or
    // loses a component, so that what a sweep keeps of the surfaces (their colliders and collidables)
    // is known to be current while this still has the value it was taken at.
    inline static uint64_t surfaceVersion = 0;
    // Objects that were Inactive when stored; never updated, drawn or searched.
    inline static ObjectStore inactiveObjects;
    inline static std::map<std::string, GameObject*> archetypes;
    // "None" first, then every archetype name in the order stored (duplicates included).
    inline static std::vector<std::string> archetypeNames{"None"};
    // The last id handed out; ids are never reused.
    inline static int32_t nextObjectId = 0;
    // A cave transition finished its fade; its scene is requested at the start of the next update.
    inline static bool sceneSwapPending = false;

    inline static std::vector<ComponentLoader> componentLoaders;
    // The registered type names other than "Transform", in registration order.
    inline static std::vector<std::string> componentNames;
    inline static std::map<std::string, ComponentFactory, std::less<>> componentFactories;
};

// The first entry of `range` that holds `object`, or the end of the range.
template <typename Iterator>
Iterator FindObjectEntry(std::pair<Iterator, Iterator> range, const GameObject* object)
{
    for (Iterator entry = range.first; entry != range.second; ++entry)
        if (entry->second == object)
            return entry;
    return range.second;
}

} // namespace VLMEngine
