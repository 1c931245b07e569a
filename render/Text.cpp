/*
 * Draws a string at its owner's position and offers its fields for editing by name. Each Draw
 * takes the anchor from the owner's Transform and hands the content and look to the kept
 * TextLayout, which decides whether the lines must be cut again and then draws them. The free
 * functions are getter and setter pairs that GetMembers ties to member names. They write the plain
 * fields without notifying the layout, because the next Draw compares them anyway.
 */
#include "render/Text.h"

#include <glm/mat4x4.hpp>

#include "data/EditSettings.h"
#include "data/NeoMember.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "render/FontManager.h"

namespace VLMEngine
{

Text::Text(std::string_view typeName) : Component(typeName) {}

Text::~Text() = default;

Text* Text::Clone() const
{
    // The copy takes the cut lines along with the other fields, so its first Draw need not cut
    // them again while nothing they depend on has changed.
    return new Text(*this);
}

// -- Drawing --------------------------------------------------------------------------------------

void Text::Draw()
{
    if (owner == nullptr)
        return;
    Transform* transform = owner->FirstTransform();
    if (transform == nullptr)
        return;
    const auto font = FontManager::fonts.find("Velmora");
    if (font == FontManager::fonts.end())
        return;

    if (transform->dirty)
        transform->RecalculateMatrix();
    // Transforming the point (0, 0, 0) leaves just the matrix's translation; the offset is added
    // afterwards, so the object's own rotation and scale do not act on it.
    const glm::vec4 origin = transform->matrix * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec2 anchor = glm::vec2(origin) + offset;
    const bool gui = transform->IsGuiObject();

    // Cut once per change, not every frame: a long text costs only what shows.
    layout.Update(font->second, content, scale, maximumLineLength);
    // One unit of the text's own space: a world unit for world text, a whole window for GUI text.
    if (shadow)
        layout.Draw(font->second, anchor + glm::vec2(1.0f, -1.0f), horizontalDrawPosition,
                    verticalDrawPosition, shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a, gui);
    // Comes second so that the text lies over its shadow.
    layout.Draw(font->second, anchor, horizontalDrawPosition, verticalDrawPosition, color.r, color.g, color.b,
                color.a, gui);
}

// -- Members --------------------------------------------------------------------------------------

namespace
{

// A draw position shown as its option: the shared option list with the position's option chosen.
DropDown HorizontalChoice(const Text& text)
{
    // The list is shared by every Text, so the option is chosen anew before each copy: position -1
    // selects option 0, "From left", and 1 selects option 2, "From right".
    Text::horizontalDrawPositions.selected = text.horizontalDrawPosition + 1;
    return Text::horizontalDrawPositions;
}
void SetHorizontalChoice(Text& text, const DropDown& choice)
{
    // Undoes the + 1 of HorizontalChoice: option 0 gives -1 and option 2 gives 1, the values that
    // TextLayout::Draw compares with.
    text.horizontalDrawPosition = static_cast<int8_t>(choice.selected - 1);
}
DropDown VerticalChoice(const Text& text)
{
    Text::verticalDrawPositions.selected = text.verticalDrawPosition + 1;
    return Text::verticalDrawPositions;
}
void SetVerticalChoice(Text& text, const DropDown& choice)
{
    text.verticalDrawPosition = static_cast<int8_t>(choice.selected - 1);
}

const std::string& GetContent(const Text& text)
{
    return text.content;
}
void SetContent(Text& text, const std::string& value)
{
    text.content = value;
}
glm::vec2 GetOffset(const Text& text)
{
    return text.offset;
}
void SetOffset(Text& text, const glm::vec2& value)
{
    text.offset = value;
}
float GetScale(const Text& text)
{
    return text.scale;
}
void SetScale(Text& text, const float& value)
{
    text.scale = value;
}
glm::vec4 GetColor(const Text& text)
{
    return text.color;
}
void SetColor(Text& text, const glm::vec4& value)
{
    text.color = value;
}
glm::vec4 GetShadowColor(const Text& text)
{
    return text.shadowColor;
}
void SetShadowColor(Text& text, const glm::vec4& value)
{
    text.shadowColor = value;
}
float GetMaximumLineLength(const Text& text)
{
    return text.maximumLineLength;
}
void SetMaximumLineLength(Text& text, const float& value)
{
    text.maximumLineLength = value;
}
bool GetShadow(const Text& text)
{
    return text.shadow;
}
void SetShadow(Text& text, const bool& value)
{
    text.shadow = value;
}

} // namespace

const MemberList& Text::GetMembers()
{
    // Built on the first call and shared by all Text objects. The members are static too, so the
    // pointers in the list stay valid; the getters and setters are handed the Text they act on.
    static const MemberList list = []
    {
        const EditSettings colorSettings{0.0f, 0.0f, EditFlags::Color};
        static NeoMember content("Text", &GetContent, &SetContent);
        static NeoMember offset("Offset", &GetOffset, &SetOffset);
        static NeoMember scale("Scale", &GetScale, &SetScale);
        static NeoMember horizontal("Horizontal Draw Position", &HorizontalChoice, &SetHorizontalChoice);
        static NeoMember vertical("Vertical Draw Position", &VerticalChoice, &SetVerticalChoice);
        static NeoMember color("Color", &GetColor, &SetColor, colorSettings);
        static NeoMember shadowColor("Shadow Color", &GetShadowColor, &SetShadowColor, colorSettings);
        static NeoMember maximumLineLength("Maximum Line Length", &GetMaximumLineLength,
                                           &SetMaximumLineLength);
        static NeoMember shadow("Shadow", &GetShadow, &SetShadow);
        return MemberList{&content,           &offset, &scale, &horizontal, &vertical, &color, &shadowColor,
                          &maximumLineLength, &shadow};
    }();
    return list;
}

} // namespace VLMEngine
