#pragma once

#include <string>

#include <imgui.h>

#include "editor/EditorWindow.h"

namespace VLMEngine
{

class GameObject;
class Transform;

// The window that edits the child objects held in one scene object's Transform: lists them, shows the
// selected child's archetype, name, position and components as the Inspector does, and creates, clones
// and removes children. The Inspector makes it for its selection, draws it after its own content and
// deletes it once it is closed; when the parent is removed the window closes itself.
class ETChildObjects : public EditorWindow
{
public:
    explicit ETChildObjects(GameObject* parent);

    // Opens the window.
    void Init() override;
    void Draw() override;

    // The parent's component named "Transform"; null without one (or without a parent).
    Transform* GetParentTransform() const;

    // The parent is about to be deleted: the window lets go of it and its children and closes.
    void ParentRemoved();

    // A child of `transform` made from newChildArchetype (or from nothing) named newChildName.
    void CreateChild();
    // A clone of the selected child at the middle of the window in world space, added to the parent.
    void CloneSelected();

    ImVec2 size{500.0f, 500.0f};
    ImGuiWindowFlags windowFlags = 0;
    // The edited child; may be null. "Editor: Selected Child Changed" carries its address.
    GameObject* selectedChild = nullptr;
    // Whose children are edited; null once the parent is gone.
    GameObject* parent = nullptr;

    inline static std::string newChildName = "NewObject";
    // Archetypes live for the whole run.
    inline static GameObject* newChildArchetype = nullptr;
    inline static bool nameEmptyShown = false;

private:
    void DrawList();
    void DrawProperties();
    void DrawAddPopup();
    void DrawRemovePopup();

    // The parent's Transform, made when the parent has none.
    Transform& ParentTransform();
    void Select(GameObject* child);
    // Drops the selection when the child is no longer listed (whatever took it away).
    void CheckSelection();

    std::string nameProblem;
};

} // namespace VLMEngine
