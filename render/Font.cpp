/*
 * Turns a font file into glyph textures and metrics, breaks text into placed lines, and draws
 * those lines as one textured quad per glyph. Load must run with a current OpenGL context and
 * fills the records that layout and drawing then read. DrawText goes through LayOut, which cuts
 * lines with NextLine and NextLineLength, and passes the results through DrawLine to DrawGlyphs.
 * Measuring and drawing both move the pen by whole pixels, so a line fills the width it was
 * measured at. The window aspect, the GUI matrices, the quad mesh and the font shader are shared
 * global state read at the time of the call.
 */
#include "render/Font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "engine/Graphics.h"
#include "platform/FilePath.h"
#include "render/CoordinateSpaces.h"
#include "render/FontFileCheck.h"
#include "render/FontManager.h"
#include "render/MeshManager.h"
#include "render/ShaderManager.h"

namespace VLMEngine
{

namespace
{

// Text layout works in a window 1200 pixels high: scale 1 shows glyphs at their rasterised size there.
constexpr float referenceHeight = 1200.0f;
// Baselines are this many pixel sizes apart.
constexpr float lineSpacing = 1.3f;

// GetGlyph returns a reference, so codes without a record need an object that outlives the call.
const Glyph emptyGlyph{};

} // namespace

// ---- Ownership ---------------------------------------------------------------------------------------

Font::Font() : glyphs(std::make_unique<Glyph[]>(glyphCount)) {}

Font::~Font()
{
    Release();
}

// Taking the pointer leaves the source with null glyphs, the state that Release, Load and GetGlyph
// test for, so the textures have one owner.
Font::Font(Font&& other) noexcept
    : glyphs(std::move(other.glyphs)), pixelSize(other.pixelSize), loads(other.loads)
{
}

Font& Font::operator=(Font&& other) noexcept
{
    // Without this test a self-move would delete the textures it is meant to keep.
    if (this != &other)
    {
        // The texture ids live only in the old array, so they must be deleted before it is
        // replaced.
        Release();
        glyphs = std::move(other.glyphs);
        pixelSize = other.pixelSize;
        loads = other.loads;
    }
    return *this;
}

void Font::Release()
{
    if (!glyphs)
        return;
    // A font whose glyphs never loaded holds no textures and may die without a context.
    for (int code = 0; code < glyphCount; ++code)
    {
        if (glyphs[code].texture != 0)
            glDeleteTextures(1, &glyphs[code].texture);
        glyphs[code] = Glyph{};
    }
}

// ---- Loading -----------------------------------------------------------------------------------------

void Font::Load(const std::string& fileName)
{
    // A moved-from font has no array; giving it a new one lets it be loaded again.
    if (!glyphs)
        glyphs = std::make_unique<Glyph[]>(glyphCount);
    // On a repeated load this also keeps a character that fails this time from showing its glyph
    // from the previous file.
    Release();
    pixelSize = 48;
    // Counted before the file is opened, because the old metrics are already gone even if opening
    // fails.
    ++loads;

    const std::string path = "..\\Resources\\Assets\\Fonts\\" + fileName;
    // Glyph bitmaps are tightly packed rows of single bytes; the setting stays for every later upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    FT_Library library = FontManager::GetLibrary();
    FT_Face face = nullptr;
    // The face is the file's first, index 0, however many fonts were loaded before this one.
    const std::filesystem::path file = ToFileSystemPath(path);
    // A missing library becomes an ordinary error code, so both failures end in the one message
    // below.
    const FT_Error opened =
        library ? FT_New_Face(library, file.c_str(), 0, &face) : FT_Err_Invalid_Library_Handle;
    if (opened != 0)
    {
        // The overload with an error code does not throw, so a bad path still gets its message.
        std::error_code ignored;
        const std::filesystem::file_status status = std::filesystem::status(file, ignored);
        const std::string why =
            !std::filesystem::exists(status)        ? "there is no such file"
            : std::filesystem::is_directory(status) ? "it is a folder, not a file"
            : !std::filesystem::is_regular_file(status)
                ? "it is not a regular file"
                : "it is not a font FreeType can read: " + FontFileCheck::FreeTypeCause(opened);
        std::cerr << "Ossivane: the font file '" << path << "' could not be opened (" << why
                  << "); its text will not show\n";
        return;
    }
    // A width of 0 tells FreeType to use the height for both directions.
    const FT_Error sized = FT_Set_Pixel_Sizes(face, 0, pixelSize);

    // A damaged file fails character after character: said once, with the file and the first cause.
    int failed = 0;
    // Starting from the sizing error makes the message name that cause, not the character errors
    // that follow from it.
    FT_Error firstError = sized;
    for (int code = 0; code < glyphCount; ++code)
    {
        if (const FT_Error error = FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER);
            error != 0)
        {
            if (failed++ == 0 && firstError == 0)
                firstError = error;
            continue;
        }
        // FreeType reuses this slot for the next character, so the bitmap and metrics must be
        // copied out within this pass.
        const FT_GlyphSlot slot = face->glyph;
        Glyph& glyph = glyphs[code];
        glGenTextures(1, &glyph.texture);
        glBindTexture(GL_TEXTURE_2D, glyph.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, static_cast<GLsizei>(slot->bitmap.width),
                     static_cast<GLsizei>(slot->bitmap.rows), 0, GL_RED, GL_UNSIGNED_BYTE,
                     slot->bitmap.buffer);
        // Clamping keeps linear filtering at a quad's edge from blending in the opposite side of
        // the glyph.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Only level 0 is uploaded; the default minifying filter expects mipmaps and would leave
        // the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glyph.width = slot->bitmap.width;
        glyph.rows = slot->bitmap.rows;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        // Kept in 64ths of a pixel, as FreeType gives it; readers shift right by 6, so 1664
        // becomes 26 pixels.
        glyph.advance = static_cast<uint32_t>(slot->advance.x);
    }
    // Only the face is closed; the library came from FontManager and stays open for other fonts.
    FT_Done_Face(face);
    if (failed > 0)
        std::cerr << "Ossivane: the font file '" << path << "' is damaged: " << failed << " of " << glyphCount
                  << " characters could not be loaded (" << FontFileCheck::FreeTypeCause(firstError)
                  << "); they will not show\n";
}

