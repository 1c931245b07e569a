/*
 * Draws the Inspector tab and turns the authored scene back into JSON. Selecting, creating and
 * cloning go through one static selection, and a change of it is broadcast as an event. Edits made
 * in the tab are applied to the live object and also noted in AuthoredScene, and Save writes from
 * that record, so an edit that skips the note is at risk of not reaching the file. Removal is
 * spread over time: the popup marks the object dead, and the removal event later clears the
 * selection and closes the child window. The component and name drawing is static so that the
 * child window can share it.
 */
#include "editor/ETInspector.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include <glm/vec4.hpp>
#include <imgui.h>

#include "data/EditValue.h"
#include "data/JsonObject.h"
#include "data/MemberList.h"
#include "data/Serialization.h"
#include "editor/AuthoredScene.h"
#include "editor/ETChildObjects.h"
#include "editor/EWEditor.h"
#include "editor/EditorPopupFlags.h"
#include "editor/EditorSaveReport.h"
#include "editor/EditorWidgets.h"
#include "editor/StyleColorsGreen.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/Graphics.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "objects/Transform.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/CoordinateSpaces.h"

namespace VLMEngine
{

namespace
{

// With no inputs the properties stay visible but take neither mouse nor keyboard while a popup or
// the child window is open.
constexpr ImGuiWindowFlags PropertiesBlocked = ImGuiWindowFlags_NoInputs;

using EditorWidgets::ComboItem;
using EditorWidgets::OwnInputWhenFocused;

// Records an edit of `edited` (the scene object itself or one of its children) against `root`.
void NoteEdit(const GameObject* root, const GameObject* edited, AuthoredScene::Part part,
              const std::string& component = {}, const std::string& member = {})
{
    // The component and member names matter only for the scene object itself. An edit of a child
    // is recorded as a change of that child as a whole, whatever part was touched.
    if (edited == root)
        AuthoredScene::NoteEdit(root, part, component, member);
    else
        AuthoredScene::NoteChildEdit(root, edited);
}

// A text field that holds a text of any length.
bool EditWholeText(const char* label, std::string& text)
{
    OwnInputWhenFocused();
    return EditorWidgets::EditText(label, text);
}

} // namespace

ETInspector::ETInspector()
    : EditorWindow("Inspector"),
      removedSubscription("GameObject removed", this, &ETInspector::OnGameObjectRemoved),
      loadedSubscription("Scene Loaded", this, &ETInspector::OnSceneLoaded)
{
}

ETInspector::~ETInspector()
{
    if (childWindow != nullptr)
    {
        // The window is shut down before it is deleted, the same order Draw uses when the window
        // closes.
        childWindow->Shutdown();
        delete childWindow;
    }
}

// ---------------------------------------------------------------------------------------------------------
// The tab
// ---------------------------------------------------------------------------------------------------------

void ETInspector::Draw()
{
    DrawList();
    ImGui::SameLine();
    DrawProperties();

    if (ImGui::Button("Add"))
        EditorPopupFlags::addPopupOpen = true;
    ImGui::SameLine();
    if (ImGui::Button("Clone"))
        CloneSelection();
    ImGui::SameLine();
    if (ImGui::Button("Remove") && selection != nullptr)
        EditorPopupFlags::removePopupOpen = true;

    // The flags are tested after the buttons, so a popup is drawn in the same frame in which its
    // button was pressed.
    if (EditorPopupFlags::addPopupOpen)
        DrawAddPopup();
    if (EditorPopupFlags::removePopupOpen)
        DrawRemovePopup();

    if (childWindow != nullptr)
    {
        // Drawn before `open` is tested, because the window can close during its own drawing. This
        // is also where a window closed by ParentRemoved is freed; the event handler itself does
        // not delete it.
        childWindow->Draw();
        if (!childWindow->open)
        {
            childWindow->Shutdown();
            delete childWindow;
            childWindow = nullptr;
        }
    }
}

void ETInspector::DrawList()
{
    // While the child window is open the list is blocked too, so that the selection is not changed
    // by clicks here while the children of the earlier one are being edited.
    const bool blocked = EditorPopupFlags::AnyOpen() || childWindow != nullptr;
    // One row of widget height is left free below the list for the Add, Clone and Remove buttons.
    const float height = ImGui::GetContentRegionAvail().y - ImGui::GetFrameHeightWithSpacing();

    // A list taken first: selecting cannot change the store, but nothing drawn here may depend on that.
    std::vector<GameObject*> objects;
    objects.reserve(GameObjectManager::sceneObjects.size());
    for (const auto& entry : GameObjectManager::sceneObjects)
        objects.push_back(entry.second);

    ImGui::BeginGroup();
    if (ImGui::BeginChild("Level objects", ImVec2(150.0f, height), true, EditorWidgets::ListFlags(blocked)))
    {
        OwnInputWhenFocused();
        for (GameObject* object : objects)
        {
            // The id goes along with the name because names need not be unique: nothing in
            // IsValidObjectName refuses one that is already used.
            if (EditorWidgets::ListEntry(object->name, std::to_string(object->id), object == selection))
                Select(object);
            if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left))
                EWEditor::MoveCameraTo(selection);
        }
    }
    ImGui::EndChild();
    ImGui::EndGroup();
}

