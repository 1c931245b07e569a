/*
 * Shows a window for the children of one scene object, which are held in the `children` list of
 * the parent's Transform. Each Draw first drops a selection that is no longer in that list, then
 * draws the list, the selected child's properties through ETInspector, and the popups. Creating,
 * cloning and removing a child change the list directly and report the change to AuthoredScene.
 * The window keeps a plain pointer to its parent, so ParentRemoved has to be called when that
 * object goes, before the next Draw.
 */
#include "editor/ETChildObjects.h"

#include <algorithm>
#include <vector>

#include "data/EditValue.h"
#include "editor/AuthoredScene.h"
#include "editor/ETInspector.h"
#include "editor/EWEditor.h"
#include "editor/EditorPopupFlags.h"
#include "editor/EditorWidgets.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/Graphics.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"

namespace VLMEngine
{

namespace
{

using EditorWidgets::ListEntry;
using EditorWidgets::OwnInputWhenFocused;

// The upper left corner for both popups. At 1280 by 720 it is (440, 310), which centres the 400
// wide add popup horizontally; the narrower remove popup starts at the same corner.
ImVec2 PopupPosition()
{
    return ImVec2(static_cast<float>(Graphics::width / 2 - 200),
                  static_cast<float>(Graphics::height / 2 - 50));
}

} // namespace

ETChildObjects::ETChildObjects(GameObject* parent) : EditorWindow("Inspector"), parent(parent) {}

void ETChildObjects::Init()
{
    open = true;
}

// Null when there is no parent and also when the parent has no Transform. It never creates one, so
// merely showing the window does not change the parent.
Transform* ETChildObjects::GetParentTransform() const
{
    return parent != nullptr ? dynamic_cast<Transform*>(parent->GetComponentByName("Transform")) : nullptr;
}

// For adding children only: it gives the parent a Transform when it has none. `parent` must not be
// null here, which CreateChild and CloneSelected check first.
Transform& ETChildObjects::ParentTransform()
{
    Transform* transform = GetParentTransform();
    if (transform == nullptr)
    {
        transform = new Transform();
        parent->AddComponent(transform);
    }
    return *transform;
}

// Lets go of both pointers without touching the objects behind them. The popup flags are shared by
// the whole editor, so they are cleared here too; left set, they would keep
// EditorPopupFlags::AnyOpen blocking the other panels.
void ETChildObjects::ParentRemoved()
{
    parent = nullptr;
    selectedChild = nullptr;
    open = false;
    EditorPopupFlags::childAddPopupOpen = false;
    EditorPopupFlags::childRemovePopupOpen = false;
}

void ETChildObjects::Select(GameObject* child)
{
    selectedChild = child;
    Events::TriggerEvent("Editor: Selected Child Changed", selectedChild);
}

// Compares addresses only, so it also works when the selected child has already been deleted
// elsewhere. A parent without a Transform has no children, so any selection is dropped.
void ETChildObjects::CheckSelection()
{
    const Transform* transform = GetParentTransform();
    if (selectedChild == nullptr)
        return;
    if (transform == nullptr || std::find(transform->children.begin(), transform->children.end(),
                                          selectedChild) == transform->children.end())
        selectedChild = nullptr;
}

void ETChildObjects::Draw()
{
    if (parent == nullptr)
    {
        open = false;
        return;
    }
    // Has to come before the drawing below, which reads the name and components of the selected
    // child.
    CheckSelection();

    const std::string& parentName = parent->name;
    // It opens beside the window that draws it (the Editor window), not on top of it.
    const ImVec2 owner = ImGui::GetWindowPos();
    // The owner's width is read before Begin makes the new window the current one. The position
    // applies only when the window appears, so it can be dragged away later. With the owner at x =
    // 100 and 600 wide, it opens at x = 708.
    ImGui::SetNextWindowPos(ImVec2(owner.x + ImGui::GetWindowWidth() + 8.0f, owner.y), ImGuiCond_Appearing);
    ImGui::SetNextWindowSize(size, ImGuiCond_Always);
    // ImGui identifies a window by its title, so the parent's name in it keeps the windows of
    // different parents apart.
    if (ImGui::Begin(("GameObject " + parentName + "'s children").c_str(), &open, windowFlags))
    {
        OwnInputWhenFocused();
        DrawList();
        ImGui::SameLine();
        DrawProperties();

        if (ImGui::Button(("Add##" + parentName).c_str()))
            EditorPopupFlags::childAddPopupOpen = true;
        ImGui::SameLine();
        if (ImGui::Button(("Clone##" + parentName).c_str()))
            CloneSelected();
        ImGui::SameLine();
        if (ImGui::Button(("Remove##" + parentName).c_str()) && selectedChild != nullptr)
            EditorPopupFlags::childRemovePopupOpen = true;

        if (EditorPopupFlags::childAddPopupOpen)
            DrawAddPopup();
        if (EditorPopupFlags::childRemovePopupOpen)
            DrawRemovePopup();
    }
    // ImGui requires End after each Begin, even when Begin returned false for a collapsed window.
    ImGui::End();

    // Closing the window also closes its popups, which would otherwise keep the editor's input blocked.
    if (!open)
    {
        EditorPopupFlags::childAddPopupOpen = false;
        EditorPopupFlags::childRemovePopupOpen = false;
    }
}

void ETChildObjects::DrawList()
{
    const bool blocked = EditorPopupFlags::AnyOpen();
    const float height = ImGui::GetContentRegionAvail().y - ImGui::GetFrameHeightWithSpacing();
    const Transform* transform = GetParentTransform();
    // A copy, so the loop below keeps valid entries even if something it calls changes the
    // Transform's own list.
    const std::vector<GameObject*> children = transform ? transform->children : std::vector<GameObject*>{};

    ImGui::BeginGroup();
    if (ImGui::BeginChild(("Child Objects##" + parent->name).c_str(), ImVec2(150.0f, height), true,
                          blocked ? 0xC4200 : ImGuiWindowFlags_AlwaysVerticalScrollbar))
    {
        OwnInputWhenFocused();
        for (size_t i = 0; i < children.size(); ++i)
        {
            // The index serves as the entry's identifier, which keeps children with equal names
            // apart.
            if (ListEntry(children[i]->name, std::to_string(i), children[i] == selectedChild))
                Select(children[i]);
            if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left))
                EWEditor::MoveCameraTo(selectedChild);
        }
    }
    ImGui::EndChild();
    ImGui::EndGroup();
}

