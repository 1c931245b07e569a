#pragma once

#include <cstdint>

namespace VLMEngine
{

// How the editor shows a number or vector field: bits of EditSettings::flags. With several set, Slider
// wins over Drag and Drag over Color; with none the value gets an input box. Degrees (for angles kept
// in radians) combines with any of them.
namespace EditFlags
{
enum : int32_t
{
    Drag = 1,
    Slider = 2,
    Color = 4,
    Degrees = 8,
};
} // namespace EditFlags

// step: the input box's button step, the drag speed, or a slider's upper limit; minimum: a slider's
// lower limit.
struct EditSettings
{
    float step = 0.0f;
    float minimum = 0.0f;
    int32_t flags = 0;
};

// An input box with step 0: what every member gets that names no settings.
inline constexpr EditSettings DefaultEditSettings{0.0f, 0.0f, 0};

} // namespace VLMEngine
