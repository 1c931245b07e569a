/*
 * Edits the shared archetypes and passes each change on to the scene objects whose `archetype`
 * pointer leads to them, then writes the archetypes back as JSON. A member edit runs from
 * DrawComponentMembers to CarryOver, which keeps the list of followers in `following` until
 * EndCarryOver clears it on release of the widget. Adding or removing a component acts at once on
 * the archetype and its objects, and a removal is also remembered in `removedComponents` for the
 * other scenes. Init has to take its snapshot before the first edit, because WriteArchetypes
 * merges into the document by comparing with that snapshot.
 */
#include "editor/ETArchetypes.h"

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

#include <imgui.h>

#include "data/JsonMerge.h"
#include "data/JsonObject.h"
#include "data/MemberList.h"
#include "data/ModifiableMemberInternal.h"
#include "data/Serialization.h"
#include "editor/AuthoredScene.h"
#include "editor/EWEditor.h"
#include "editor/EditorPopupFlags.h"
#include "editor/EditorSaveReport.h"
#include "editor/EditorWidgets.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "objects/Transform.h"

namespace VLMEngine
{

using namespace EditorWidgets;

namespace
{

// The scene objects whose archetype link is `archetype`.
std::vector<GameObject*> MadeFrom(const GameObject* archetype)
{
    // The link is compared by address, not by name. The result is a separate list, so callers may
    // add or remove components while they go through it. Child objects are found by
    // ChildrenMadeFrom instead.
    std::vector<GameObject*> objects;
    for (const auto& entry : GameObjectManager::sceneObjects)
        if (entry.second->archetype == archetype)
            objects.push_back(entry.second);
    return objects;
}

// The child objects made from `archetype`, down every level of `object`'s children, each with `root`,
// the scene object they hang from (the one whose entry the scene writer writes them in).
void ChildrenMadeFrom(const GameObject* archetype, const GameObject& object, GameObject* root,
                      std::vector<std::pair<GameObject*, GameObject*>>& found)
{
    // Children hang from the Transform, so an object without one ends this branch of the walk.
    const Transform* transform = object.GetComponent<Transform>();
    if (transform == nullptr)
        return;
    for (GameObject* child : transform->children)
    {
        if (child == nullptr)
            continue;
        if (child->archetype == archetype)
            found.emplace_back(child, root);
        // `root` is handed down unchanged, so a grandchild is paired with the scene object at the
        // top and not with its direct parent. The walk also goes on below a child that matched.
        ChildrenMadeFrom(archetype, *child, root, found);
    }
}

// Whether a written JSON value holds a number that JSON cannot hold (NaN or an infinity).
bool HoldsNonFinite(const rapidjson::Value& value)
{
    // Integers, strings, booleans and null fall through to the final false; arrays and objects are
    // searched to any depth.
    if (value.IsDouble())
        return !std::isfinite(value.GetDouble());
    if (value.IsArray())
        return std::any_of(value.Begin(), value.End(),
                           [](const rapidjson::Value& v) { return HoldsNonFinite(v); });
    if (value.IsObject())
        for (const auto& member : value.GetObject())
            if (HoldsNonFinite(member.value))
                return true;
    return false;
}

// Takes `type` out of every object entry of `objects` (an object of "ObjectN" or "ChildN" entries) made
// from `archetype`, and out of their children: its override under "Components" and its name in
// "DeletedComponents". Whether anything changed.
bool ForgetComponentOf(rapidjson::Value& objects, const std::string& archetype, const std::string& type)
{
    if (!objects.IsObject())
        return false;
    bool changed = false;
    for (auto& entry : objects.GetObject())
    {
        rapidjson::Value& object = entry.value;
        if (!object.IsObject())
            continue;
        // Children come before the archetype test below, because a child can be made from the
        // archetype while its parent is made from another one or from none.
        const auto children = object.FindMember("Children");
        if (children != object.MemberEnd())
            changed |= ForgetComponentOf(children->value, archetype, type);
        const auto made = object.FindMember("Archetype");
        if (made == object.MemberEnd() || !made->value.IsString() || archetype != made->value.GetString())
            continue;
        const auto components = object.FindMember("Components");
        if (components != object.MemberEnd() && components->value.IsObject() &&
            components->value.EraseMember(type.c_str()))
        {
            changed = true;
            // When the erased override was the last one, the emptied "Components" object goes as
            // well.
            if (components->value.ObjectEmpty())
                object.EraseMember("Components");
        }
        // Looked up only now: erasing "Components" moves the later members of the object, so an
        // iterator taken earlier could point at the wrong member.
        const auto deleted = object.FindMember("DeletedComponents");
        if (deleted != object.MemberEnd() && deleted->value.IsArray())
        {
            rapidjson::Value& names = deleted->value;
            for (auto name = names.Begin(); name != names.End();)
                if (name->IsString() && type == name->GetString())
                {
                    // Erase returns the position of the element that moved up, so the loop must
                    // not advance here. With ["A", "B"] and type "A", the iterator then stands on
                    // "B"; stepping on would skip it.
                    name = names.Erase(name);
                    changed = true;
                }
                else
                    ++name;
            if (names.Empty())
                object.EraseMember("DeletedComponents");
        }
    }
    return changed;
}

// A JsonObject on the root of a document of the caller's own (not one of the cache).
JsonObject OnDocument(rapidjson::Document& document)
{
    // The result holds plain pointers into `document`, so the document must outlive it.
    JsonObject root;
    root.name = "archetypes";
    root.path = "";
    root.value = &document;
    root.document = &document;
    return root;
}

// The member of that name in the component's list; null when it has none.
ModifiableMemberInternal* MemberNamed(Component& component, const std::string& name)
{
    for (ModifiableMemberInternal* const& member : component.GetMembers())
        if (member->name == name)
            return member;
    return nullptr;
}

// The edit under way: which member of which archetype component, and the scene objects that followed
// the archetype's value when it began.
struct Following
{
    // Used for comparison by address only. RemoveComponent clears it when this component goes, so
    // a later component at the same address is not taken for the one being edited.
    const Component* source = nullptr;
    const ModifiableMemberInternal* member = nullptr;
    // Addresses to compare with, never to follow: an object in here may have been deleted since
    // the edit began.
    std::vector<const GameObject*> objects;
};
// There is one record for all archetypes, so an edit of another member or component replaces it.
Following following;

} // namespace

// Both panels leave one row free at the bottom, where the "Add" button goes. The popup is drawn
// after the button, so it shows in the same frame as the press.
void ETArchetypes::Draw()
{
    DrawList();
    ImGui::SameLine();
    DrawProperties();

    if (ImGui::Button("Add"))
        EditorPopupFlags::addPopupOpen = true;
    if (EditorPopupFlags::addPopupOpen)
        DrawAddPopup();
}

void ETArchetypes::DrawList()
{
    const bool blocked = EditorPopupFlags::AnyOpen();
    const float height = ImGui::GetContentRegionAvail().y - ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginGroup();
    if (ImGui::BeginChild("Archetypes", ImVec2(150.0f, height), true, ListFlags(blocked)))
    {
        OwnInputWhenFocused();
        for (const auto& [name, archetype] : GameObjectManager::archetypes)
        {
            if (ListEntry(name, std::to_string(archetype->id), archetype == selection))
                Select(archetype);
            // ImGui::IsItemHovered answers for the item submitted last, so this test has to follow
            // ListEntry directly.
            if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left))
                EWEditor::MoveCameraTo(selection);
        }
    }
    ImGui::EndChild();
    ImGui::EndGroup();
}

