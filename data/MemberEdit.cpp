// The member editing widgets: one Dear ImGui widget per value, chosen for numbers and vectors by the
// member's EditFlags. Each edits a copy of the field; the caller writes it back only when the widget
// reports a change, so a value shown in another unit (degrees) is never written back untouched.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <imgui.h>

#include "data/EditValue.h"
#include "engine/EngineState.h"

namespace VLMEngine
{

namespace
{

// ---------------------------------------------------------------------------------------------------------
// Numbers and vectors
// ---------------------------------------------------------------------------------------------------------

// Radians to degrees and back, as single floats (180 / pi and its inverse, rounded to float).
constexpr float ToDegrees = 57.295776f;
constexpr float ToRadians = 0.017453292f;
static_assert(std::bit_cast<uint32_t>(ToDegrees) == 0x42652EE0u);
static_assert(std::bit_cast<uint32_t>(ToRadians) == 0x3C8EFA35u);

// Dear ImGui's data type of each component type.
template <typename T>
constexpr ImGuiDataType DataTypeOf();
template <>
constexpr ImGuiDataType DataTypeOf<float>()
{
    return ImGuiDataType_Float;
}
template <>
constexpr ImGuiDataType DataTypeOf<int>()
{
    return ImGuiDataType_S32;
}
template <>
constexpr ImGuiDataType DataTypeOf<unsigned int>()
{
    return ImGuiDataType_U32;
}

// A limit or step taken from the float settings, in the component type: integers drop the fraction.
// Values beyond the integer type's range (a negative minimum for an unsigned value, say) are held at its
// ends instead of being converted out of range.
template <typename T>
T SettingAs(float setting)
{
    if constexpr (std::is_same_v<T, float>)
        return setting;
    else
    {
        const double truncated = std::trunc(static_cast<double>(setting));
        if (!(truncated == truncated))
            return T{0};
        const double low = static_cast<double>(std::numeric_limits<T>::lowest());
        const double high = static_cast<double>(std::numeric_limits<T>::max());
        return static_cast<T>(std::clamp(truncated, low, high));
    }
}

// Only three or four floats have a colour editor: RGB, or RGB and alpha.
template <typename T>
constexpr bool HasColourEditor(int count)
{
    return std::is_same_v<T, float> && (count == 3 || count == 4);
}

// Widgets draw into the editor's Dear ImGui frame. Outside it (no context at all: a run or a test without
// the editor) there is nothing to draw into, so no widget is shown and nothing changes.
bool HasFrameToDrawInto()
{
    return ImGui::GetCurrentContext() != nullptr;
}

// Draws the widget the flags choose over `count` components of type T. Slider wins over Drag, Drag over
// Color; with none of them the value gets an input box.
template <typename T>
bool EditComponents(const std::string& label, T* components, int count, const EditSettings& settings)
{
    const bool slider = (settings.flags & EditFlags::Slider) != 0;
    const bool drag = !slider && (settings.flags & EditFlags::Drag) != 0;
    const bool colour = !slider && !drag && (settings.flags & EditFlags::Color) != 0;
    if (colour && !HasColourEditor<T>(count))
        throw std::runtime_error("Uh oh");
    if (!HasFrameToDrawInto())
        return false;

    constexpr bool angles = std::is_same_v<T, float>; // Degrees means nothing for integers
    const bool degrees = angles && (settings.flags & EditFlags::Degrees) != 0;
    if (degrees)
        for (int i = 0; i < count; ++i)
            components[i] *= ToDegrees;

    bool changed = false;
    constexpr ImGuiDataType type = DataTypeOf<T>();
    if (slider)
    {
        const T low = SettingAs<T>(settings.minimum);
        const T high = SettingAs<T>(settings.step);
        changed = ImGui::SliderScalarN(label.c_str(), type, components, count, &low, &high, nullptr, 0);
    }
    else if (drag)
        changed = ImGui::DragScalarN(label.c_str(), type, components, count, settings.step, nullptr, nullptr,
                                     nullptr, 0);
    else if (colour)
    {
        if constexpr (std::is_same_v<T, float>)
            changed =
                ImGui::ColorEdit4(label.c_str(), components, count == 3 ? ImGuiColorEditFlags_NoAlpha : 0);
    }
    else
    {
        // With step 0 the buttons are still shown; they add and subtract 0.
        const T step = SettingAs<T>(settings.step);
        changed = ImGui::InputScalarN(label.c_str(), type, components, count, &step, nullptr, nullptr, 0);
    }

    // Back to the stored unit whether or not anything changed: the caller writes the value back only on a
    // change, so an untouched angle never goes through the round trip.
    if (degrees)
        for (int i = 0; i < count; ++i)
            components[i] *= ToRadians;
    return changed;
}

// ---------------------------------------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------------------------------------

// The text field's buffer: at most 99 bytes of text and the NUL that ends them.
constexpr size_t TextBufferSize = 100;

// How many bytes of `text` fit the buffer: everything up to the first NUL, cut to 99 bytes and, where
// that would split a UTF-8 character, before that character.
size_t FittingLength(const std::string& text)
{
    size_t length = std::min(text.find('\0'), text.size());
    if (length < TextBufferSize)
        return length;
    length = TextBufferSize - 1;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

} // namespace

bool EditValue(const std::string& label, float& value, const EditSettings& settings)
{
    return EditComponents(label, &value, 1, settings);
}

bool EditValue(const std::string& label, int& value, const EditSettings& settings)
{
    return EditComponents(label, &value, 1, settings);
}

bool EditValue(const std::string& label, unsigned int& value, const EditSettings& settings)
{
    return EditComponents(label, &value, 1, settings);
}

bool EditValue(const std::string& label, glm::vec2& value, const EditSettings& settings)
{
    return EditComponents(label, &value.x, 2, settings);
}

bool EditValue(const std::string& label, glm::vec3& value, const EditSettings& settings)
{
    return EditComponents(label, &value.x, 3, settings);
}

bool EditValue(const std::string& label, glm::vec4& value, const EditSettings& settings)
{
    return EditComponents(label, &value.x, 4, settings);
}

bool EditValue(const std::string& label, bool& value)
{
    if (!HasFrameToDrawInto())
        return false;
    return ImGui::Checkbox(label.c_str(), &value);
}

bool EditValue(const std::string& label, std::string& value)
{
    if (!HasFrameToDrawInto())
        return false;

    // While a text field can receive typing, key events carry the editor's suffix.
    if (ImGui::IsWindowFocused())
        EngineState::editorOwnsInput = true;

    char buffer[TextBufferSize] = {};
    const size_t length = FittingLength(value);
    std::memcpy(buffer, value.data(), length);
    const bool changed = ImGui::InputText(label.c_str(), buffer, TextBufferSize, 0);
    value.assign(buffer, strnlen(buffer, TextBufferSize));
    return changed;
}

bool EditValue(const std::string& label, DropDown& value)
{
    if (!HasFrameToDrawInto())
        return false;
    // The items end at the first empty option; a choice outside them shows an empty preview.
    const std::string items = value.GetComboItems();
    return ImGui::Combo(label.c_str(), &value.selected, items.c_str(), -1);
}

} // namespace VLMEngine
