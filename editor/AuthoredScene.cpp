#include "editor/AuthoredScene.h"

#include <algorithm>

#include "data/JsonMerge.h"
#include "data/JsonObject.h"
#include "data/Serialization.h"
#include "editor/ETInspector.h"
#include "engine/EngineState.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "objects/Transform.h"

namespace VLMEngine
{

namespace
{

using Value = rapidjson::Value;
using Allocator = rapidjson::Document::AllocatorType;

const Value* FindIn(const Value* object, const std::string& key)
{
    if (object == nullptr || !object->IsObject())
        return nullptr;
    const auto found = object->FindMember(key.c_str());
    return found == object->MemberEnd() ? nullptr : &found->value;
}

Value* FindIn(Value* object, const std::string& key)
{
    return const_cast<Value*>(FindIn(static_cast<const Value*>(object), key));
}

// The member `key` of `object` (an object), appended as {} when missing.
Value& ObjectMember(Value& object, const std::string& key, Allocator& allocator)
{
    if (Value* found = FindIn(&object, key))
    {
        if (!found->IsObject())
            found->SetObject();
        return *found;
    }
    object.AddMember(Value(key.c_str(), allocator), Value(rapidjson::kObjectType), allocator);
    return object[key.c_str()];
}

// Makes `to[key]` what `from[key]` is, or removes it when `from` has none. A member that stays keeps its
// place, so a saved file changes only where the edit did.
void CopyMember(const Value* from, Value& to, const std::string& key, Allocator& allocator)
{
    const Value* source = FindIn(from, key);
    Value* target = FindIn(&to, key);
    if (source == nullptr)
    {
        if (target != nullptr)
            to.EraseMember(key.c_str());
        return;
    }
    if (target != nullptr)
    {
        // Made equal to the source in place, against its own copy: members and numbers that stay keep
        // their text.
        const Value before(*target, allocator);
        JsonMerge::Merge(*target, &before, *source, allocator);
    }
    else
        to.AddMember(Value(key.c_str(), allocator), Value(*source, allocator), allocator);
}

// The components that a child entry of `entry` (written for `object`) names and its child object no
// longer has, removed, down every level of children. A file's child may hold an override the writer would
// leave out (equal to the archetype's value); when the archetype then loses that component the merge sees
// no change there, and the override must not bring the component back at the next reading.
void DropComponentsChildrenLack(const GameObject& object, Value& entry)
{
    Value* children = FindIn(&entry, "Children");
    const Transform* transform = object.GetComponent<Transform>();
    if (children == nullptr || transform == nullptr)
        return;
    for (size_t n = 0; n < transform->children.size(); ++n)
    {
        const GameObject* child = transform->children[n];
        Value* childEntry = FindIn(children, "Child" + std::to_string(n));
        if (child == nullptr || childEntry == nullptr)
            continue;
        if (Value* components = FindIn(childEntry, "Components");
            components != nullptr && components->IsObject())
        {
            for (auto member = components->MemberBegin(); member != components->MemberEnd();)
                if (member->name.IsString() && child->GetComponentByName(member->name.GetString()) == nullptr)
                    member = components->EraseMember(member);
                else
                    ++member;
            // With an archetype an empty "Components" means nothing.
            if (components->ObjectEmpty() && child->archetype != nullptr)
                childEntry->EraseMember("Components");
        }
        DropComponentsChildrenLack(*child, *childEntry);
    }
}

// An entry left empty by an edit goes when it means nothing: the live object has none either, or reading it
// would only make what the archetype gives anyway.
void DropWhenEmpty(Value& object, const std::string& key, const Value* live, bool archetypeGivesIt)
{
    Value* member = FindIn(&object, key);
    if (member != nullptr && member->IsObject() && member->ObjectEmpty() &&
        (archetypeGivesIt || FindIn(live, key) == nullptr))
        object.EraseMember(key.c_str());
}

} // namespace

void AuthoredScene::TakeLoadedScene()
{
    Clear();
    std::vector<const GameObject*> objects;
    for (const auto& [layer, object] : GameObjectManager::sceneObjects)
        objects.push_back(object);

    // The reader makes and stores the objects in the order of their entries "Object1", "Object2", ...,
    // and ids count up as objects are stored: in id order the objects stand as their entries do.
    const std::string& scene = SceneManager::currentScene;
    const Value* fileObjects = nullptr;
    std::string unread; // a scene without a readable file has nothing to be tied to
    if (const rapidjson::Document* document =
            Serialization::FindDocument(SceneManager::ScenePath(scene), 0, &unread))
        fileObjects = FindIn(FindIn(static_cast<const Value*>(document), scene), "GameObjects");
    tiedReading = Serialization::ReadingOf(SceneManager::ScenePath(scene));
    size_t listed = 0;
    while (FindIn(fileObjects, "Object" + std::to_string(listed + 1)) != nullptr)
        ++listed;
    const bool tied =
        listed == objects.size() && fileObjects != nullptr && fileObjects->MemberCount() == listed;
    if (tied)
        std::stable_sort(objects.begin(), objects.end(),
                         [](const GameObject* a, const GameObject* b) { return a->id < b->id; });

    for (size_t i = 0; i < objects.size(); ++i)
    {
        entries.push_back(Entry{objects[i], Written(*objects[i]), {}, false, {}, {}});
        if (!tied)
            continue;
        Entry& entry = entries.back();
        entry.fileKey = "Object" + std::to_string(i + 1);
        entry.inFile = std::make_unique<rapidjson::Document>();
        entry.inFile->CopyFrom(*entry.authored, entry.inFile->GetAllocator());
    }
}

void AuthoredScene::Clear()
{
    entries.clear();
}

void AuthoredScene::AddMadeObject(GameObject* object)
{
    if (object == nullptr || Find(object) != nullptr)
        return;
    entries.push_back(Entry{object, Written(*object), {}, false, {}, {}});
    EngineState::editorUnsavedChanges = true;
}

void AuthoredScene::NoteEdit(const GameObject* object, Part part, const std::string& component,
                             const std::string& member)
{
    EngineState::editorUnsavedChanges = true;
    Entry* entry = Find(object);
    if (entry == nullptr)
        return;
    const Edit edit{part, component, member};
    if (std::find(entry->edits.begin(), entry->edits.end(), edit) == entry->edits.end())
        entry->edits.push_back(edit);
}

void AuthoredScene::NoteRemoved(const GameObject* object)
{
    EngineState::editorUnsavedChanges = true;
    if (Entry* entry = Find(object))
        entry->removed = true;
}

void AuthoredScene::Forget(const GameObject* object)
{
    Entry* entry = Find(object);
    if (entry == nullptr)
        return;
    // The edits cannot be taken from the object once it is gone: they join its authored form now.
    if (!entry->edits.empty() && !entry->removed)
    {
        Apply(*entry, *entry->authored, entry->authored->GetAllocator());
        entry->edits.clear();
    }
    entry->object = nullptr;
}

bool AuthoredScene::Knows(const GameObject* object)
{
    return Find(object) != nullptr;
}

void AuthoredScene::WriteScene(JsonObject& gameObjects, const rapidjson::Value* fileObjects)
{
    Allocator& allocator = gameObjects.document->GetAllocator();
    // Ties to entries of another reading of the file (or another scene's) mean nothing here.
    const unsigned long reading =
        Serialization::ReadingOf(SceneManager::ScenePath(SceneManager::currentScene));
    if (reading != tiedReading)
        for (Entry& entry : entries)
        {
            entry.fileKey.clear();
            entry.inFile.reset();
        }
    tiedReading = reading;
    int number = 1;
    for (Entry& entry : entries)
    {
        if (entry.removed)
            continue;
        rapidjson::Document result;
        result.CopyFrom(*entry.authored, result.GetAllocator());
        if (entry.object != nullptr && !entry.edits.empty())
            Apply(entry, result, result.GetAllocator());
        const std::string key = "Object" + std::to_string(number++);
        JsonObject target = gameObjects.AddObject(key);
        if (const Value* inFile = entry.fileKey.empty() ? nullptr : FindIn(fileObjects, entry.fileKey);
            inFile != nullptr && inFile->IsObject())
        {
            target.value->CopyFrom(*inFile, allocator);
            JsonMerge::Merge(*target.value, entry.inFile.get(), result, allocator);
            // What was edited is as the object has it, also where the file held what the writer leaves
            // out (an override equal to the archetype's value, which a removed archetype component must
            // not bring back). Not the children whole: taken so they would drop the file's text of every
            // child nobody touched, and the merge has already brought in what changed among them.
            if (entry.object != nullptr && !entry.edits.empty())
            {
                Apply(entry, *target.value, allocator, false);
                DropComponentsChildrenLack(*entry.object, *target.value);
            }
        }
        else
            target.value->CopyFrom(result, allocator);
        entry.fileKey = key;
        entry.inFile = std::make_unique<rapidjson::Document>();
        entry.inFile->CopyFrom(result, entry.inFile->GetAllocator());
    }
}

AuthoredScene::Entry* AuthoredScene::Find(const GameObject* object)
{
    if (object == nullptr)
        return nullptr;
    for (Entry& entry : entries)
        if (entry.object == object)
            return &entry;
    return nullptr;
}

std::unique_ptr<rapidjson::Document> AuthoredScene::Written(const GameObject& object)
{
    auto document = std::make_unique<rapidjson::Document>();
    document->SetObject();
    JsonObject target;
    target.name = object.name;
    target.path = "";
    target.value = document.get();
    target.document = document.get();
    ETInspector::WriteObject(const_cast<GameObject&>(object), target);
    return document;
}

void AuthoredScene::Apply(const Entry& entry, rapidjson::Value& result, Allocator& allocator, bool children)
{
    const std::unique_ptr<rapidjson::Document> live = Written(*entry.object);
    const Value* liveComponents = FindIn(live.get(), "Components");
    const GameObject* archetype = entry.object->archetype;
    // With an archetype an empty "Components" means nothing; without one every object writes it.
    const bool componentsOptional = archetype != nullptr;
    auto archetypeHas = [archetype](const std::string& type)
    { return archetype != nullptr && archetype->GetComponentByName(type) != nullptr; };

    for (const Edit& edit : entry.edits)
    {
        switch (edit.part)
        {
            case Part::Name:
                CopyMember(live.get(), result, "Name", allocator);
                break;
            case Part::Position:
                CopyMember(live.get(), result, "Pos", allocator);
                break;
            case Part::Children:
                if (children)
                    CopyMember(live.get(), result, "Children", allocator);
                break;
            case Part::Member:
            {
                const Value* liveComponent = FindIn(liveComponents, edit.component);
                if (FindIn(liveComponent, edit.member) != nullptr)
                {
                    Value& components = ObjectMember(result, "Components", allocator);
                    CopyMember(liveComponent, ObjectMember(components, edit.component, allocator),
                               edit.member, allocator);
                }
                else if (Value* components = FindIn(&result, "Components"))
                {
                    if (Value* component = FindIn(components, edit.component);
                        component && component->IsObject())
                        component->EraseMember(edit.member.c_str());
                    DropWhenEmpty(*components, edit.component, liveComponents, archetypeHas(edit.component));
                }
                DropWhenEmpty(result, "Components", live.get(), componentsOptional);
                break;
            }
            case Part::Component:
            {
                Value& components = ObjectMember(result, "Components", allocator);
                CopyMember(liveComponents, components, edit.component, allocator);
                DropWhenEmpty(result, "Components", live.get(), componentsOptional);
                CopyMember(live.get(), result, "DeletedComponents", allocator);
                break;
            }
        }
    }
}

} // namespace VLMEngine