// ---- Layout ------------------------------------------------------------------------------------------

const Glyph& Font::GetGlyph(unsigned char code) const
{
    if (code >= glyphCount || !glyphs)
        return emptyGlyph;
    return glyphs[code];
}

glm::vec2 Font::PixelScale(float scale)
{
    // At scale 1 and aspect 1.5 a pixel is 1/1200 of a GUI unit high and 1/1800 wide.
    const float s = scale / referenceHeight;
    return {s / Graphics::aspect, s};
}

std::pair<std::string, float> Font::NextLine(const char*& cursor, float maximumLength, float xScale) const
{
    float width = 0.0f;
    // The cursor must move first: it then stands at the line's end, and the text is found by
    // counting back from it.
    const size_t count = NextLineLength(cursor, maximumLength, xScale, width);
    return {std::string(cursor - count, count), width};
}

size_t Font::NextLineLength(const char*& cursor, float maximumLength, float xScale, float& width) const
{
    width = 0.0f;
    // Steps over the newline that ended the previous line. "a\n\nb" therefore gives "a", an empty
    // line and "b".
    if (*cursor == '\n')
        ++cursor;
    if (*cursor == '\0' || *cursor == '\n')
        return 0;

    float lineWidth = 0.0f;
    // The word being measured starts with the space before it, so that a word that overflows takes
    // that space to the next line.
    float wordWidth = 0.0f;
    int wordLength = 0;
    bool hasSpace = false;
    int count = 0;
    while (*cursor != '\0' && *cursor != '\n')
    {
        const unsigned char c = static_cast<unsigned char>(*cursor);
        ++cursor;
        const float advance = static_cast<float>(AdvancePixels(c)) * xScale;
        lineWidth += advance;
        // The cursor already points at the next character. A space there starts a new word, so
        // wordLength counts that space before it is read, while its width is added once it is.
        if (*cursor == ' ')
        {
            wordWidth = 0.0f;
            wordLength = 1;
            hasSpace = true;
        }
        else
        {
            wordWidth += advance;
            wordLength += 1;
        }
        count += 1;

        // A single character wider than the limit is still taken; otherwise the cursor would stand
        // still and LayOut would loop for ever.
        if (maximumLength != 0.0f && lineWidth > maximumLength && count > 1)
        {
            // With advances of 10 and a limit of 35, "ab cd" overflows at "c" with width 40,
            // wordWidth 20 and wordLength 3. Going back two characters leaves "ab" at width 20,
            // and the next line starts with " cd". A space that opens a line does not set
            // hasSpace, so the cut cannot leave the line empty.
            if (hasSpace)
            {
                lineWidth -= wordWidth;
                cursor -= wordLength - 1;
                count -= wordLength - 1;
            }
            else
            {
                lineWidth -= advance;
                cursor -= 1;
                count -= 1;
            }
            break;
        }
    }
    width = lineWidth;
    return static_cast<size_t>(count);
}

