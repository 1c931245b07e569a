#pragma once

#include <glm/vec2.hpp>

#include "engine/InputKey.h"
#include "objects/Component.h"

namespace VLMEngine
{

// A rectangle of a menu that lights up under the cursor and darkens while it is held, with a sound
// for each, and that tells the other buttons of its object whether a point is over it. It works the
// same on world objects and GUI objects: points are taken in world space and carried into GUI space
// for GUI objects.
class GuiButton : public Component
{
public:
    GuiButton();
    GuiButton* Clone() const override;

    // "Size" becomes the Transform's scale, when the object has one.
    void Init() override;
    // The hover and press feedback (only with "Change Color").
    void Update(float dt) override;
    // "Size", "Change Color".
    const MemberList& GetMembers() override;

    virtual void SetSize(glm::vec2 value) { size = value; }
    // For a GUI object the size is carried into GUI space as a direction.
    virtual glm::vec2 GetSize() const;
    // Whether the world point lies over the button: inside the middle 80 % of the width and 90 % of the
    // height of the object's quad, edges excluded. False for an object without a Transform.
    virtual bool IsMouseOver(glm::vec2 worldPoint) const;

    // A press or release of the left mouse button with no modifier held: the only change the buttons
    // and sliders answer.
    static bool IsPlainLeftButton(const InputKey& key)
    {
        return key.key == 0 && key.device == InputKey::Mouse && key.mods == 0;
    }

    // Whether the left mouse button is held now. The game reads the window; a test puts in its own and
    // must put this one back.
    static bool ReadLeftButton();
    inline static bool (*leftButtonReader)() = &GuiButton::ReadLeftButton;

    // -- Member access ----------------------------------------------------------------------------

    glm::vec2 GetStoredSize() const { return size; }
    bool GetChangeColor() const { return changeColor; }
    void SetChangeColor(bool value) { changeColor = value; }

    // -- Data -------------------------------------------------------------------------------------

    glm::vec2 size{0.0f, 0.0f};
    bool changeColor = true;
    bool hovered = false;
    bool pressed = false;

private:
    GuiButton(const GuiButton& other) = default;
};

} // namespace VLMEngine
