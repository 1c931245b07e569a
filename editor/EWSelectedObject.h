#pragma once

#include <imgui.h>

#include "editor/EditorWindow.h"
#include "engine/EventSubscription.h"

namespace VLMEngine
{

class GameObject;

// The transparent full-screen overlay that outlines the collider of the object last announced by
// "Editor: Selected GameObject Changed", so the object picked in the Inspector or the Archetypes tab can
// be seen in the game.
class EWSelectedObject : public EditorWindow
{
public:
    EWSelectedObject();

    void Init() override;
    void Draw() override;

    // "Editor: Selected GameObject Changed" (a pointer to a GameObject pointer): the object to outline;
    // null clears the outline.
    void OnSelectedGameObjectChanged(const EventData& eventData);
    // "GameObject removed": a removed target is forgotten before it is deleted.
    void OnGameObjectRemoved(const EventData& eventData);

    // The object outlined; null for none.
    inline static GameObject* target = nullptr;

    ImVec2 size; // the framebuffer size at Init; later resizes do not change it
    ImGuiWindowFlags windowFlags = 0;

private:
    EventSubscription selectionChanged;
    EventSubscription objectRemoved;
};

} // namespace VLMEngine
