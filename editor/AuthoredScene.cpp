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

// The children listed in `object`'s Transform, in list order; none without one.
std::vector<const GameObject*> DirectChildren(const GameObject& object)
{
    const Transform* transform = object.GetComponent<Transform>();
    if (transform == nullptr)
        return {};
    return {transform->children.begin(), transform->children.end()};
}

// Whether `object` is `held` or holds it at any depth.
bool IsOrHolds(const GameObject* object, const GameObject* held)
{
    if (object == nullptr)
        return false;
    if (object == held)
        return true;
    for (const GameObject* child : DirectChildren(*object))
        if (IsOrHolds(child, held))
            return true;
    return false;
}

// The place of `object` in `list`; -1 when it is not there.
int PlaceOf(const std::vector<const GameObject*>& list, const GameObject* object)
{
    const auto found = std::find(list.begin(), list.end(), object);
    return found == list.end() || object == nullptr ? -1 : static_cast<int>(found - list.begin());
}

// Whether `object` is or holds one of `edited`.
bool HoldsAnyOf(const GameObject* object, const std::vector<const GameObject*>& edited)
{
    return std::any_of(edited.begin(), edited.end(),
                       [object](const GameObject* one) { return one != nullptr && IsOrHolds(object, one); });
}

// `target`, the authored entry of `object` (which holds one of `edited` below it but is not one itself),
// given the live entries (from `live`, its written form) of the objects in `edited` it holds, each at its
// place; every other entry keeps its authored text, so play's changes to `object` and its other children do
// not reach the file. A list of children whose length changed since it was authored no longer ties its
// entries to the live children and is taken live whole.
void TakeEditedDescendants(const GameObject& object, const std::vector<const GameObject*>& edited,
                           const Value& live, Value& target, Allocator& allocator)
{
    const std::vector<const GameObject*> children = DirectChildren(object);
    const Value* liveChildren = FindIn(&live, "Children");
    Value* authoredChildren = FindIn(&target, "Children");
    if (liveChildren == nullptr || authoredChildren == nullptr || !authoredChildren->IsObject() ||
        authoredChildren->MemberCount() != children.size())
    {
        CopyMember(&live, target, "Children", allocator);
        return;
    }
    for (size_t n = 0; n < children.size(); ++n)
    {
        if (!HoldsAnyOf(children[n], edited))
            continue;
        const std::string key = "Child" + std::to_string(n);
        const Value* liveChild = FindIn(liveChildren, key);
        Value* authoredChild = FindIn(authoredChildren, key);
        if (liveChild == nullptr || authoredChild == nullptr)
        {
            CopyMember(&live, target, "Children", allocator);
            return;
        }
        if (PlaceOf(edited, children[n]) >= 0)
            authoredChild->CopyFrom(*liveChild, allocator);
        else
            TakeEditedDescendants(*children[n], edited, *liveChild, *authoredChild, allocator);
    }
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
        Entry& entry = entries.back();
        entry.authoredChildren = DirectChildren(*objects[i]);
        if (!tied)
            continue;
        entry.inFileChildren = entry.authoredChildren;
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
    entries.back().authoredChildren = DirectChildren(*object);
    EngineState::editorUnsavedChanges = true;
}

void AuthoredScene::NoteEdit(const GameObject* object, Part part, const std::string& component,
                             const std::string& member)
{
    EngineState::editorUnsavedChanges = true;
    Entry* entry = Find(object);
    if (entry == nullptr)
        return;
    Edit edit{part, component, member, nullptr};
    if (part != Part::Children)
        edit.noted = Written(*object);
    if (part == Part::Component)
    {
        // The component as it stands now (added fresh, or gone) is written whole, after whatever was
        // noted of it before: its earlier member edits and its earlier adding or removal mean nothing now.
        std::erase_if(entry->edits,
                      [&component](const Edit& known) {
                          return known.component == component &&
                                 (known.part == Part::Member || known.part == Part::Component);
                      });
        entry->edits.push_back(std::move(edit));
        return;
    }
    const auto same = std::find_if(entry->edits.begin(), entry->edits.end(),
                                   [&edit](const Edit& known) { return known.SamePart(edit); });
    if (same == entry->edits.end())
        entry->edits.push_back(std::move(edit));
    else
        same->noted = std::move(edit.noted);
}

void AuthoredScene::NoteChildEdit(const GameObject* root, const GameObject* child)
{
    NoteEdit(root, Part::Children);
    Entry* entry = Find(root);
    if (entry == nullptr)
        return;
    // The edited object itself, at whatever depth: a child holding it keeps its own text elsewhere.
    if (PlaceOf(entry->editedChildren, child) >= 0)
        return;
    for (const GameObject* direct : DirectChildren(*root))
        if (IsOrHolds(direct, child))
        {
            entry->editedChildren.push_back(child);
            return;
        }
}

