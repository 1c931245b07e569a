/*
 * Cuts a text into lines once and afterwards draws just the part that the window can show. Update
 * compares its inputs with those of the last cut and rebuilds the lines and pen positions only on
 * a difference. Draw aligns the block, works out which lines can be seen and passes them to
 * DrawLine, which skips the hidden start of a long line. Update must come first, with the same
 * font, since widths and pens were measured with it.
 */
#include "render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include "engine/Graphics.h"
#include "render/CoordinateSpaces.h"
#include "render/Font.h"

namespace VLMEngine
{

namespace
{

// Baselines are this many pixel sizes apart, as Font::LayOut sets them.
constexpr float lineSpacing = 1.3f;

struct Rectangle
{
    float left, bottom, right, top;
};

// The part of GUI space the window shows.
Rectangle VisibleGui()
{
    // The window's corners lie at -1 and 1 in device coordinates, so the inverse takes them back
    // to GUI space; min and max keep the sides ordered even if an axis is flipped.
    const glm::mat4 toGui = glm::inverse(GuiToNdcMatrix);
    const glm::vec4 a = toGui * glm::vec4(-1.0f, -1.0f, 0.0f, 1.0f);
    const glm::vec4 b = toGui * glm::vec4(1.0f, 1.0f, 0.0f, 1.0f);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace

void TextLayout::Update(const Font& newFont, const std::string& newText, float newScale, float newLength)
{
    // The load count catches a font reloaded at the same address, and the whole text is compared
    // last, only when everything cheaper agrees.
    if (laidOut && font == &newFont && fontLoads == newFont.loads && scale == newScale &&
        maximumLineLength == newLength && aspect == Graphics::aspect && text == newText)
        return;

    text = newText;
    scale = newScale;
    maximumLineLength = newLength;
    aspect = Graphics::aspect;
    font = &newFont;
    fontLoads = newFont.loads;
    laidOut = true;
    ++timesLaidOut;

    lines.clear();
    pens.clear();
    const float xScale = Font::PixelScale(scale).x;
    // The text ends at its first NUL, as Font::LayOut's walk does.
    const char* const begin = text.c_str();
    const char* cursor = begin;
    while (*cursor != '\0')
    {
        float width = 0.0f;
        const size_t count = newFont.NextLineLength(cursor, maximumLineLength, xScale, width);
        // The cursor has already moved past the line, so the start is counted back from it: a
        // cursor at 30 after a line of 10 gives 20.
        Line line{static_cast<size_t>(cursor - begin) - count, count, width, pens.size()};
        if (count > penStride)
        {
            uint64_t pen = 0;
            for (size_t i = 0; i < count; ++i)
            {
                // A line of 600 characters keeps three pens, those before characters 0, 256 and
                // 512.
                if (i % penStride == 0)
                    pens.push_back(pen);
                pen += newFont.AdvancePixels(static_cast<unsigned char>(text[line.start + i]));
            }
        }
        lines.push_back(line);
    }
}

void TextLayout::Draw(const Font& drawFont, glm::vec2 position, int horizontal, int vertical, float red,
                      float green, float blue, float alpha, bool gui) const
{
    if (lines.empty())
        return;
    const glm::vec2 pixel = Font::PixelScale(scale);
    glm::vec2 p = position;
    if (!gui)
    {
        const glm::vec4 guiPosition = WorldToGuiMatrix * glm::vec4(position, 0.0f, 1.0f);
        p = {guiPosition.x, guiPosition.y};
    }

    const float lineHeight = static_cast<float>(drawFont.pixelSize) * pixel.y * lineSpacing;
    const float blockHeight = static_cast<float>(lines.size()) * lineHeight;
    // With three lines of height 10 and a position of 0, -1 raises p.y to 30, so the baselines
    // fall at 20, 10 and 0; 0 raises it to 15, and 1 leaves the block hanging below the position.
    if (vertical == -1)
        p.y += blockHeight;
    else if (vertical == 0)
        p.y += blockHeight / 2.0f;

    // How far any glyph reaches above and below its baseline, in font pixels.
    float above = 0.0f;
    float below = 0.0f;
    for (int code = 0; code < Font::glyphCount; ++code)
    {
        const Glyph& glyph = drawFont.GetGlyph(static_cast<unsigned char>(code));
        above = std::max(above, static_cast<float>(std::max(glyph.top, 0)));
        below = std::max(below, static_cast<float>(static_cast<int>(glyph.rows) - glyph.top));
    }

    const Rectangle visible = VisibleGui();
    // Baseline i lies at p.y - (i + 1) x lineHeight: only the lines whose glyphs can reach the window.
    size_t first = 0;
    size_t last = lines.size() - 1;
    // Without a positive, finite height and a finite position no line numbers can be computed, so
    // every line is then tried.
    if (lineHeight > 0.0f && std::isfinite(lineHeight) && std::isfinite(p.y))
    {
        const double h = lineHeight;
        const double lowest = (static_cast<double>(p.y) - below * pixel.y - visible.top) / h - 2.0;
        const double highest = (static_cast<double>(p.y) + above * pixel.y - visible.bottom) / h + 1.0;
        // The block lies wholly below or above the window; returning here also keeps a negative
        // highest from being cast to an unsigned index.
        if (highest < 0.0 || lowest > static_cast<double>(lines.size()))
            return;
        first = static_cast<size_t>(std::max(lowest, 0.0));
        last = static_cast<size_t>(std::min(highest, static_cast<double>(lines.size() - 1)));
    }

    for (size_t i = first; i <= last && i < lines.size(); ++i)
    {
        const Line& line = lines[i];
        const float y = p.y - static_cast<float>(i + 1) * lineHeight;
        float x = p.x;
        if (horizontal == 0)
            x -= line.width / 2.0f;
        else if (horizontal == 1)
            x -= line.width;
        DrawLine(drawFont, line, {x, y}, red, green, blue, alpha, visible.left, visible.right);
    }
}

void TextLayout::DrawLine(const Font& drawFont, const Line& line, glm::vec2 baseline, float red, float green,
                          float blue, float alpha, float minimumX, float maximumX) const
{
    if (line.count == 0)
        return;
    const glm::vec2 pixel = Font::PixelScale(scale);
    size_t from = 0;
    glm::vec2 pen = baseline;
    if (line.count > penStride && pixel.x > 0.0f)
    {
        // Start at the last kept pen position well left of the window: the glyphs before it, even the
        // widest, end before the window begins.
        const size_t kept = (line.count + penStride - 1) / penStride;
        int widest = 0;
        for (int code = 0; code < Font::glyphCount; ++code)
        {
            const Glyph& glyph = drawFont.GetGlyph(static_cast<unsigned char>(code));
            widest = std::max(widest, glyph.left + static_cast<int>(glyph.width));
        }
        const float reach = static_cast<float>(widest) * pixel.x;
        size_t low = 0;
        size_t high = kept;
        // Finds the last kept pen whose widest glyph would still end left of the window, relying
        // on the pens ascending. For 600 characters it tests pen 1 and, if that is hidden, pen 2;
        // if pen 2 is not hidden, drawing starts at character 256. When no tested pen is hidden,
        // low stays 0 and the whole line is passed on.
        while (high - low > 1)
        {
            const size_t mid = (low + high) / 2;
            if (baseline.x + static_cast<float>(pens[line.firstPen + mid]) * pixel.x + reach < minimumX)
                low = mid;
            else
                high = mid;
        }
        from = low * penStride;
        pen.x = baseline.x + static_cast<float>(pens[line.firstPen + low]) * pixel.x;
    }
    drawFont.DrawGlyphs(text.data() + line.start + from, line.count - from, pen, red, green, blue, alpha,
                        pixel.x, pixel.y, minimumX, maximumX);
}

} // namespace VLMEngine
