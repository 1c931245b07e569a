/*
 * Keeps the JSON of each scene object as it was when loaded or made, and carries over just those
 * parts that the editor reports as edited, so other changes to a live object stay out of the saved
 * scene. TakeLoadedScene or AddMadeObject takes the starting form, NoteEdit records the names of
 * parts without their values, and WriteScene or Forget reads the values from the live object.
 * Entries hold plain pointers, so Forget has to be called while its object still exists.
 */
#include "editor/AuthoredScene.h"

#include <algorithm>

#include "data/JsonObject.h"
#include "editor/ETInspector.h"
#include "engine/EngineState.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"

namespace VLMEngine
{

namespace
{

using Value = rapidjson::Value;
using Allocator = rapidjson::Document::AllocatorType;

// Null or a value of another kind gives null, so lookups chain: without "Components" every search
// beneath it comes back null as well. FindMember itself accepts only objects.
const Value* FindIn(const Value* object, const std::string& key)
{
    if (object == nullptr || !object->IsObject())
        return nullptr;
    const auto found = object->FindMember(key.c_str());
    return found == object->MemberEnd() ? nullptr : &found->value;
}

Value* FindIn(Value* object, const std::string& key)
{
    // The static_cast picks the const overload; without it the function would call itself forever.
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
    // AddMember returns the object, not the new member, hence the second lookup. The reference
    // holds only until the next addition to the same object, which may move its members.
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
        // EraseMember keeps the order of the members that follow; RemoveMember would put the last
        // one in the gap.
        if (target != nullptr)
            to.EraseMember(key.c_str());
        return;
    }
    if (target != nullptr)
        target->CopyFrom(*source, allocator);
    else
        to.AddMember(Value(key.c_str(), allocator), Value(*source, allocator), allocator);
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
    // Has to run before any edit: a value changed earlier would count as part of the authored
    // form. The order here is also the order in which WriteScene writes the objects.
    for (const auto& [layer, object] : GameObjectManager::sceneObjects)
        entries.push_back(Entry{object, Written(*object), {}, false});
}

void AuthoredScene::Clear()
{
    entries.clear();
}

void AuthoredScene::AddMadeObject(GameObject* object)
{
    if (object == nullptr || Find(object) != nullptr)
        return;
    entries.push_back(Entry{object, Written(*object), {}, false});
    EngineState::editorUnsavedChanges = true;
}

void AuthoredScene::NoteEdit(const GameObject* object, Part part, const std::string& component,
                             const std::string& member)
{
    EngineState::editorUnsavedChanges = true;
    Entry* entry = Find(object);
    if (entry == nullptr)
        return;
    // Dragging a value through 1, 2 and 3 leaves one edit, and Apply later reads 3 from the live
    // object.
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
        Apply(*entry, *entry->authored);
        entry->edits.clear();
    }
    // The entry outlives its object: unless NoteRemoved was called, WriteScene still writes it.
    // Clearing the pointer keeps a new object at the same address from being taken for this one.
    entry->object = nullptr;
}

bool AuthoredScene::Knows(const GameObject* object)
{
    return Find(object) != nullptr;
}

void AuthoredScene::WriteScene(JsonObject& gameObjects)
{
    Allocator& allocator = gameObjects.document->GetAllocator();
    int number = 1;
    for (const Entry& entry : entries)
    {
        if (entry.removed)
            continue;
        // Applying to a copy leaves the authored form and the edits as they are, so the next save
        // can start from the same base.
        rapidjson::Document result;
        result.CopyFrom(*entry.authored, result.GetAllocator());
        if (entry.object != nullptr && !entry.edits.empty())
            Apply(entry, result);
        // Removed entries use up no number: of three objects with the second removed, the rest
        // become Object1 and Object2.
        JsonObject target = gameObjects.AddObject("Object" + std::to_string(number++));
        target.value->CopyFrom(result, allocator);
    }
}

AuthoredScene::Entry* AuthoredScene::Find(const GameObject* object)
{
    // Forgotten entries hold null, so a search for null would match the first of them.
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

void AuthoredScene::Apply(const Entry& entry, rapidjson::Document& result)
{
    const std::unique_ptr<rapidjson::Document> live = Written(*entry.object);
    Allocator& allocator = result.GetAllocator();
    const Value* liveComponents = FindIn(live.get(), "Components");
    const GameObject* archetype = entry.object->archetype;
    // With an archetype an empty "Components" means nothing; without one every object writes it.
    const bool componentsOptional = archetype != nullptr;
    auto archetypeHas = [archetype](const std::string& type)
    { return archetype != nullptr && archetype->GetComponentByName(type) != nullptr; };

    // Each edit takes the final live state, so a component added and then deleted simply ends up
    // absent.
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
                    // Say the edited member was the only one of its component and the object no
                    // longer writes it. The component is left as {}, goes here if the archetype
                    // has it, and then the empty "Components" goes below; the inner one must be
                    // dropped first. Without an archetype, {} stays as long as the live object
                    // writes it.
                    DropWhenEmpty(*components, edit.component, liveComponents, archetypeHas(edit.component));
                }
                DropWhenEmpty(result, "Components", live.get(), componentsOptional);
                break;
            }
            case Part::Component:
            {
                // A deletion may create an empty "Components" here, which DropWhenEmpty takes out
                // again when it means nothing.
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
