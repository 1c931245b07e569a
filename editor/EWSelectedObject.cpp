/*
 * Outlines the collider of one chosen object in yellow over the game. Events set and clear the
 * shared target, and Draw looks its collider up afresh each time. Init must run before Draw, since
 * it supplies the size, flags and open state.
 */
#include "editor/EWSelectedObject.h"

#include <vector>

#include "editor/EWDebugDraw.h"
#include "engine/Graphics.h"
#include "gameplay/Collider.h"
#include "gameplay/ColliderSegment.h"
#include "objects/GameObject.h"

namespace VLMEngine
{

EWSelectedObject::EWSelectedObject()
    : EditorWindow("SelectedObject"), selectionChanged("Editor: Selected GameObject Changed", this,
                                                       &EWSelectedObject::OnSelectedGameObjectChanged),
      objectRemoved("GameObject removed", this, &EWSelectedObject::OnGameObjectRemoved)
{
}

void EWSelectedObject::Init()
{
    size = ImVec2(static_cast<float>(Graphics::width), static_cast<float>(Graphics::height));
    // NoInputs lets clicks pass through this full-screen window to whatever lies beneath it.
    windowFlags |= ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoBackground;
    open = true;
}

void EWSelectedObject::Draw()
{
    if (!open)
        return;
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f), ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(size, ImGuiCond_Always);
    // Begin comes first so that it runs even without a target, because the End below must always
    // match it.
    if (ImGui::Begin(title.c_str(), nullptr, windowFlags) && target != nullptr)
    {
        if (Collider* collider = target->GetComponent<Collider>())
        {
            ImDrawList* drawList = ImGui::GetWindowDrawList();
            // An edge is an offset: start (2, 1) with edge (3, 0) draws to (5, 1).
            for (const ColliderSegment& segment : collider->GetWorldSegments())
                drawList->AddLine(EWDebugDraw::OverlayPoint(segment.start),
                                  EWDebugDraw::OverlayPoint(segment.start + segment.edge),
                                  EWDebugDraw::Yellow, EWDebugDraw::Thickness);
        }
    }
    ImGui::End();
}

void EWSelectedObject::OnSelectedGameObjectChanged(const EventData& eventData)
{
    GameObject* const* selected = eventData.Get<GameObject*>();
    // A missing payload keeps the old target; a payload holding null replaces it.
    if (selected != nullptr)
        target = *selected;
}

void EWSelectedObject::OnGameObjectRemoved(const EventData& eventData)
{
    GameObject* const* payload = eventData.Get<GameObject*>();
    if (payload == nullptr)
        return;
    const GameObject* removed = *payload;
    // Only addresses are compared, so removing another object keeps the outline.
    if (removed == target)
        target = nullptr;
}

} // namespace VLMEngine
