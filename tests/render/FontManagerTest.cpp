/*
 * Runs the font manager against real, missing and broken font files in a live GL context, and
 * checks both what it loads and what it frees. The manager's state is static, so each temporary
 * `FontManager()` acts on the same font map. A test puts a file in the scratch tree, calls Init,
 * then looks at the glyph records, at the GL textures behind them or at the captured error text.
 * Ownership is tested by copying the texture names out first and asking GL about them once the
 * font is gone.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "FontManagerTestFixture.h"
#include "render/FontManager.h"
#include "render/ShaderManager.h"

using namespace VLMEngine;
using namespace VLMEngine::Testing;

namespace
{

using FontManagerTest = FontTest;

// Names come in character order and are plain copies, so a list outlives its font and two lists
// can be compared directly.
std::vector<GLuint> Textures(const Font& font)
{
    std::vector<GLuint> textures;
    for (int code = 0; code < Font::glyphCount; ++code)
        if (font.glyphs[code].texture != 0)
            textures.push_back(font.glyphs[code].texture);
    return textures;
}

TEST_F(FontManagerTest, LoadsVelmoraAtFortyEightPixelsWithATexturePerGlyph)
{
    StartFonts();
    ASSERT_EQ(FontManager::fonts.size(), 1u);
    const Font& font = GameFont();
    EXPECT_EQ(font.pixelSize, 48);

    // Every printable character is there; its texture is as large as the record says.
    for (int code = 'A'; code <= 'z'; ++code)
    {
        SCOPED_TRACE(code);
        const Glyph& glyph = font.glyphs[code];
        ASSERT_NE(glyph.texture, 0u);
        EXPECT_TRUE(glIsTexture(glyph.texture));
        // Both sizes start at -1 so that a query which writes nothing cannot pass for a glyph's
        // real size.
        GLint width = -1, rows = -1;
        glGetTextureLevelParameteriv(glyph.texture, 0, GL_TEXTURE_WIDTH, &width);
        glGetTextureLevelParameteriv(glyph.texture, 0, GL_TEXTURE_HEIGHT, &rows);
        EXPECT_EQ(width, static_cast<GLint>(glyph.width));
        EXPECT_EQ(rows, static_cast<GLint>(glyph.rows));
        EXPECT_GT(glyph.advance, 0u);
    }
    // At 48 pixels a capital stands a little over half the size high and sits on the baseline.
    const Glyph& h = font.glyphs['H'];
    EXPECT_GT(h.rows, 24u);
    EXPECT_LE(h.rows, 48u);
    // `top` counts up from the baseline, so the bitmap's lower edge is at top - rows: 35 rows with
    // a top of 35 end at 0.
    EXPECT_EQ(static_cast<int>(h.rows), h.top);
    // The space has no bitmap but moves the pen.
    EXPECT_EQ(font.glyphs[' '].width, 0u);
    EXPECT_GT(font.AdvancePixels(' '), 0u);

    // The font program is built and linked.
    EXPECT_TRUE(ShaderManager::GetProgram(ShaderId::Font)->linked);
}

TEST_F(FontManagerTest, ShutdownReleasesTheGlyphTexturesWhileTheContextExists)
{
    StartFonts();
    const std::vector<GLuint> textures = Textures(GameFont());
    // Also keeps the loop below from passing on an empty list.
    ASSERT_GE(textures.size(), 95u);

    FontManager().Shutdown();
    EXPECT_TRUE(FontManager::fonts.empty());
    EXPECT_EQ(FontManager::GetLibrary(), nullptr);
    for (GLuint texture : textures)
        EXPECT_FALSE(glIsTexture(texture)) << texture;

    // A second run in the same process loads the font again.
    FontManager().Init();
    ASSERT_TRUE(FontManager::fonts.contains("Velmora"));
    EXPECT_NE(GameFont().glyphs['A'].texture, 0u);
}

TEST_F(FontManagerTest, ASecondInitKeepsTheLoadedFont)
{
    StartFonts();
    const std::vector<GLuint> textures = Textures(GameFont());
    FontManager().Init();
    ASSERT_EQ(FontManager::fonts.size(), 1u);
    // Equal names show that the records were left as they were; the loop then shows that GL still
    // has the textures behind them.
    EXPECT_EQ(Textures(GameFont()), textures);
    for (GLuint texture : textures)
        EXPECT_TRUE(glIsTexture(texture));
}

TEST_F(FontManagerTest, AFontOwnsItsTexturesOnceWhenMoved)
{
    StartFonts();
    const std::vector<GLuint> textures = Textures(GameFont());
    {
        // Clearing the map destroys the moved-from font. Had the move left the names in it, its
        // destructor would delete textures that `moved` still refers to.
        Font moved = std::move(FontManager::fonts.at("Velmora"));
        FontManager::fonts.clear();
        // The emptied font died without taking the textures with it.
        for (GLuint texture : textures)
            ASSERT_TRUE(glIsTexture(texture));
        EXPECT_EQ(Textures(moved), textures);

        // Assigning over a font releases what it held.
        Font other;
        other = std::move(moved);
        EXPECT_EQ(Textures(other), textures);
    }
    // `other` was destroyed first and freed the textures; `moved`, already emptied by the
    // assignment, had none left to free.
    for (GLuint texture : textures)
        EXPECT_FALSE(glIsTexture(texture)) << texture;
}

TEST_F(FontManagerTest, AMissingFontFileLeavesAnEmptyUsableFont)
{
    // No font file in the tree.
    testing::internal::CaptureStderr();
    FontManager().Init();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("..\\Resources\\Assets\\Fonts\\Velmora-Regular.ttf"), std::string::npos) << errors;

    // The entry has to exist even after a failed load, because GameFont() looks it up with `at`,
    // which throws on a missing key.
    ASSERT_TRUE(FontManager::fonts.contains("Velmora"));
    EXPECT_TRUE(Textures(GameFont()).empty());
    EXPECT_EQ(GameFont().AdvancePixels('A'), 0u);

    // Drawing with it draws nothing.
    UseWindow(64, 64);
    GameFont().DrawText(1.0f, "Hello", {0, 0}, 0, 0, 0, 1, 1, 1, 1, true);
    // With a threshold of 0 a red value of 1 already counts as ink, so even a faint trace fails.
    EXPECT_TRUE(InkBox(0, 0).Empty());
}

TEST_F(FontManagerTest, AFileThatIsNotAFontLeavesAnEmptyUsableFont)
{
    WriteText(FontsFolder() / "Velmora-Regular.ttf", "not a font");
    testing::internal::CaptureStderr();
    FontManager().Init();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Velmora-Regular.ttf"), std::string::npos);
    ASSERT_TRUE(FontManager::fonts.contains("Velmora"));
    EXPECT_TRUE(Textures(GameFont()).empty());
}

TEST_F(FontManagerTest, AFolderInPlaceOfTheFontFileIsNamedAndLeavesAnEmptyUsableFont)
{
    // The path exists, so a check for existence alone would not catch this case.
    std::filesystem::create_directories(FontsFolder() / "Velmora-Regular.ttf");
    testing::internal::CaptureStderr();
    FontManager().Init();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("..\\Resources\\Assets\\Fonts\\Velmora-Regular.ttf"), std::string::npos) << errors;
    EXPECT_NE(errors.find("it is a folder, not a file"), std::string::npos) << errors;
    ASSERT_TRUE(FontManager::fonts.contains("Velmora"));
    EXPECT_TRUE(Textures(GameFont()).empty());
}

TEST_F(FontManagerTest, ADamagedFontFileIsSaidInOneLineNamingItAndStaysUsable)
{
    InstallGameFont();
    std::ifstream in(FontsFolder() / "Velmora-Regular.ttf", std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Makes every cut below a real one: a third of the file is then over 33,000 bytes, well past
    // the 5,000 byte case.
    ASSERT_GT(font.size(), 100000u);
    // A table's bytes all changed: its outlines, or the hinting programs every character runs.
    const auto scrambled = [&font](const char* tag)
    {
        std::string bytes = font;
        // Reads a big-endian number, as font files store them: 00 01 00 0C gives 65548. The
        // unsigned cast stops bytes from 0x80 up being sign-extended.
        const auto u32 = [&bytes](size_t at)
        {
            uint32_t value = 0;
            for (size_t i = 0; i < 4; ++i)
                value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
            return value;
        };
        // The table directory starts at byte 12 with 16 bytes a table: tag, checksum, offset at
        // +8, length at +12. The table count is the upper half of the word at 4, so 00 13 01 00
        // gives 19 tables and records up to byte 316. XOR with a non-zero value changes every byte
        // of the table, while the directory stays readable.
        for (size_t record = 12; record < 12 + 16 * (u32(4) >> 16); record += 16)
            if (bytes.compare(record, 4, tag) == 0)
                for (size_t at = u32(record + 8); at < u32(record + 8) + u32(record + 12); ++at)
                    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
        return bytes;
    };
    // The 20 byte cut ends inside the first table record (12 + 8); the longer cuts leave a
    // directory that points past the end of the file.
    const std::pair<const char*, std::string> cases[] = {
        {"cut to 20 bytes", font.substr(0, 20)},
        {"cut to 5,000 bytes", font.substr(0, 5000)},
        {"cut to a third", font.substr(0, font.size() / 3)},
        {"its outlines scrambled", scrambled("glyf")},
        {"its font program scrambled", scrambled("fpgm")},
        {"its control program scrambled", scrambled("prep")},
    };
    size_t damaged = 0;
    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE(what);
        // Init keeps a font that is already loaded, so without this each case would test the font
        // of the one before.
        FontManager().Shutdown();
        FontManager::fonts.clear();
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // Init reads them.
        std::ofstream(FontsFolder() / "Velmora-Regular.ttf", std::ios::binary | std::ios::trunc) << bytes;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        FontManager().Init();
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(output.find("Failed to load Glyph"), std::string::npos) << output;
        ASSERT_TRUE(FontManager::fonts.contains("Velmora"));
        if (Textures(GameFont()).size() < static_cast<size_t>(Font::glyphCount))
            ++damaged;
        // One newline for the whole load, however many glyphs failed.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find("..\\Resources\\Assets\\Fonts\\Velmora-Regular.ttf"), std::string::npos)
            << errors;
        EXPECT_NE(errors.find('('), std::string::npos) << "and the cause: " << errors;
        // What did load draws, and the rest is empty.
        UseWindow(64, 64);
        GameFont().DrawText(1.0f, "Hello", {0, 0}, 0, 0, 0, 1, 1, 1, 1, true);
    }
    EXPECT_EQ(damaged, std::size(cases)) << "every case damages the font";
}

} // namespace