void ETInspector::DrawProperties()
{
    const bool blocked = EditorPopupFlags::AnyOpen() || childWindow != nullptr;
    const float height = ImGui::GetContentRegionAvail().y - ImGui::GetFrameHeightWithSpacing();

    ImGui::BeginGroup();
    if (ImGui::BeginChild("Object Properties", ImVec2(0.0f, height), false, blocked ? PropertiesBlocked : 0))
    {
        OwnInputWhenFocused();
        if (GameObject* object = selection)
        {
            ImGui::Text("Archetype: %s", object->archetype ? object->archetype->name.c_str() : "None");
            // A scene object is its own root, so it is passed twice here and below; the child
            // window passes the child and its parent instead.
            DrawNameField("Name##gameObject", object, object);
            DrawComponentMembers(object, object);

            ImGui::NewLine();
            if (ImGui::Button("View Children") && childWindow == nullptr)
            {
                // The window is made for the object selected now and keeps that parent. The null
                // test keeps an open window from being overwritten and lost.
                childWindow = new ETChildObjects(object);
                childWindow->Init();
            }

            ImGui::NewLine();
            int removeCounter = 0;
            for (size_t i = 0; i < object->components.size();)
            {
                // A removed component has left the list; the next one has taken its place.
                if (!DrawComponentHeader(object->components[i], removeCounter, object))
                    ++i;
            }
            // Adding comes after the loop, so the component list does not grow while it is being
            // walked.
            DrawAddComponent(object, object);
        }
    }
    ImGui::EndChild();
    ImGui::EndGroup();
}

void ETInspector::DrawAddPopup()
{
    // Half the popup's width of 400 is taken off the middle of the window: at 1280 by 720 its
    // corner is at 440, 310.
    ImGui::SetNextWindowPos(
        ImVec2(static_cast<float>(Graphics::width / 2 - 200), static_cast<float>(Graphics::height / 2 - 50)),
        ImGuiCond_Always);
    EditorWidgets::FitNextWindow(ImVec2(400.0f, 130.0f));
    if (ImGui::Begin("Add New Object", &EditorPopupFlags::addPopupOpen, ImGuiWindowFlags_NoResize))
    {
        OwnInputWhenFocused();
        EditWholeText("Name##gameObjectAddNew", newObjectName);
        // Refreshed in each frame the popup is drawn, before the drop-down is shown, so the
        // choices match the archetypes known at that moment.
        ArchetypeChoice.options = GameObjectManager::archetypeNames;
        if (EditValue("Archetype##archetypeEditor", ArchetypeChoice))
            newObjectArchetype = GameObjectManager::GetArchetype(ArchetypeChoice.SelectedText());

        ImGui::NewLine();
        if (ImGui::Button("Create"))
        {
            // The check also rewrites nameProblem, so a valid name clears an earlier complaint. A
            // refused name leaves the popup open with the typed text kept.
            if (IsValidObjectName(newObjectName, &nameProblem))
            {
                CreateObject();
                EditorPopupFlags::addPopupOpen = false;
            }
        }
        if (!nameProblem.empty())
            ImGui::TextColored(EditorWidgets::ProblemColour, "%s", nameProblem.c_str());
    }
    ImGui::End();

    // Reached both after Create and after the popup's own close button, so the next opening starts
    // with the default name and no complaint. The chosen archetype is kept.
    if (!EditorPopupFlags::addPopupOpen)
    {
        newObjectName = "NewObject";
        nameProblem.clear();
    }
}