std::vector<Font::PlacedLine> Font::LayOut(float scale, const std::string& text, glm::vec2 position,
                                           int horizontal, int vertical, float maximumLineLength,
                                           bool gui) const
{
    const glm::vec2 pixel = PixelScale(scale);
    glm::vec2 p = position;
    if (!gui)
    {
        // Only the anchor is converted; the text size and the wrapping length are GUI units in
        // both modes.
        const glm::vec4 guiPosition = WorldToGuiMatrix * glm::vec4(position, 0.0f, 1.0f);
        p = {guiPosition.x, guiPosition.y};
    }

    // The text ends at its first NUL, as the cursor walk does.
    std::vector<PlacedLine> lines;
    const char* cursor = text.c_str();
    while (*cursor != '\0')
    {
        auto [line, width] = NextLine(cursor, maximumLineLength, pixel.x);
        // The position is filled in later, because the block's height depends on the number of
        // lines.
        lines.push_back({std::move(line), {}, width});
    }

    // At scale 1 this is 48 / 1200 * 1.3 = 0.052. Three lines centred vertically start 0.078 above
    // the anchor, which puts their baselines at +0.026, -0.026 and -0.078.
    const float lineHeight = static_cast<float>(pixelSize) * pixel.y * lineSpacing;
    const float blockHeight = static_cast<float>(lines.size()) * lineHeight;
    if (vertical == -1)
        p.y += blockHeight;
    else if (vertical == 0)
        p.y += blockHeight / 2.0f;

    for (PlacedLine& line : lines)
    {
        // Since y points up and p.y is the top of the line, it is lowered before the baseline is
        // placed.
        p.y -= lineHeight;
        float x = p.x;
        if (horizontal == 0)
            x -= line.width / 2.0f;
        else if (horizontal == 1)
            x -= line.width;
        line.position = {x, p.y};
    }
    return lines;
}

// ---- Drawing -----------------------------------------------------------------------------------------

void Font::DrawText(float scale, const std::string& text, glm::vec2 position, int horizontal, int vertical,
                    float maximumLineLength, float red, float green, float blue, float alpha, bool gui) const
{
    const glm::vec2 pixel = PixelScale(scale);
    for (const PlacedLine& line : LayOut(scale, text, position, horizontal, vertical, maximumLineLength, gui))
        DrawLine(line.text, line.position, red, green, blue, alpha, pixel.x, pixel.y);
}

void Font::DrawLine(const std::string& line, glm::vec2 position, float red, float green, float blue,
                    float alpha, float xScale, float yScale) const
{
    // Infinite limits switch off both the early stop and the skipping of glyphs.
    DrawGlyphs(line.data(), line.size(), position, red, green, blue, alpha, xScale, yScale,
               -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
}

void Font::DrawGlyphs(const char* characters, size_t count, glm::vec2 position, float red, float green,
                      float blue, float alpha, float xScale, float yScale, float minimumX,
                      float maximumX) const
{
    // Before the meshes exist there is no quad to draw glyphs with.
    if (MeshManager::meshes.empty())
        return;
    // The transformation below treats this quad as one unit wide and high, centred on the origin.
    const Mesh& quad = *MeshManager::meshes[MeshManager::quadMesh];

    ShaderProgram* program = ShaderManager::GetProgram(ShaderId::Font);
    program->Use();
    program->SetUniformVec4("blend_color", {red, green, blue, 1.0f});
    program->SetUniformFloat("alpha", alpha);
    program->SetUniformMat4("projection", GuiToNdcMatrix);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(quad.vao);
    const GLint textLocation = program->FindUniform("text");

    // The pen only moves right (advances are whole unsigned pixels): past the right edge, less the
    // leftmost bearing of any glyph, nothing further can show.
    int leftmostBearing = 0;
    for (int code = 0; code < glyphCount && glyphs; ++code)
        leftmostBearing = std::min(leftmostBearing, glyphs[code].left);
    // With a zero or negative scale the pen does not move right, so the early stop would drop
    // glyphs that may still show.
    const bool culled = xScale > 0.0f && std::isfinite(maximumX);

    float x = position.x;
    for (size_t i = 0; i < count; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(characters[i]);
        // Skipped without moving the pen, which matches the zero advance used when measuring.
        if (c >= glyphCount)
            continue;
        // With a leftmost bearing of -2, an xScale of 0.001 and a maximumX of 0.5, drawing stops
        // once the pen passes 0.502.
        if (culled && x + static_cast<float>(leftmostBearing) * xScale > maximumX)
            break;
        const Glyph& glyph = GetGlyph(c);
        const float left = x + static_cast<float>(glyph.left) * xScale;
        const float w = static_cast<float>(glyph.width) * xScale;
        // The pen moves before the visibility test, so a glyph that is left out still takes its
        // room.
        x += static_cast<float>(glyph.advance >> 6) * xScale;
        // The width is negative when xScale is, so min and max pick out the true edges.
        if (left + std::max(w, 0.0f) < minimumX || left + std::min(w, 0.0f) > maximumX)
            continue;
        // The rows below the baseline are rows less top: 30 rows with a top of 22 reach 8 pixels
        // under it.
        const float bottom =
            position.y - (static_cast<float>(glyph.rows) - static_cast<float>(glyph.top)) * yScale;
        const float h = static_cast<float>(glyph.rows) * yScale;
        const glm::mat4 transformation = glm::scale(
            glm::translate(glm::mat4(1.0f), {left + w / 2.0f, bottom + h / 2.0f, 0.0f}), {w, h, 1.0f});
        program->SetUniformMat4("transformation", transformation);
        // This binds to unit 6 whatever unit is active, so the sampler must be given the same
        // number.
        glBindTextureUnit(6, glyph.texture);
        glUniform1i(textLocation, 6);
        glDrawElements(quad.drawMode, quad.IndexCount(), GL_UNSIGNED_SHORT, nullptr);
        ++glyphsDrawn;
    }

    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

} // namespace VLMEngine