void ETArchetypes::DrawProperties()
{
    const bool blocked = EditorPopupFlags::AnyOpen();
    const float height = ImGui::GetContentRegionAvail().y - ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginGroup();
    if (ImGui::BeginChild("Archetype Properties", ImVec2(0.0f, height), false,
                          blocked ? ImGuiWindowFlags_NoInputs : 0))
    {
        OwnInputWhenFocused();
        if (GameObject* archetype = selection)
        {
            ImGui::Text("%s", archetype->name.c_str());
            // Its position: an archetype has no owner, so nothing is carried over.
            DrawComponentMembers(archetype);
            ImGui::NewLine();
            int removeCounter = 0;
            // The index moves on only when the component stayed. With Transform, A and B, removing
            // A at index 1 brings B to index 1, which is then drawn in the next pass instead of
            // being skipped.
            for (size_t i = 0; i < archetype->components.size();)
                if (!DrawComponentHeader(archetype, archetype->components[i], removeCounter))
                    ++i;
            DrawAddComponent(archetype);
        }
    }
    ImGui::EndChild();
    ImGui::EndGroup();
}

bool ETArchetypes::DrawComponentHeader(GameObject* archetype, Component* component, int& removeCounter)
{
    const std::string typeName(component->typeName);
    ImGui::Text("%s", typeName.c_str());
    // The test for "Transform" comes first, so a Transform gets no remove button at all.
    const bool pressed = typeName != "Transform" && RemoveButton(removeCounter);
    DrawComponentMembers(component);
    ImGui::NewLine();
    // Removal waits until the members are drawn, since DrawComponentMembers still needs the
    // component. After this call the pointer must not be used.
    if (pressed)
        RemoveComponent(archetype, component);
    return pressed;
}