void ETInspector::DrawRemovePopup()
{
    ImGui::SetNextWindowPos(
        ImVec2(static_cast<float>(Graphics::width / 2 - 200), static_cast<float>(Graphics::height / 2 - 50)),
        ImGuiCond_Always);
    EditorWidgets::FitNextWindow(ImVec2(284.0f, 120.0f));
    if (ImGui::Begin("Remove Object", &EditorPopupFlags::removePopupOpen,
                     ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse))
    {
        OwnInputWhenFocused();
        ImGui::TextWrapped("Are you sure you want to remove %s?", selection ? selection->name.c_str() : "");
        ImGui::NewLine();
        // Moves the two buttons towards the middle: in a window 284 wide the indent is 142 - 70 =
        // 72.
        ImGui::Indent(ImGui::GetWindowWidth() * 0.5f - 70.0f);
        if (ImGui::Button("Remove"))
        {
            // The object manager announces and deletes it at its next pass.
            if (selection != nullptr)
            {
                // The selection stays set after this, as the object still exists.
                // OnGameObjectRemoved clears it when the removal is announced.
                selection->alive = false;
                AuthoredScene::NoteRemoved(selection);
            }
            EditorPopupFlags::removePopupOpen = false;
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel"))
            EditorPopupFlags::removePopupOpen = false;
    }
    ImGui::End();
}

// ---------------------------------------------------------------------------------------------------------
// Components and members
// ---------------------------------------------------------------------------------------------------------

bool ETInspector::DrawComponentHeader(Component* component, int& removeCounter, const GameObject* root)
{
    // A copy, because the name is still needed for NoteEdit after RemoveComponent has deleted the
    // component.
    const std::string typeName(component->typeName);
    ImGui::Text("%s", typeName.c_str());

    bool pressed = false;
    if (typeName != "Transform")
    {
        // The press is only remembered here. Removing at once would delete the component before
        // its members are drawn below.
        pressed = EditorWidgets::RemoveButton(removeCounter);
    }

    DrawComponentMembers(component, root);
    ImGui::NewLine();

    if (!pressed)
        return false;
    GameObject* owner = component->GetOwner();
    // False tells the caller that the component is still in the list, so it moves on to the next
    // index.
    if (owner == nullptr)
        return false;
    owner->RemoveComponent(component);
    NoteEdit(root, owner, AuthoredScene::Part::Component, typeName);
    return true;
}

void ETInspector::DrawComponentMembers(Component* component, const GameObject* root)
{
    // The counterpart is the archetype's component of the same type name. Without an owner, an
    // archetype or such a component it is null, and then no member is shown as inherited.
    GameObject* owner = component->GetOwner();
    Component* counterpart = owner != nullptr && owner->archetype != nullptr
                                 ? owner->archetype->GetComponentByName(component->typeName)
                                 : nullptr;

    const MemberList& members = component->GetMembers();
    for (ModifiableMemberInternal* const& member : members)
    {
        if (!member->visible)
            continue;
        // Taken once, before the editor runs. Edit may change the value, and the colours must
        // still be put back for a member that was equal when its drawing began.
        const bool inherited = counterpart != nullptr && member->Equals(component, counterpart);
        if (inherited)
            StyleColorsGreen(&ImGui::GetStyle());
        if (member->Edit(component))
        {
            if (owner == nullptr)
            {
                // The object's own member: its position.
                const auto* object = dynamic_cast<const GameObject*>(component);
                NoteEdit(root, object, AuthoredScene::Part::Position);
            }
            else
                NoteEdit(root, owner, AuthoredScene::Part::Member, std::string(component->typeName),
                         member->name);
            // The event carries the member's description, not the component whose value changed.
            Events::TriggerEvent("ModifiableMember Edited", member);
        }
        // This sets ImGui's whole dark palette instead of restoring the colours in force before,
        // so other colour changes made to the style do not outlast an inherited member.
        if (inherited)
            ImGui::StyleColorsDark();
    }
}

void ETInspector::DrawAddComponent(GameObject* object, const GameObject* root)
{
    ImGui::Text("Add Component");
    const std::string items = object->GetAddableComponentNames();
    // Starts at -1 in each frame, so the box shows no choice and picking an entry works as a
    // command.
    int chosen = -1;
    if (!ImGui::Combo("##76245", &chosen, items.c_str()) || chosen < 0)
        return;
    // ImGui's item string holds entries separated by null characters, so the index must be turned
    // back into a name: in "A\0B\0" index 1 stands for "B". The name is then the key for the
    // factory.
    const std::string name = ComboItem(items, chosen);
    const auto factory = GameObjectManager::componentFactories.find(name);
    if (factory == GameObjectManager::componentFactories.end())
        return;
    object->AddComponent(factory->second());
    NoteEdit(root, object, AuthoredScene::Part::Component, name);
}

void ETInspector::DrawNameField(const char* label, GameObject* object, const GameObject* root)
{
    // Written back only when the user changed it to a name that may be used, so drawing the field never
    // shortens or otherwise alters a name.
    std::string name = object->name;
    if (EditWholeText(label, name) && name != object->name)
    {
        std::string why;
        if (IsValidObjectName(name, &why))
        {
            object->name = name;
            NoteEdit(root, object, AuthoredScene::Part::Name);
            why.clear();
        }
        // Empty after an accepted name, so this either stores the new reason or clears the old
        // one. The object is remembered with it because the text is shared by the fields of the
        // scene object and of a child.
        renameProblem = why;
        renameRefusedFor = object;
    }
    // The field shows the object's name again once it is left: the reason goes with the typed text.
    if (renameRefusedFor == object && !ImGui::IsItemActive())
        renameProblem.clear();
    if (renameRefusedFor == object && !renameProblem.empty())
        ImGui::TextColored(EditorWidgets::ProblemColour, "%s", renameProblem.c_str());
}

// ---------------------------------------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------------------------------------

glm::vec2 ETInspector::ScreenCentreInWorld()
{
    // The middle in pixels, such as 640, 360 for a window of 1280 by 720, is carried into world
    // space by the inverse view.
    const glm::vec4 centre =
        ScreenToWorldMatrix * glm::vec4(static_cast<float>(Graphics::width) * 0.5f,
                                        static_cast<float>(Graphics::height) * 0.5f, 0.0f, 1.0f);
    // Before the first camera update (or with a view of no height) the matrix holds no position.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y))
        return CameraSystem::currentCamera->GetPosition();
    return glm::vec2(centre.x, centre.y);
}

glm::vec2 ETInspector::ScreenCentreFor(const GameObject& object, const GameObject* parent)
{
    const Transform* transform = object.GetComponent<Transform>();
    // A GUI position is not a world one: the world's centre would put a GUI clone off the window as soon
    // as the camera has left the origin.
    if (transform == nullptr || !transform->isGuiObject)
        return ScreenCentreInWorld();
    // A child's own position is added to its parent's, so the parent's share is taken off first.
    // With the parent at 100, 50 and an offset of 10, 0 the result is -110, -50, which adds up to
    // 0, 0 again.
    glm::vec2 centre(0.0f, 0.0f);
    if (parent != nullptr)
        if (const Transform* parentTransform = parent->FirstTransform())
            centre -= parentTransform->GetWorldPosition() + parentTransform->offset;
    return centre;
}

bool ETInspector::IsValidObjectName(const std::string& name, std::string* why)
{
    const char* problem = nullptr;
    // Catches the empty name and one made only of spaces. A name that is a single tab passes this
    // test and is refused below as a control character.
    if (name.find_first_not_of(' ') == std::string::npos)
        problem = "Name cannot be empty!";
    else
        for (unsigned char c : name)
            if (c < 0x20 || c == 0x7F)
            {
                problem = "Name cannot hold control characters!";
                break;
            }
    if (why != nullptr)
        *why = problem ? problem : "";
    return problem == nullptr;
}

void ETInspector::CreateObject()
{
    GameObject* object = nullptr;
    if (newObjectArchetype != nullptr)
    {
        // The object is made active whatever state the archetype has. The link set below is what
        // lets WriteObject store only the differences.
        object = newObjectArchetype->CloneAs(ObjectState::Active);
        object->name = newObjectName;
        object->archetype = newObjectArchetype;
        // Must follow the cloning, since the clone's Transform decides between GUI and world
        // space.
        object->SetPosition(ScreenCentreFor(*object));
    }
    else
    {
        object = new GameObject(ObjectState::Active);
        object->name = newObjectName;
        object->position = ScreenCentreInWorld();
        // Gives the bare object a Transform, the one component for which DrawComponentHeader
        // offers no remove button.
        object->AddComponent(new Transform());
    }
    GameObjectManager::AddObject(object);
    AuthoredScene::AddMadeObject(object);
    Select(object);
}

void ETInspector::CloneSelection()
{
    if (selection == nullptr)
        return;
    GameObject* clone = selection->CloneAs(selection->state);
    clone->SetPosition(ScreenCentreFor(*clone));
    const bool scene = clone->state == ObjectState::Active;
    // A clone the manager does not take is neither recorded nor selected, and the old selection
    // stays.
    if (!GameObjectManager::AddObject(clone))
        return;
    // A clone of a switched-off object joins the inactive store, which is not saved.
    if (scene)
        AuthoredScene::AddMadeObject(clone);
    Select(clone);
}

void ETInspector::Select(GameObject* object)
{
    // Set before the event, so a listener that reads the selection finds the new one. Null is
    // announced as well.
    selection = object;
    Events::TriggerEvent("Editor: Selected GameObject Changed", selection);
}

void ETInspector::OnGameObjectRemoved(const EventData& eventData)
{
    GameObject* const* payload = eventData.Get<GameObject*>();
    if (payload == nullptr)
        return;
    const GameObject* removed = *payload;
    // Forgotten whether or not the object is selected, so the record keeps no entry for an object
    // that is going away.
    AuthoredScene::Forget(removed);
    if (removed == selection)
        Select(nullptr);
    if (childWindow != nullptr && childWindow->parent == removed)
        childWindow->ParentRemoved();
}

void ETInspector::OnSceneLoaded(const EventData&)
{
    AuthoredScene::TakeLoadedScene();
}

// ---------------------------------------------------------------------------------------------------------
// The writer
// ---------------------------------------------------------------------------------------------------------

void ETInspector::Save()
{
    const std::string& scene = SceneManager::currentScene;
    // "Quit" and "Restart" are ruled out by name even if they count as valid scenes.
    if (!SceneManager::IsValidScene(scene) || scene == "Quit" || scene == "Restart")
        return;
    const std::string path = SceneManager::ScenePath(scene);
    try
    {
        JsonObject file(path, 0);
        JsonObject settings = file.GetObject(scene);
        // Written aside, then put in the place "GameObjects" has in the document, so that the scene's
        // other members keep their order.
        rapidjson::Document written;
        written.SetObject();
        JsonObject list;
        list.name = "GameObjects";
        list.path = path;
        list.value = &written;
        list.document = &written;
        const auto found = settings.value->FindMember("GameObjects");
        const bool present = found != settings.value->MemberEnd();
        // The old value is passed in while it is still untouched in the file's document, and is
        // replaced only after the writing has finished.
        AuthoredScene::WriteScene(list, present && found->value.IsObject() ? &found->value : nullptr);
        rapidjson::Document::AllocatorType& allocator = file.document->GetAllocator();
        if (present)
            found->value.CopyFrom(written, allocator);
        else
            settings.value->AddMember("GameObjects", rapidjson::Value(written, allocator), allocator);
    }
    catch (const std::runtime_error& error)
    {
        // A scene file that lost its scene object must not end the game and the designer's session.
        EditorSaveReport::Fail("the scene \"" + scene + "\" was not saved to '" + path +
                               "': " + error.what());
        // Leaves before QueueSave, so a failed rewrite is not queued for writing.
        return;
    }
    Serialization::QueueSave(path, 0);
}

void ETInspector::WriteObject(GameObject& object, JsonObject& target)
{
    GameObject* archetype = object.archetype;
    if (archetype != nullptr)
    {
        target.Add<std::string>("Archetype", archetype->name);
        // An object that still has its archetype's name gets no "Name"; one cloned from "Crate"
        // and renamed "Box" gets both entries. Positions are compared exactly, so the smallest
        // move is written.
        if (object.name != archetype->name)
            target.Add<std::string>("Name", object.name);
        if (object.position.x != archetype->position.x || object.position.y != archetype->position.y)
            target.Add<glm::vec2>("Pos", object.position);
    }
    else
    {
        target.Add<std::string>("Name", object.name);
        target.Add<glm::vec2>("Pos", object.position);
    }

    // Children are not compared with the archetype's: whenever there are some, the full list is
    // written.
    if (const Transform* transform = object.GetComponent<Transform>();
        transform && !transform->children.empty())
        WriteChildren(object, target);

    if (archetype == nullptr)
    {
        JsonObject components = target.AddObject("Components");
        for (Component* component : object.components)
        {
            JsonObject entry = components.AddObject(std::string(component->typeName));
            for (ModifiableMemberInternal* member : component->GetMembers())
                member->Save(component, entry);
        }
        return;
    }

    // "Components" is added only when the first difference turns up, so an object equal to its
    // archetype leaves no empty entry.
    bool anyWritten = false;
    JsonObject components;
    for (Component* component : object.components)
    {
        Component* counterpart = archetype->GetComponentByName(component->typeName);
        const MemberList& members = component->GetMembers();
        // A component the archetype lacks counts as different without comparing members, so it
        // gets an entry even when it has no members. Otherwise the loop stops at the first unequal
        // member.
        bool differs = counterpart == nullptr;
        for (size_t i = 0; i < members.size() && !differs; ++i)
            differs = !members[i]->Equals(component, counterpart);
        if (!differs)
            continue;
        if (!anyWritten)
        {
            components = target.AddObject("Components");
            anyWritten = true;
        }
        JsonObject entry = components.AddObject(std::string(component->typeName));
        for (ModifiableMemberInternal* member : members)
            if (counterpart == nullptr || !member->Equals(component, counterpart))
                member->Save(component, entry);
    }

    // Unchanged components are left out above, so an absent entry alone cannot tell "same as the
    // archetype" from "removed". This list makes the difference.
    JsonObject::StringList deleted;
    for (const Component* component : archetype->components)
        if (object.GetComponentByName(component->typeName) == nullptr)
            deleted.emplace_back(component->typeName);
    if (!deleted.empty())
        target.Add<JsonObject::StringList>("DeletedComponents", deleted);
}

void ETInspector::WriteChildren(GameObject& object, JsonObject& target)
{
    JsonObject list = target.AddObject("Children");
    const Transform* transform = object.GetComponent<Transform>();
    if (transform == nullptr)
        return;
    for (size_t i = 0; i < transform->children.size(); ++i)
    {
        // The key is the child's present place in the list: three children give "Child0" to
        // "Child2", and after the first is removed the others move down a number at the next save.
        JsonObject child = list.AddObject("Child" + std::to_string(i));
        // WriteObject calls back into WriteChildren for a child with children of its own, so the
        // nesting in the file follows that of the objects.
        WriteObject(*transform->children[i], child);
    }
}

} // namespace VLMEngine