void ETChildObjects::DrawProperties()
{
    const bool blocked = EditorPopupFlags::AnyOpen();
    const float height = ImGui::GetContentRegionAvail().y - ImGui::GetFrameHeightWithSpacing();

    ImGui::BeginGroup();
    if (ImGui::BeginChild(("Object Properties##" + parent->name).c_str(), ImVec2(0.0f, height), false,
                          blocked ? ImGuiWindowFlags_NoInputs : 0))
    {
        OwnInputWhenFocused();
        if (GameObject* child = selectedChild)
        {
            ImGui::Text("Archetype: %s", child->archetype ? child->archetype->name.c_str() : "None");
            ETInspector::DrawNameField("Name##gameObject", child, parent);
            ETInspector::DrawComponentMembers(child, parent);

            ImGui::NewLine();
            int removeCounter = 0;
            // A removed component's place is taken by the next one, so the index advances only
            // when the header reports that the component stayed.
            for (size_t i = 0; i < child->components.size();)
                if (!ETInspector::DrawComponentHeader(child->components[i], removeCounter, parent))
                    ++i;
            ETInspector::DrawAddComponent(child, parent);
        }
    }
    ImGui::EndChild();
    ImGui::EndGroup();
}

void ETChildObjects::DrawAddPopup()
{
    const std::string& parentName = parent->name;
    ImGui::SetNextWindowPos(PopupPosition(), ImGuiCond_Always);
    EditorWidgets::FitNextWindow(ImVec2(400.0f, 130.0f));
    if (ImGui::Begin(("Add New GameObject Child##" + parentName).c_str(),
                     &EditorPopupFlags::childAddPopupOpen, ImGuiWindowFlags_NoResize))
    {
        OwnInputWhenFocused();
        EditValue("Name##childObjectAddNew", newChildName);
        DropDown& choice = ETInspector::ArchetypeChoice;
        // Refreshed in each frame, so archetypes created while the popup is open can be chosen as
        // well.
        choice.options = GameObjectManager::archetypeNames;
        if (EditValue("Archetype##" + parentName, choice))
        {
            const std::string chosen = choice.SelectedText();
            // "None" gives null, on which CreateChild makes an empty object instead of a clone.
            newChildArchetype = chosen == "None" ? nullptr : GameObjectManager::GetArchetype(chosen);
        }

        ImGui::NewLine();
        if (ImGui::Button(("Create##" + parentName).c_str()))
        {
            // The flag stands for any refused name, not just an empty one; the text shown comes
            // from `nameProblem`.
            nameEmptyShown = !ETInspector::IsValidObjectName(newChildName, &nameProblem);
            if (!nameEmptyShown)
            {
                CreateChild();
                EditorPopupFlags::childAddPopupOpen = false;
            }
        }
        if (nameEmptyShown)
            ImGui::TextColored(EditorWidgets::ProblemColour, "%s", nameProblem.c_str());
    }
    ImGui::End();

    // Runs after End, so it covers closing by "Create" and by the window's own button. The name
    // and the message are reset, while the chosen archetype is kept for the next child.
    if (!EditorPopupFlags::childAddPopupOpen)
    {
        newChildName = "NewObject";
        nameEmptyShown = false;
    }
}

