#include "objects/GameObjectManager.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include "data/JsonObject.h"
#include "data/Serialization.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/FrameTiming.h"
#include "engine/Graphics.h"
#include "objects/CaveTransitionRequest.h"
#include "objects/GameObject.h"
#include "objects/SceneManager.h"
#include "objects/Transform.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/RenderManager.h"
#include "render/Sprite.h"

namespace VLMEngine
{

// -- The update pass ----------------------------------------------------------------------------
// Objects may change layer while the scene is updated (a component removing another, a clone's
// Init, a component's own Init putting its owner on an earlier layer), which re-keys their store
// entries. The pass therefore walks a list of the objects taken at its start, so that every stored
// object is updated exactly once per pass whatever happens to the store meanwhile. Objects stored
// during the pass are updated after the others in the same pass. Clearing the scene during the pass
// drops the rest of the list: the objects are announced and leave the store at once, but are deleted
// when the pass is over, since one of them may be in the middle of its own update.

namespace
{
std::vector<GameObject*> passObjects;
size_t passNext = 0;
bool passRunning = false;
std::vector<GameObject*> clearedDuringPass;

// The scene objects in store order, taken from the store only when it changed: walking the
// multimap's nodes every frame costs more than the whole update of a plain object. Every change the
// store code makes moves `storeVersion` on; the size guards against an entry placed by other code.
std::vector<GameObject*> storeInOrder;
uint64_t storeVersion = 0;
uint64_t storeInOrderVersion = ~uint64_t{0};
// Set once every object of storeInOrder was seen alive, with the count of deaths then; a new list
// is looked through again.
bool storeInOrderAllAlive = false;
uint64_t deathsSeen = 0;

// Whether storeInOrder lists exactly the store's objects, in its order.
bool StoreInOrderIsCurrent()
{
    return storeInOrderVersion == storeVersion &&
           storeInOrder.size() == GameObjectManager::sceneObjects.size();
}

const std::vector<GameObject*>& StoreInOrder()
{
    if (!StoreInOrderIsCurrent())
    {
        storeInOrder.clear();
        storeInOrder.reserve(GameObjectManager::sceneObjects.size());
        for (const auto& entry : GameObjectManager::sceneObjects)
            storeInOrder.push_back(entry.second);
        storeInOrderVersion = storeVersion;
        storeInOrderAllAlive = false;
    }
    return storeInOrder;
}

void RunUpdatePass(float dt, bool guiOnly)
{
    passObjects = StoreInOrder();

    passRunning = true;
    for (passNext = 0; passNext < passObjects.size();)
    {
        // Past the caches the walk waits on memory for every object: ask for the objects a few
        // places ahead, then for the components of the ones nearer, while this one updates.
        const size_t left = passObjects.size() - passNext;
        if (left > 16)
            passObjects[passNext + 16]->PrefetchForUpdate();
        if (left > 8)
            passObjects[passNext + 8]->PrefetchComponentListForUpdate();
        if (left > 4)
            passObjects[passNext + 4]->PrefetchComponentsForUpdate();
        GameObject* object = passObjects[passNext++];
        if (guiOnly)
        {
            const Transform* transform = object->FirstTransform();
            if (transform == nullptr || !transform->isGuiObject)
                continue;
        }
        object->Update(dt);
    }
    passRunning = false;
    passObjects.clear();

    for (GameObject* object : clearedDuringPass)
        delete object;
    clearedDuringPass.clear();
}

// Announces and deletes the objects whose alive flag was cleared. They are taken out of the store
// first, so handlers of "GameObject removed" and the dying objects' components see a store without
// them, and nothing they do to the store can disturb this pass.
void RemoveDeadObjects()
{
    // Nobody died since the store's list was last found all alive: nothing to look for, without
    // reading every object again.
    if (StoreInOrderIsCurrent() && storeInOrderAllAlive && AliveFlag::deaths == deathsSeen)
        return;
    deathsSeen = AliveFlag::deaths;
    if (StoreInOrderIsCurrent() && std::all_of(storeInOrder.begin(), storeInOrder.end(),
                                               [](const GameObject* object) { return object->alive; }))
    {
        storeInOrderAllAlive = true;
        return;
    }
    ++storeVersion;
    GameObjectManager::ObjectStore& store = GameObjectManager::sceneObjects;
    std::vector<GameObjectManager::ObjectStore::node_type> dead;
    for (auto entry = store.begin(); entry != store.end();)
    {
        auto next = std::next(entry);
        if (!entry->second->alive)
            dead.push_back(store.extract(entry));
        entry = next;
    }
    // Every dead entry has just left the store, so the dead are exactly the surfaces to drop.
    if (std::erase_if(GameObjectManager::surfaceObjects,
                      [](const GameObject* object) { return !object->alive; }) > 0)
        ++GameObjectManager::surfaceVersion;
    for (auto& node : dead)
    {
        Events::TriggerEvent("GameObject removed", node.mapped());
        delete node.mapped();
    }
}
// -- The cave transition ------------------------------------------------------------------------
// A cave exit fills CaveTransitionRequest::current; for two seconds the view then closes in on the
// exit while "ScreenFade" takes the fade colour, and in the update after that the scene is asked for.
// A change that SceneManager does not take (the editor holds unsaved changes, or the exit names no
// scene) gives the view and the screen back, so that the game goes on where it was.

constexpr float kCaveFadeTime = 2.0f;
// How much of the view's height is left at the end of the fade.
constexpr float kCaveZoom = 0.95f;

// The "Default" camera as it was before the fade took it over.
struct SavedCamera
{
    bool saved = false;
    float height = 0.0f;
    glm::vec2 offset{0.0f, 0.0f};
    bool isXFixed = false;
    bool isYFixed = false;
};
SavedCamera savedCamera;

Sprite* ScreenFadeSprite()
{
    GameObject* fade = GameObjectManager::FindObject("ScreenFade");
    return fade != nullptr ? fade->GetComponent<Sprite>() : nullptr;
}

// One step of the fade; true once it is over (the scene is asked for in the next update).
bool StepCaveFade(float dt)
{
    CaveTransitionRequest& request = CaveTransitionRequest::current;
    request.timer = std::min(request.timer + dt, kCaveFadeTime);
    const float t = request.timer / kCaveFadeTime;

    if (Camera* camera = CameraSystem::GetCamera("Default"))
    {
        if (!savedCamera.saved)
            savedCamera = {true, camera->height, camera->offset, camera->isXFixed, camera->isYFixed};
        camera->isXFixed = false;
        camera->isYFixed = false;
        camera->height = (1.0f - kCaveZoom * t) * static_cast<float>(Graphics::height);
        const glm::vec2 target = camera->target != nullptr ? camera->target->position : glm::vec2(0.0f);
        camera->offset = request.focus - target;
    }
    if (Sprite* sprite = ScreenFadeSprite())
    {
        sprite->color = glm::vec4(request.fadeColor, 1.0f);
        sprite->alpha = t;
    }

    if (request.timer < kCaveFadeTime)
        return false;
    request.timer = -1.0f;
    GameObjectManager::sceneSwapPending = true;
    return true;
}

void RequestCaveScene()
{
    const std::string scene = CaveTransitionRequest::current.sceneName;
    const bool taken = !EngineState::editorUnsavedChanges && SceneManager::IsValidScene(scene);
    SceneManager::SetScene(scene, "the cave transition");
    const SavedCamera before = std::exchange(savedCamera, SavedCamera{});
    if (taken)
        return;
    if (Camera* camera = CameraSystem::GetCamera("Default"); camera != nullptr && before.saved)
    {
        camera->height = before.height;
        camera->offset = before.offset;
        camera->isXFixed = before.isXFixed;
        camera->isYFixed = before.isYFixed;
    }
    if (Sprite* sprite = ScreenFadeSprite())
        sprite->alpha = 0.0f;
}
} // namespace

// -- System -------------------------------------------------------------------------------------

void GameObjectManager::Init()
{
    RegisterComponentTypes();
    const std::string path = "..\\Resources\\Data\\Archetypes.json";
    std::string why;
    if (Serialization::FindDocument(path, 0, &why) == nullptr)
        throw std::runtime_error("The archetypes cannot be read: " + why);
    try
    {
        const JsonObject file(path, 0);
        if (file.Has("Archetypes"))
            ReadObjects(file.GetObject("Archetypes"), ObjectState::Archetype);
    }
    catch (const std::exception& error)
    {
        // As a scene's errors are: the file, then the object and member and what is wrong with them.
        throw std::runtime_error("The archetypes in '" + path + "' cannot be read: " + error.what());
    }
}

void GameObjectManager::Update(float dt)
{
    if (EngineState::paused)
    {
        // Menus and other GUI objects keep moving during the pause, on the real frame time; the dead
        // stay until the game goes on.
        RunUpdatePass(FrameTiming::dt, true);
        return;
    }

    if (sceneSwapPending)
    {
        sceneSwapPending = false;
        RequestCaveScene();
    }

    if (!CaveTransitionRequest::current.IsIdle() && !StepCaveFade(dt))
        return; // the scene stands still while the screen fades

    RunUpdatePass(dt, false);
    RemoveDeadObjects();
}

void GameObjectManager::Shutdown()
{
    // An error that ended the program inside an update pass left the pass unfinished: the objects it
    // held back for deletion go now, and clearing below deletes at once.
    passRunning = false;
    passObjects.clear();
    for (GameObject* object : clearedDuringPass)
        delete object;
    clearedDuringPass.clear();
    ClearObjects(ObjectState::Active);
    ClearObjects(ObjectState::Archetype);
    ClearObjects(ObjectState::Inactive);
    // The registry is filled by Init; a later Init must not find a second set.
    componentLoaders.clear();
    componentNames.clear();
    componentFactories.clear();
}

// -- The stores ---------------------------------------------------------------------------------

bool GameObjectManager::AddObject(GameObject* object)
{
    switch (object->state)
    {
        case ObjectState::Active:
            sceneObjects.emplace(object->layer, object);
            NoteStored(object, object->layer);
            ++nextObjectId;
            if (!object->alive)
                object->id = nextObjectId;
            if (const Transform* transform = object->GetComponent<Transform>())
                for (GameObject* child : transform->children)
                {
                    ++nextObjectId;
                    if (!child->alive)
                        child->id = nextObjectId;
                }
            object->alive = true;
            if (passRunning)
                passObjects.push_back(object);
            return true;

        case ObjectState::Inactive:
            inactiveObjects.emplace(object->layer, object);
            ++nextObjectId;
            if (!object->alive)
                object->id = nextObjectId;
            object->alive = true;
            return true;

        case ObjectState::Archetype:
            return AddArchetype(object);
    }
    return false;
}

bool GameObjectManager::AddArchetype(GameObject* archetype)
{
    archetypeNames.push_back(archetype->name);
    if (archetypes.emplace(archetype->name, archetype).second)
        return true;
    // The name is taken: the first archetype stays, and nobody else holds this one.
    delete archetype;
    return false;
}

void GameObjectManager::NoteStored(GameObject* object, int32_t key)
{
    ++storeVersion;
    if (key != kSurfaceLayer)
        return;
    surfaceObjects.push_back(object);
    ++surfaceVersion;
}

void GameObjectManager::NoteUnstored(GameObject* object, int32_t key)
{
    ++storeVersion;
    if (key != kSurfaceLayer)
        return;
    auto found = std::find(surfaceObjects.begin(), surfaceObjects.end(), object);
    if (found != surfaceObjects.end())
    {
        surfaceObjects.erase(found);
        ++surfaceVersion;
    }
}

GameObject* GameObjectManager::GetArchetype(const std::string& name)
{
    auto found = archetypes.find(name);
    return found == archetypes.end() ? nullptr : found->second;
}

GameObject* GameObjectManager::FindObject(std::string_view name)
{
    for (const auto& entry : sceneObjects)
        if (entry.second->name == name)
            return entry.second;
    return nullptr;
}

void GameObjectManager::ClearObjects(ObjectState which)
{
    switch (which)
    {
        case ObjectState::Active:
            RenderManager::ClearDrawList();
            if (passRunning)
            {
                // The running update pass must not reach the cleared objects.
                passObjects.clear();
                passNext = 0;
            }
            // One entry at a time leaves the store, so it never lists a deleted object.
            while (!sceneObjects.empty())
            {
                auto node = sceneObjects.extract(sceneObjects.begin());
                NoteUnstored(node.mapped(), node.key());
                Events::TriggerEvent("GameObject removed", node.mapped());
                if (passRunning)
                    clearedDuringPass.push_back(node.mapped());
                else
                    delete node.mapped();
            }
            break;

        case ObjectState::Inactive:
            while (!inactiveObjects.empty())
            {
                auto node = inactiveObjects.extract(inactiveObjects.begin());
                delete node.mapped();
            }
            break;

        case ObjectState::Archetype:
            while (!archetypes.empty())
            {
                auto node = archetypes.extract(archetypes.begin());
                delete node.mapped();
            }
            break;
    }
}

// -- Object files -------------------------------------------------------------------------------
// Objects under construction are held by unique_ptr so that a format error, which ends the program,
// frees what was read so far.

namespace
{
// The entries "<prefix><number>" of a list, indexed in one pass over its members. Looking every key up
// in the list anew would scan the whole list per entry, which makes a large scene slow to read. As with
// a lookup, the first of two members of one name counts.
class NumberedEntries
{
public:
    NumberedEntries(const JsonObject& list, std::string prefix) : list(list), prefix(std::move(prefix))
    {
        (void)list.Has(this->prefix); // a list without an object raises the accessor's error
        for (auto& member : list.value->GetObject())
        {
            const std::string_view name(member.name.GetString(), member.name.GetStringLength());
            if (std::optional<int> index = IndexOf(name))
                byIndex.emplace(*index, &member.value);
        }
    }