void ETArchetypes::DrawComponentMembers(Component* component)
{
    for (ModifiableMemberInternal* const& member : component->GetMembers())
    {
        if (!member->visible)
            continue;
        const bool changed = member->Edit(component);
        // Read directly after Edit, because ImGui::IsItemActive also answers for the last item
        // submitted.
        const bool held = ImGui::IsItemActive();
        if (changed)
        {
            Events::TriggerEvent("ModifiableMember Edited", member);
            CarryOver(component, member);
        }
        // Comes after CarryOver so that a change made and released within one frame still reaches
        // the followers before their list is cleared. A drag that pauses without changing the
        // value is still held, so its list survives the pause.
        if (!held && following.source == component && following.member == member)
            EndCarryOver();
    }
}

// Works in two steps: the first change of an edit fixes the followers, and every change then
// copies the value to them. Say the archetype holds 5, object A holds 5 and object B holds 7, and
// the value is dragged over 6 and 7 to 8. Only A follows, so A ends at 8, while B stays at 7
// although the archetype passed through 7.
void ETArchetypes::CarryOver(Component* archetypeComponent, ModifiableMemberInternal* member)
{
    const GameObject* archetype = archetypeComponent->GetOwner();
    if (archetype == nullptr)
        return;
    const std::string typeName(archetypeComponent->typeName);

    if (following.source != archetypeComponent || following.member != member)
    {
        // A new edit: the followers are the objects whose value is still the one the archetype had just
        // before it (the member's cache).
        following = Following{archetypeComponent, member, {}};
        for (GameObject* object : MadeFrom(archetype))
        {
            Component* own = object->GetComponentByName(typeName);
            if (own == nullptr || own->GetMembers().empty())
                continue;
            ModifiableMemberInternal* ownMember = MemberNamed(*own, member->name);
            if (ownMember != nullptr && ownMember->EqualsCached(own))
                following.objects.push_back(object);
        }
    }

    // Only objects still in the store are touched: one removed during a drag is never looked at.
    for (GameObject* object : MadeFrom(archetype))
    {
        if (std::find(following.objects.begin(), following.objects.end(), object) == following.objects.end())
            continue;
        // Looked up again on each change, since the object can have lost the component after the
        // edit began.
        Component* own = object->GetComponentByName(typeName);
        if (own == nullptr)
            continue;
        if (ModifiableMemberInternal* ownMember = MemberNamed(*own, member->name))
            ownMember->Copy(own, archetypeComponent);
    }
}

