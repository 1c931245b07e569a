/*
 * Gives a menu rectangle its hover and press feedback and answers whether a world point lies over
 * it. An update reads the mouse button through the replaceable reader, tests the cursor in the
 * object's local space, then writes one tint to the sprite. The hovered and pressed flags carry
 * state between updates, so the two sounds play on a change and not once per frame. Init needs the
 * owner set, since it reads the Transform there.
 */
#include "gameplay/GuiButton.h"

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include "data/NeoMember.h"
#include "engine/EngineState.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Sound.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "render/CoordinateSpaces.h"
#include "render/Sprite.h"

namespace VLMEngine
{

namespace
{
// Half extents in the quad's local space, where the object's scale is already divided out: a local
// x of 0.39 is over the button, 0.4 is not.
constexpr float kHalfWidth = 0.4f;
constexpr float kHalfHeight = 0.45f;
} // namespace

GuiButton::GuiButton() : Component(ComponentTypeName<GuiButton>()) {}

GuiButton* GuiButton::Clone() const
{
    return new GuiButton(*this);
}

void GuiButton::Init()
{
    if (Transform* transform = owner->GetComponent<Transform>())
        size = transform->GetScale();
}

glm::vec2 GuiButton::GetSize() const
{
    const Transform* transform = owner != nullptr ? owner->GetComponent<Transform>() : nullptr;
    if (transform == nullptr || !transform->IsGuiObject())
        return size;
    const glm::vec4 mapped = WorldToGuiMatrix * glm::vec4(size, 0.0f, 0.0f);
    return {mapped.x, mapped.y};
}

bool GuiButton::IsMouseOver(glm::vec2 worldPoint) const
{
    Transform* transform = owner != nullptr ? owner->GetComponent<Transform>() : nullptr;
    if (transform == nullptr)
        return false;
    glm::vec4 point(worldPoint, 0.0f, 1.0f);
    if (transform->IsGuiObject())
        point = WorldToGuiMatrix * point;
    // The inverse below needs an up-to-date matrix; a stale one would test the point against the
    // old rectangle.
    if (transform->dirty)
        transform->RecalculateMatrix();
    // A quad scaled to nothing has no inside: its inverse holds no finite numbers, and every
    // comparison below is then false.
    const glm::vec4 local = glm::inverse(transform->matrix) * glm::vec4(point.x, point.y, 0.0f, 1.0f);
    return -kHalfWidth < local.x && local.x < kHalfWidth && -kHalfHeight < local.y && local.y < kHalfHeight;
}

bool GuiButton::ReadLeftButton()
{
    if (Graphics::window == nullptr)
        return false;
    InputKey left;
    left.key = 0;
    left.device = InputKey::Mouse;
    return Input::IsKeyDown(left);
}

void GuiButton::Update(float dt)
{
    (void)dt;
    if (!changeColor)
        return;
    glm::vec4 tint(0.3f, 0.3f, 0.3f, 0.0f);
    // A release is noticed wherever the cursor is. A press dragged off and back while held keeps
    // its flag, so the press sound stays silent on return, though the select sound plays again.
    const bool held = leftButtonReader();
    if (!held)
        pressed = false;
    // Under an editor window or popup the cursor is the editor's: the button lying beneath neither
    // lights up nor sounds.
    if (!EngineState::editorHoldsMouse && IsMouseOver(Input::GetMouseWorldPosition()))
    {
        if (held)
        {
            tint.a = 0.75f;
            if (!pressed)
            {
                pressed = true;
                Sound::Play("SFX/SFX_Game_Resume", "GuiButton", true);
            }
        }
        else
        {
            pressed = false;
            tint.a = 0.5f;
        }
        if (!hovered)
        {
            hovered = true;
            Sound::Play("SFX/SFX_Button_Select", "GuiButton", true);
        }
    }
    else
        hovered = false;
    if (Sprite* sprite = owner->GetComponent<Sprite>())
        sprite->color = tint;
}

const MemberList& GuiButton::GetMembers()
{
    static const MemberList list = []
    {
        // The list holds the addresses of these objects, so they are static to outlive the lambda.
        static NeoMember size("Size", &GuiButton::GetStoredSize, &GuiButton::SetSize,
                              EditSettings{3.0f, 0.0f, EditFlags::Drag});
        static NeoMember changeColor("Change Color", &GuiButton::GetChangeColor, &GuiButton::SetChangeColor);
        return MemberList{&size, &changeColor};
    }();
    return list;
}

} // namespace VLMEngine
