#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace VLMEngine
{

class Font;

// A text's lines, cut once and kept until the text, its scale, its line length, the font or the
// window's shape changes, so that a frame's cost does not grow with the text: drawing finds the lines
// that can show and, in a long line, the stretch that can show, and draws only those glyphs. What it
// draws is what Font::DrawText draws for the same text.
class TextLayout
{
public:
    // Cuts the lines again when anything they depend on changed since the last call.
    void Update(const Font& font, const std::string& text, float scale, float maximumLineLength);

    // Draws the lines of the last Update around `position` (world units unless `gui`), aligned as
    // Font::DrawText aligns them, in the colour.
    void Draw(const Font& font, glm::vec2 position, int horizontal, int vertical, float red, float green,
              float blue, float alpha, bool gui) const;

    size_t LineCount() const { return lines.size(); }
    // How many times the lines were cut: once per change, never per frame.
    uint64_t TimesLaidOut() const { return timesLaidOut; }

private:
    // Within a line, every this many characters the pen position is kept, so that drawing can start
    // near the part of a very long line that shows.
    static constexpr size_t penStride = 256;

    struct Line
    {
        size_t start;    // first character in `text`
        size_t count;    // characters
        float width;     // GUI units
        size_t firstPen; // index in `pens` of the line's kept pen positions; unused for short lines
    };

    void DrawLine(const Font& font, const Line& line, glm::vec2 baseline, float red, float green, float blue,
                  float alpha, float minimumX, float maximumX) const;

    // What the lines were cut from.
    std::string text;
    float scale = 0.0f;
    float maximumLineLength = 0.0f;
    float aspect = 0.0f;
    const Font* font = nullptr;
    uint64_t fontLoads = 0;
    bool laidOut = false;

    std::vector<Line> lines;
    // Pen advances in whole font pixels from a long line's start to each of its kept positions.
    std::vector<uint64_t> pens;
    uint64_t timesLaidOut = 0;
};

} // namespace VLMEngine