void ETArchetypes::EndCarryOver()
{
    // A null `source` matches no component, so the next change counts as a new edit, even of the
    // same member.
    following = Following{};
}

void ETArchetypes::DrawAddComponent(GameObject* archetype)
{
    ImGui::Text("Add Component");
    const std::string items = archetype->GetAddableComponentNames();
    // Starts at -1 in each frame, so the box shows no choice. ImGui::Combo takes its items
    // separated by zero characters, and ComboItem turns the index back into a name from the same
    // string.
    int chosen = -1;
    if (ImGui::Combo("##76245o", &chosen, items.c_str()) && chosen >= 0)
        AddComponent(archetype, ComboItem(items, chosen));
}

void ETArchetypes::AddComponent(GameObject* archetype, const std::string& typeName)
{
    const auto factory = GameObjectManager::componentFactories.find(typeName);
    if (factory == GameObjectManager::componentFactories.end())
        return;
    Component* added = factory->second();
    archetype->AddComponent(added);
    // Each object receives a clone of its own. One that already has the type keeps its component
    // with the values in it.
    for (GameObject* object : MadeFrom(archetype))
        if (object->GetComponentByName(typeName) == nullptr)
            object->AddComponent(added->Clone());
    EngineState::editorUnsavedChanges = true;
}

void ETArchetypes::RemoveComponent(GameObject* archetype, Component* component)
{
    // Copied, because the name is still needed after the component has been removed from the
    // archetype.
    const std::string typeName(component->typeName);
    // Ends an edit of this component before it goes, so that `following` is not left with its
    // address.
    if (following.source == component)
        EndCarryOver();
    for (GameObject* object : MadeFrom(archetype))
    {
        if (Component* own = object->GetComponentByName(typeName))
            object->RemoveComponent(own);
        // Also for an object that had dropped the type: its "DeletedComponents" entry means nothing now.
        AuthoredScene::NoteEdit(object, AuthoredScene::Part::Component, typeName);
    }
    // Children made from it lose it too; they are written within their scene object's entry.
    std::vector<std::pair<GameObject*, GameObject*>> children;
    // All children are gathered before any is changed, so the walk through the Transforms is over
    // when the removals start.
    for (const auto& entry : GameObjectManager::sceneObjects)
        ChildrenMadeFrom(archetype, *entry.second, entry.second, children);
    for (const auto& [child, root] : children)
    {
        if (Component* own = child->GetComponentByName(typeName))
            child->RemoveComponent(own);
        // Noted for each child found, whether or not it still had the type, like the scene objects
        // above.
        AuthoredScene::NoteChildEdit(root, child);
    }
    archetype->RemoveComponent(component);
    // Kept as names because the scene files refer to an archetype by its name, which
    // ForgetComponentOf compares with the "Archetype" string of an entry.
    removedComponents.emplace_back(archetype->name, typeName);
    EngineState::editorUnsavedChanges = true;
}

bool ETArchetypes::CreateArchetype(const std::string& name)
{
    // Checked before anything is allocated, so a refused name leaves no object behind.
    if (name.empty() || GameObjectManager::GetArchetype(name) != nullptr)
        return false;
    auto* archetype = new GameObject(ObjectState::Archetype);
    archetype->name = name;
    archetype->AddComponent(new Transform());
    if (!GameObjectManager::AddArchetype(archetype))
        return false;
    Select(archetype);
    EngineState::editorUnsavedChanges = true;
    return true;
}

