#pragma once

#include <string>

#include "engine/EventSubscription.h"
#include "objects/Component.h"

namespace VLMEngine
{

// A click on its object's GuiButton requests a scene.
class SceneSwapButton : public Component
{
public:
    SceneSwapButton();
    SceneSwapButton(const SceneSwapButton& other);
    SceneSwapButton* Clone() const override;

    // "Scene On Trigger".
    const MemberList& GetMembers() override;

    // "Input: Key Pressed": a plain left click over the button, while the owner is active.
    void OnKeyPressed(const EventData& eventData);

    const std::string& GetSceneOnTrigger() const { return sceneOnTrigger; }
    void SetSceneOnTrigger(const std::string& value) { sceneOnTrigger = value; }

    // The scene requested on a click.
    std::string sceneOnTrigger;

private:
    EventSubscription keyPressed;
};

} // namespace VLMEngine
