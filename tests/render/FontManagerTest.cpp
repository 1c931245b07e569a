/*
 * Runs FontManager's Init and Shutdown against a scratch folder and checks the glyph records, the
 * GL textures behind them and the text reported on stderr. The font map is static, so temporary
 * FontManager objects act on the same fonts, and the fixture's TearDown shuts them down after each
 * test. Tests that need a real font go through StartFonts, which copies the file in first; the
 * failure tests call Init directly, with the file absent or replaced by something unusable.
 * Texture names are copied out beforehand wherever a test must ask GL about them after their font
 * has gone.
 */
#include <filesystem>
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

// Collects the nonzero texture names in character code order, so two results compare equal only if
// the same names appear in the same order. The names are plain copies and own nothing.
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
        // Starting at -1 makes a query that writes nothing fail the comparisons below, since no
        // glyph size is negative.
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
    // Equal values put the bottom row on the baseline: 35 rows with a top of 35, for example, end
    // at height 0.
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
    ASSERT_GE(textures.size(), 95u);

    // The names were copied above because Shutdown empties the map that holds the glyph records.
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
    // Equal names show that the records were kept; the loop below shows that the textures behind
    // them are still alive.
    EXPECT_EQ(Textures(GameFont()), textures);
    for (GLuint texture : textures)
        EXPECT_TRUE(glIsTexture(texture));
}

TEST_F(FontManagerTest, AFontOwnsItsTexturesOnceWhenMoved)
{
    StartFonts();
    const std::vector<GLuint> textures = Textures(GameFont());
    {
        Font moved = std::move(FontManager::fonts.at("Velmora"));
        // Destroys the moved-from font while its map entry's former textures are in use by
        // `moved`. Had the move left the names behind, this would delete them.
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
    // Both fonts have left scope here, and `other`, the last owner, must have deleted the
    // textures.
    for (GLuint texture : textures)
        EXPECT_FALSE(glIsTexture(texture)) << texture;
}

TEST_F(FontManagerTest, AMissingFontFileLeavesAnEmptyUsableFont)
{
    // No font file in the tree.
    testing::internal::CaptureStderr();
    // SetUp creates the fonts folder but copies no file into it, so calling Init without
    // StartFonts finds nothing to load.
    FontManager().Init();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("..\\Resources\\Assets\\Fonts\\Velmora-Regular.ttf"), std::string::npos) << errors;

    // The entry must exist even after a failed load, because GameFont looks it up with `at`, which
    // throws on a missing key.
    ASSERT_TRUE(FontManager::fonts.contains("Velmora"));
    EXPECT_TRUE(Textures(GameFont()).empty());
    EXPECT_EQ(GameFont().AdvancePixels('A'), 0u);

    // Drawing with it draws nothing.
    UseWindow(64, 64);
    GameFont().DrawText(1.0f, "Hello", {0, 0}, 0, 0, 0, 1, 1, 1, 1, true);
    // Threshold 0 counts even the faintest red, which the default of 127 would let through.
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
    // The last path component becomes a directory too, so the path exists but cannot be read as a
    // font.
    std::filesystem::create_directories(FontsFolder() / "Velmora-Regular.ttf");
    testing::internal::CaptureStderr();
    FontManager().Init();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("..\\Resources\\Assets\\Fonts\\Velmora-Regular.ttf"), std::string::npos) << errors;
    EXPECT_NE(errors.find("it is a folder, not a file"), std::string::npos) << errors;
    ASSERT_TRUE(FontManager::fonts.contains("Velmora"));
    EXPECT_TRUE(Textures(GameFont()).empty());
}

} // namespace