    // The entry numbered `index`, as the accessor's GetObject gives it; none when the list lacks that
    // key. A member that is not an object raises the accessor's error.
    std::optional<JsonObject> Get(int index) const
    {
        const auto found = byIndex.find(index);
        if (found == byIndex.end())
            return std::nullopt;
        const std::string key = prefix + std::to_string(index);
        if (!found->second->IsObject())
            return list.GetObject(key); // raises
        JsonObject entry = list;
        entry.name = key;
        entry.value = found->second;
        return entry;
    }

private:
    // The number of a key written exactly as prefix + the number in decimal, or none.
    std::optional<int> IndexOf(std::string_view name) const
    {
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            return std::nullopt;
        const std::string_view digits = name.substr(prefix.size());
        int index = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (error != std::errc() || end != digits.data() + digits.size() || index < 0 ||
            std::to_string(index) != digits)
            return std::nullopt;
        return index;
    }

    const JsonObject& list;
    std::string prefix;
    std::map<int, rapidjson::Value*> byIndex;
};

// The archetype an entry names in "Archetype", or null when it names none.
GameObject* NamedArchetype(const JsonObject& entry)
{
    if (!entry.Has("Archetype"))
        return nullptr;
    const std::string name = entry.Get<std::string>("Archetype");
    GameObject* archetype = GameObjectManager::GetArchetype(name);
    if (archetype == nullptr)
        throw std::runtime_error("Archetype \"" + name + "\" not found!");
    return archetype;
}

// A clone of the entry's archetype, linked to it, in `cloneState` (by default the archetype's own
// state); without an archetype a new object in `plainState`.
std::unique_ptr<GameObject> NewObject(const JsonObject& entry, std::optional<ObjectState> cloneState,
                                      ObjectState plainState)
{
    if (GameObject* archetype = NamedArchetype(entry))
    {
        std::unique_ptr<GameObject> clone(archetype->CloneAs(cloneState.value_or(archetype->state)));
        clone->archetype = archetype;
        return clone;
    }
    return std::make_unique<GameObject>(plainState);
}

void ReadNameAndPosition(GameObject& object, const JsonObject& entry)
{
    if (entry.Has("Name"))
        object.name = entry.Get<std::string>("Name");
    if (entry.Has("Pos"))
        object.SetPosition(entry.Get<glm::vec2>("Pos"));
}
} // namespace

void GameObjectManager::ReadObjects(const JsonObject& list, ObjectState mode)
{
    if (mode == ObjectState::Archetype)
    {
        const NumberedEntries entries(list, "Archetype");
        for (int i = 0;; ++i)
        {
            const std::optional<JsonObject> entry = entries.Get(i);
            if (!entry)
                break;
            auto object = std::make_unique<GameObject>(ObjectState::Active);
            object->ReadArchetype(*entry);
            AddObject(object.release());
        }
        return;
    }

    const NumberedEntries entries(list, "Object");
    for (int i = 1;; ++i)
    {
        const std::optional<JsonObject> found = entries.Get(i);
        if (!found)
            break;
        const JsonObject& entry = *found;
        std::unique_ptr<GameObject> object = NewObject(entry, mode, mode);
        ReadNameAndPosition(*object, entry);
        object->ReadComponents(entry);
        object->SetState(mode);
        if (entry.Has("Children"))
            ReadChildren(object.get(), entry.GetObject("Children"));
        if (entry.Has("DeletedComponents"))
            for (const std::string& name : entry.Get<JsonObject::StringList>("DeletedComponents"))
                if (Component* component = object->GetComponentByName(name))
                    object->RemoveComponent(component);
        AddObject(object.release());
    }
}

void GameObjectManager::ReadChildren(GameObject* parent, const JsonObject& list)
{
    const NumberedEntries entries(list, "Child");
    for (int i = 0;; ++i)
    {
        const std::optional<JsonObject> found = entries.Get(i);
        if (!found)
            break;
        const JsonObject& entry = *found;
        std::unique_ptr<GameObject> child = NewObject(entry, std::nullopt, ObjectState::Active);
        ReadNameAndPosition(*child, entry);
        child->ReadComponents(entry);
        child->SetState(ObjectState::Active);
        if (entry.Has("Children"))
            ReadChildren(child.get(), entry.GetObject("Children"));

        // Children hang below a Transform; a parent written without one gets a default one rather
        // than losing its children.
        Transform* transform = parent->GetComponent<Transform>();
        if (transform == nullptr)
        {
            transform = new Transform();
            parent->AddComponent(transform);
        }
        transform->AddChild(child.release());
    }
}

} // namespace VLMEngine