void ETArchetypes::DrawAddPopup()
{
    PlaceAddPopup();
    if (ImGui::Begin("Add New Archetype", &EditorPopupFlags::addPopupOpen, ImGuiWindowFlags_NoResize))
    {
        OwnInputWhenFocused();
        EditText("Name##archetypeAddNew", newArchetypeName);
        if (ImGui::Button("Create"))
        {
            // At most one of the two flags is set. An empty name sets the first and never reaches
            // CreateArchetype; a name that is taken sets the second; a name that is accepted
            // leaves both false, and the popup closes. The flags stay set between frames, so the
            // message remains until the next press or until the popup closes.
            nameEmptyShown = newArchetypeName.empty();
            nameTakenShown = !nameEmptyShown && !CreateArchetype(newArchetypeName);
            if (!nameEmptyShown && !nameTakenShown)
                EditorPopupFlags::addPopupOpen = false;
        }
        if (nameEmptyShown)
            ImGui::TextColored(ProblemColour, "Name cannot be empty!");
        if (nameTakenShown)
            ImGui::TextColored(ProblemColour, "Object of this name already exists!");
    }
    ImGui::End();
    // ImGui clears the same flag when the window's close button is used, so this resets the form
    // for both ways of closing.
    if (!EditorPopupFlags::addPopupOpen)
    {
        newArchetypeName = "NewObject";
        nameTakenShown = false;
        nameEmptyShown = false;
    }
}

void ETArchetypes::Select(GameObject* archetype)
{
    // Set before the event is sent, so a listener that reads `selection` finds the new archetype.
    selection = archetype;
    Events::TriggerEvent("Editor: Selected GameObject Changed", selection);
}

void ETArchetypes::Init()
{
    TakeLoadedArchetypes();
}

void ETArchetypes::Shutdown()
{
    // Without the snapshot, WriteArchetypes merges with no base and does not store a new one.
    loadedArchetypes.reset();
}

void ETArchetypes::TakeLoadedArchetypes()
{
    loadedArchetypes = std::make_unique<rapidjson::Document>();
    // A new rapidjson::Document holds null, and members can be added only to an object.
    loadedArchetypes->SetObject();
    JsonObject root = OnDocument(*loadedArchetypes);
    WriteAllArchetypes(root);
    // Read now if nobody has yet, so that the reading is known; a file that cannot be read is the
    // save's to report.
    std::string unread;
    Serialization::FindDocument(archetypeFile, 0, &unread);
    loadedArchetypesReading = Serialization::ReadingOf(archetypeFile);
}

// Merges three lists: the one in the document, the snapshot as `base`, and the archetypes as they
// are now. The difference between the last two decides what changes in the first, so whatever
// nobody edited keeps the form it has in the file.
void ETArchetypes::WriteArchetypes(JsonObject& root)
{
    rapidjson::Document fresh;
    fresh.SetObject();
    JsonObject freshRoot = OnDocument(fresh);
    WriteAllArchetypes(freshRoot);
    const rapidjson::Value& freshList = fresh["Archetypes"];
    // Stays null when the snapshot was taken from another reading of the file than the one now in
    // `root`. Comparing with it would then hide differences, so the merge does without.
    const rapidjson::Value* base = nullptr;
    if (loadedArchetypes != nullptr && loadedArchetypesReading == Serialization::ReadingOf(root.path) &&
        loadedArchetypes->HasMember("Archetypes"))
        base = &(*loadedArchetypes)["Archetypes"];

    JsonMerge::Allocator& allocator = root.document->GetAllocator();
    const auto found = root.value->FindMember("Archetypes");
    if (found != root.value->MemberEnd() && found->value.IsObject())
        JsonMerge::MergeNamedList(found->value, base, freshList, "Archetype", 0, allocator);
    else
    {
        // AddMember does not look for an existing key. If "Archetypes" is there but is not an
        // object, it has to go first, or the key would appear twice.
        root.Remove("Archetypes");
        // Copied with the target's allocator, because `fresh` owns its own memory and does not
        // stay with this document.
        root.value->AddMember("Archetypes", rapidjson::Value(freshList, allocator), allocator);
    }
    // The document stands for the archetypes as they are now: the next save compares with them.
    if (loadedArchetypes != nullptr)
    {
        // Must come after the merge, since `base` and `freshList` point into these two documents.
        // The old snapshot is then freed with `fresh` at the end of the method.
        loadedArchetypes->Swap(fresh);
        loadedArchetypesReading = Serialization::ReadingOf(root.path);
    }
}

