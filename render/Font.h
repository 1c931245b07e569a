#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "render/Glyph.h"

namespace VLMEngine
{

// A TrueType font rasterised at one pixel size into one small texture per character, for the
// character codes 0 to 127. Bytes of 128 and above (parts of UTF-8 sequences) have no glyph: they
// take no room and are never drawn, but they still count as characters of their line.
//
// A font owns its glyph textures: it can be moved but not copied, and it deletes them when it dies,
// which must happen while the OpenGL context still exists (FontManager::Shutdown sees to that).
class Font
{
public:
    static constexpr int glyphCount = 128;

    // One line of a laid-out text: its characters, where its baseline starts (GUI units) and its
    // width (GUI units).
    struct PlacedLine
    {
        std::string text;
        glm::vec2 position;
        float width;
    };

    // A font with every glyph empty: usable, but it draws nothing until Load succeeds.
    Font();
    ~Font();
    Font(Font&& other) noexcept;
    Font& operator=(Font&& other) noexcept;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Fills the font from "..\Resources\Assets\Fonts\" + fileName at 48 pixels. Characters FreeType
    // cannot load stay empty, said in one line on standard error with the file and the cause; a file
    // that cannot be opened leaves every glyph empty and is said likewise. Needs the OpenGL context.
    void Load(const std::string& fileName);

    // Lays `text` out in lines around `position` and draws it in the colour. `scale` 1 draws glyphs
    // at their rasterised size in a window 1200 pixels high; `horizontal` -1, 0, 1 anchors the lines'
    // left ends, centres or right ends, `vertical` -1, 0, 1 puts the last baseline, the middle of the
    // block or the first line's top at the anchor. A `maximumLineLength` other than 0 (GUI units)
    // wraps lines. World positions (`gui` false) are taken through the world-to-GUI matrix first.
    void DrawText(float scale, const std::string& text, glm::vec2 position, int horizontal, int vertical,
                  float maximumLineLength, float red, float green, float blue, float alpha, bool gui) const;

    // What DrawText draws, without drawing: each line with its baseline start, in order.
    std::vector<PlacedLine> LayOut(float scale, const std::string& text, glm::vec2 position, int horizontal,
                                   int vertical, float maximumLineLength, bool gui) const;

    // Cuts the next line from the NUL-terminated text at `cursor` and moves the cursor past it (but
    // not past the newline that ends it; the next call steps over that). A `maximumLength` of 0 never
    // wraps; otherwise a line that grows longer than it ends before the word that overflowed, that
    // word starting the next line with the space before it, or, when the line has no space, before
    // the character that overflowed. A line keeps at least one character. Returns the line and its
    // width, each advance scaled by `xScale`.
    std::pair<std::string, float> NextLine(const char*& cursor, float maximumLength, float xScale) const;
    // The same cut without copying the line: its length in characters, which end at the cursor, and
    // its width in `width`.
    size_t NextLineLength(const char*& cursor, float maximumLength, float xScale, float& width) const;

    // Draws one line's glyph quads with their baseline starting at `position` (GUI units).
    void DrawLine(const std::string& line, glm::vec2 position, float red, float green, float blue,
                  float alpha, float xScale, float yScale) const;
    // Draws `count` characters from `characters` as DrawLine does, leaving out the glyphs that lie
    // wholly left of `minimumX` or right of `maximumX` (GUI units) and stopping at the first character
    // that can only lie beyond `maximumX`.
    void DrawGlyphs(const char* characters, size_t count, glm::vec2 position, float red, float green,
                    float blue, float alpha, float xScale, float yScale, float minimumX,
                    float maximumX) const;

    // The record for a byte of text: an empty one for codes of 128 and above.
    const Glyph& GetGlyph(unsigned char code) const;
    // The pen advance of a byte in whole pixels (0 for codes of 128 and above).
    uint32_t AdvancePixels(unsigned char code) const { return GetGlyph(code).advance >> 6; }

    // Scale from pixels to GUI units for a text scale: x follows the window's aspect so glyphs keep
    // their shape, y makes scale 1 the rasterised size in a window 1200 pixels high.
    static glm::vec2 PixelScale(float scale);

    std::unique_ptr<Glyph[]> glyphs; // glyphCount records; null only in a moved-from font
    int pixelSize = 48;
    uint64_t loads = 0; // how many times Load filled the glyphs: layouts made before are out of date

    // Glyph quads drawn since the program started, for the tests and benchmarks of text cost.
    inline static uint64_t glyphsDrawn = 0;

private:
    // Deletes the glyph textures and empties every record.
    void Release();
};

} // namespace VLMEngine