void AuthoredScene::NoteChildRemoved(const GameObject* root, const GameObject* child)
{
    NoteEdit(root, Part::Children);
    Entry* entry = Find(root);
    if (entry == nullptr || child == nullptr)
        return;
    // Its address, and those of the children it holds, may be taken by objects made later, which must not
    // pass for them.
    std::erase_if(entry->editedChildren,
                  [child](const GameObject* edited) { return edited != child && IsOrHolds(child, edited); });
    for (auto* list : {&entry->authoredChildren, &entry->inFileChildren, &entry->editedChildren})
        std::replace(list->begin(), list->end(), child, static_cast<const GameObject*>(nullptr));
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
            entry.inFileChildren.clear();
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
            const bool childrenEdited =
                std::any_of(entry.edits.begin(), entry.edits.end(),
                            [](const Edit& edit) { return edit.part == Part::Children; });
            if (entry.object != nullptr && childrenEdited)
                MergeChildren(entry, *inFile, result, *target.value, allocator);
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
        // Without the object the entry was written as authored.
        entry.inFileChildren =
            entry.object != nullptr ? DirectChildren(*entry.object) : entry.authoredChildren;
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

void AuthoredScene::ChildrenAsAuthored(const Entry& entry, const Value* live, Value& children,
                                       Allocator& allocator)
{
    children.SetNull();
    const Value* liveChildren = FindIn(live, "Children");
    if (liveChildren == nullptr)
        return;
    children.CopyFrom(*liveChildren, allocator);
    const Value* authoredChildren = FindIn(static_cast<const Value*>(entry.authored.get()), "Children");
    const std::vector<const GameObject*> now = DirectChildren(*entry.object);
    for (size_t n = 0; n < now.size(); ++n)
    {
        // Play changes children too (a button tints its sprite as it is hovered): a child nobody edited
        // is written as it was authored.
        // One holding an edited child is written as authored too, with only that child taken live.
        const int place = PlaceOf(entry.authoredChildren, now[n]);
        if (place < 0 || PlaceOf(entry.editedChildren, now[n]) >= 0)
            continue;
        const Value* authored = FindIn(authoredChildren, "Child" + std::to_string(place));
        Value* target = FindIn(&children, "Child" + std::to_string(n));
        if (authored == nullptr || target == nullptr)
            continue;
        if (!HoldsAnyOf(now[n], entry.editedChildren))
        {
            target->CopyFrom(*authored, allocator);
            continue;
        }
        const Value liveChild(*target, allocator);
        target->CopyFrom(*authored, allocator);
        if (target->IsObject() && liveChild.IsObject())
            TakeEditedDescendants(*now[n], entry.editedChildren, liveChild, *target, allocator);
    }
}

void AuthoredScene::MergeChildren(const Entry& entry, const Value& fileEntry, const Value& written,
                                  Value& target, Allocator& allocator)
{
    const Value* fresh = FindIn(&written, "Children");
    if (fresh == nullptr || !fresh->IsObject())
    {
        if (FindIn(&target, "Children") != nullptr)
            target.EraseMember("Children");
        return;
    }
    const Value* fileChildren = FindIn(&fileEntry, "Children");
    const Value* baseChildren = FindIn(static_cast<const Value*>(entry.inFile.get()), "Children");
    const std::vector<const GameObject*> now = DirectChildren(*entry.object);
    Value merged(rapidjson::kObjectType);
    for (auto member = fresh->MemberBegin(); member != fresh->MemberEnd(); ++member)
    {
        Value child;
        const std::string key(member->name.GetString(), member->name.GetStringLength());
        // The live child this entry stands for, and the file's entry it was written to.
        const GameObject* object = nullptr;
        if (key.rfind("Child", 0) == 0)
        {
            const std::string number = key.substr(5);
            const size_t n = number.empty() || number.find_first_not_of("0123456789") != std::string::npos
                                 ? now.size()
                                 : std::stoul(number);
            object = n < now.size() ? now[n] : nullptr;
        }
        const int place = PlaceOf(entry.inFileChildren, object);
        const std::string was = place < 0 ? key : "Child" + std::to_string(place);
        const Value* inFile = object == nullptr || place >= 0 ? FindIn(fileChildren, was) : nullptr;
        if (inFile != nullptr && inFile->IsObject())
        {
            child.CopyFrom(*inFile, allocator);
            JsonMerge::Merge(child, FindIn(baseChildren, was), member->value, allocator);
        }
        else
            child.CopyFrom(member->value, allocator);
        merged.AddMember(Value(key.c_str(), allocator), child, allocator);
    }
    // What the file holds there that the writer does not know stays.
    if (fileChildren != nullptr && fileChildren->IsObject())
        for (const auto& member : fileChildren->GetObject())
        {
            const std::string key(member.name.GetString(), member.name.GetStringLength());
            const bool numbered = key.size() > 5 && key.rfind("Child", 0) == 0 &&
                                  key.find_first_not_of("0123456789", 5) == std::string::npos;
            if (!numbered && !fresh->HasMember(member.name) && FindIn(baseChildren, key) == nullptr)
                merged.AddMember(Value(member.name, allocator), Value(member.value, allocator), allocator);
        }
    if (Value* children = FindIn(&target, "Children"))
        children->Swap(merged);
    else
        target.AddMember("Children", merged, allocator);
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
        const Value* noted = edit.noted ? edit.noted.get() : live.get();
        switch (edit.part)
        {
            case Part::Name:
                CopyMember(noted, result, "Name", allocator);
                break;
            case Part::Position:
                CopyMember(noted, result, "Pos", allocator);
                break;
            case Part::Children:
                if (children)
                {
                    Value written(rapidjson::kObjectType);
                    Value list;
                    ChildrenAsAuthored(entry, live.get(), list, allocator);
                    if (!list.IsNull())
                        written.AddMember("Children", list, allocator);
                    CopyMember(&written, result, "Children", allocator);
                }
                break;
            case Part::Member:
            {
                const Value* liveComponent = FindIn(FindIn(noted, "Components"), edit.component);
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
                // As it stood right after it was added (play goes on changing it); which of the archetype's
                // components the object lacks is as the object and archetype are now (removing a component
                // from an archetype notes the edit before the archetype loses it).
                Value& components = ObjectMember(result, "Components", allocator);
                CopyMember(FindIn(noted, "Components"), components, edit.component, allocator);
                DropWhenEmpty(result, "Components", live.get(), componentsOptional);
                CopyMember(live.get(), result, "DeletedComponents", allocator);
                break;
            }
        }
    }
}

} // namespace VLMEngine