void ETChildObjects::DrawRemovePopup()
{
    const std::string& parentName = parent->name;
    ImGui::SetNextWindowPos(PopupPosition(), ImGuiCond_Always);
    EditorWidgets::FitNextWindow(ImVec2(284.0f, 120.0f));
    if (ImGui::Begin(("Remove Object##" + parentName).c_str(), &EditorPopupFlags::childRemovePopupOpen,
                     ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse))
    {
        OwnInputWhenFocused();
        // The selection can be null while the popup is open, and a null pointer must not reach
        // "%s", so an empty text stands in.
        ImGui::TextWrapped("Are you sure you want to remove %s?",
                           selectedChild ? selectedChild->name.c_str() : "");
        ImGui::NewLine();
        // Moves the buttons towards the middle: at a width of 284 the indent is 142 - 70 = 72.
        ImGui::Indent(ImGui::GetWindowWidth() * 0.5f - 70.0f);
        if (ImGui::Button(("Remove##" + parentName).c_str()))
        {
            if (Transform* transform = GetParentTransform(); transform && selectedChild)
            {
                auto& children = transform->children;
                const auto found = std::find(children.begin(), children.end(), selectedChild);
                if (found != children.end())
                {
                    // The order matters: the removal is noted while the child still exists, then
                    // its pointer leaves the list, and only then is it deleted. The Transform
                    // therefore never holds the address of a deleted object.
                    AuthoredScene::NoteChildRemoved(parent, selectedChild);
                    children.erase(found);
                    delete selectedChild;
                }
                // Cleared even if the child was not in the list, so nothing refers to it after
                // this.
                selectedChild = nullptr;
            }
            EditorPopupFlags::childRemovePopupOpen = false;
        }
        ImGui::SameLine();
        if (ImGui::Button(("Cancel##" + parentName).c_str()))
            EditorPopupFlags::childRemovePopupOpen = false;
    }
    ImGui::End();
}

void ETChildObjects::CreateChild()
{
    if (parent == nullptr)
        return;
    GameObject* child = nullptr;
    if (newChildArchetype != nullptr)
    {
        child = newChildArchetype->CloneAs(ObjectState::Active);
        // This link is what later lets a component removal on the archetype reach the child.
        child->archetype = newChildArchetype;
        // The parent gives it a Transform of its own.
        if (Component* transform = child->GetComponentByName("Transform"))
            child->RemoveComponent(transform);
    }
    else
        child = new GameObject(ObjectState::Active);
    // Set for both kinds of child, so a clone takes the typed name as well.
    child->name = newChildName;
    ParentTransform().AddChild(child);
    AuthoredScene::NoteChildEdit(parent, child);
    Select(child);
}

void ETChildObjects::CloneSelected()
{
    if (parent == nullptr || selectedChild == nullptr)
        return;
    GameObject* clone = selectedChild->CloneAs(selectedChild->state);
    // The clone is moved to the point ScreenCentreFor gives before it is added, instead of keeping
    // the position of the original.
    clone->SetPosition(ETInspector::ScreenCentreFor(*clone, parent));
    ParentTransform().AddChild(clone);
    AuthoredScene::NoteChildEdit(parent, clone);
    Select(clone);
}

} // namespace VLMEngine
