#pragma once

#include <cstdint>

namespace VLMEngine
{

// The payload of "Gui Slider Moved": which knob moved and its new Transform offset.
struct GuiSliderMovedData
{
    int32_t objectId = 0; // the knob object's id
    float x = 0.0f;
    float y = 0.0f;
};

} // namespace VLMEngine
