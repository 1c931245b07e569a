#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "data/DropDown.h"
#include "objects/Component.h"
#include "render/TextLayout.h"

namespace VLMEngine
{

// A string drawn in the game font at its object's position: menu labels, counters, the credits.
// The text is laid out in GUI space, so its size follows the window, not the camera; a world
// object's position is carried to GUI space first. It is drawn with its object, and so only when the
// object has a Sprite (objects without one are never drawn).
class Text : public Component
{
public:
    explicit Text(std::string_view typeName = ComponentTypeName<Text>());
    Text(const Text& other) = default;
    ~Text() override;

    // A copy of every field, unattached.
    Text* Clone() const override;

    // Draws the shadow (when set) one unit of the text's own space right of and below the text, then
    // the text, both anchored at the owner's position plus `offset`. Nothing without an owner, its
    // Transform or the game font.
    void Draw() override;

    // "Text", "Offset", "Scale", "Horizontal Draw Position", "Vertical Draw Position", "Color",
    // "Shadow Color", "Maximum Line Length", "Shadow".
    const MemberList& GetMembers() override;

    // The options of the draw-position members; option index = draw position + 1.
    inline static DropDown horizontalDrawPositions{"From left", "From center", "From right"};
    inline static DropDown verticalDrawPositions{"From bottom", "From center", "From top"};

    // -- Data -------------------------------------------------------------------------------------

    std::string content = "Sample text"; // written directly by gameplay
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec2 offset{0.0f, 0.0f};
    float scale = 1.0f;
    float maximumLineLength = 0.0f;    // GUI units; 0 never wraps
    int8_t horizontalDrawPosition = 0; // -1 from left, 0 from centre, 1 from right
    int8_t verticalDrawPosition = 0;   // -1 from bottom, 0 from centre, 1 from top
    bool shadow = false;

    // The lines of `content`, cut again only when it or its look changes (gameplay writes `content`
    // directly, so each Draw compares).
    const TextLayout& Layout() const { return layout; }

private:
    TextLayout layout;
};

} // namespace VLMEngine