void ETArchetypes::WriteAllArchetypes(JsonObject& root)
{
    // Clears an earlier list, so that calling this again on the same root does not add a second
    // one.
    root.Remove("Archetypes");
    JsonObject list = root.AddObject("Archetypes");
    int n = 0;
    for (const auto& [name, archetype] : GameObjectManager::archetypes)
    {
        JsonObject entry = list.AddObject("Archetype" + std::to_string(n++));
        entry.Add("Name", archetype->name);
        entry.Add("Pos", archetype->position);
        JsonObject components = entry.AddObject("Components");
        for (Component* component : archetype->components)
        {
            JsonObject members = components.AddObject(std::string(component->typeName));
            for (ModifiableMemberInternal* const& member : component->GetMembers())
            {
                member->Save(component, members);
                // One value that is not a number must not cost the whole file: it is left out, so the
                // reader keeps the component's default for it.
                const auto written = members.value->FindMember(member->name.c_str());
                // The whole member is dropped even if just one part is bad: a value written as [3,
                // NaN] is left out completely, not shortened to [3]. A member that wrote nothing
                // under its own name is passed over.
                if (written != members.value->MemberEnd() && HoldsNonFinite(written->value))
                {
                    std::fprintf(
                        stderr,
                        "Ossivane: archetype \"%s\": %s \"%s\" is not a finite number and is not saved\n",
                        name.c_str(), std::string(component->typeName).c_str(), member->name.c_str());
                    members.Remove(member->name);
                }
            }
        }
    }
}

void ETArchetypes::ForgetRemovedComponentsInOtherScenes()
{
    if (removedComponents.empty())
        return;
    for (const std::string& scene : SceneManager::sceneList)
    {
        if (scene == SceneManager::currentScene || !SceneManager::IsValidScene(scene))
            continue;
        const std::string path = SceneManager::ScenePath(scene);
        std::string why;
        rapidjson::Document* document = Serialization::FindDocument(path, 0, &why);
        if (document == nullptr)
        {
            // One unreadable scene is reported and the loop goes on, so the remaining scenes are
            // still handled.
            EditorSaveReport::Fail("the removed archetype components were not taken out of the scene \"" +
                                   scene + "\": " + why);
            continue;
        }
        // A scene's data lies under a key equal to the scene's name, with its objects in
        // "GameObjects". Where either is missing there is nothing to take out.
        const auto sceneMember = document->FindMember(scene.c_str());
        if (sceneMember == document->MemberEnd() || !sceneMember->value.IsObject())
            continue;
        const auto objects = sceneMember->value.FindMember("GameObjects");
        if (objects == sceneMember->value.MemberEnd())
            continue;
        bool changed = false;
        // `|=` runs the call for each removed pair even after one has changed something; a
        // short-circuiting `||` would stop at the first.
        for (const auto& [archetype, type] : removedComponents)
            changed |= ForgetComponentOf(objects->value, archetype, type);
        // Scenes in which nothing was found are not queued, so their files are not rewritten.
        if (changed)
            Serialization::QueueSave(path, 0);
    }
}

void ETArchetypes::Save()
{
    try
    {
        JsonObject root(archetypeFile, 0);
        WriteArchetypes(root);
        Serialization::QueueSave(archetypeFile, 0);
        ForgetRemovedComponentsInOtherScenes();
        // Cleared last: if something above throws, the list is kept and the next Save tries again.
        removedComponents.clear();
    }
    catch (const std::exception& failure)
    {
        EditorSaveReport::Fail("the archetypes were not saved to '" + archetypeFile + "': " + failure.what());
    }
}

} // namespace VLMEngine
