#pragma once

#include <cstdint>

#include <GL/glew.h>

namespace VLMEngine
{

// One rasterised character of a font: its texture and the metrics that place it. A character that
// failed to load is all zeros, so it draws nothing and takes no room.
struct Glyph
{
    GLuint texture = 0;   // owned by the font; 0 when the character failed to load
    uint32_t width = 0;   // bitmap width in pixels
    uint32_t rows = 0;    // bitmap height in pixels
    int32_t left = 0;     // from the pen to the bitmap's left edge, in pixels
    int32_t top = 0;      // from the baseline up to the bitmap's top row, in pixels
    uint32_t advance = 0; // pen advance in 1/64 pixel
};

} // namespace VLMEngine
