/*
 * Requests a scene when its owner's button is clicked. The key event is filtered by payload, owner
 * state and mouse button before the cursor is tested against the GuiButton on the same object.
 */
#include "gameplay/SceneSwapButton.h"

#include "data/NeoMember.h"
#include "engine/Input.h"
#include "engine/InputKey.h"
#include "gameplay/GuiButton.h"
#include "objects/GameObject.h"
#include "objects/SceneManager.h"

namespace VLMEngine
{

SceneSwapButton::SceneSwapButton()
    : Component(ComponentTypeName<SceneSwapButton>()),
      keyPressed("Input: Key Pressed", this, &SceneSwapButton::OnKeyPressed)
{
}

// The subscription takes the original's event name but targets this copy, so the handler checks
// the copy's own owner and scene.
SceneSwapButton::SceneSwapButton(const SceneSwapButton& other)
    : Component(other), sceneOnTrigger(other.sceneOnTrigger),
      keyPressed(other.keyPressed.GetName(), this, &SceneSwapButton::OnKeyPressed)
{
}

SceneSwapButton* SceneSwapButton::Clone() const
{
    return new SceneSwapButton(*this);
}

void SceneSwapButton::OnKeyPressed(const EventData& eventData)
{
    const InputKey* keyPayload = eventData.Get<InputKey>();
    if (keyPayload == nullptr)
        return;
    const InputKey& key = *keyPayload;
    // The null test must stay first, since the state is read through owner.
    if (owner == nullptr || owner->state != ObjectState::Active || !GuiButton::IsPlainLeftButton(key))
        return;
    const GuiButton* button = owner->GetComponent<GuiButton>();
    // Without a GuiButton on the owner, a click does nothing.
    if (button != nullptr && button->IsMouseOver(Input::GetMouseWorldPosition()))
        SceneManager::SetScene(sceneOnTrigger, "the scene-swap button \"" + owner->name + "\"");
}

const MemberList& SceneSwapButton::GetMembers()
{
    static const MemberList list = []
    {
        // Static because the list keeps its address after the lambda returns.
        static NeoMember scene("Scene On Trigger", &SceneSwapButton::GetSceneOnTrigger,
                               &SceneSwapButton::SetSceneOnTrigger);
        return MemberList{&scene};
    }();
    return list;
}

} // namespace VLMEngine
