/*
 * Tests sprite sheets at three levels: the texture offset and scale they send to the shader, the
 * pixels those values produce, and the table that finds a sheet by its image path. Uniforms are
 * read back from the BasicColor program that SheetTest prepares, and drawn cells are sampled at
 * points where the expected colour is unmixed. The table tests rely on the fixture starting each
 * test with no sheets, textures or aliases.
 */
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "SheetTest.h"
#include "tests/support/ErrorOf.h"

using namespace VLMEngine;
using namespace VLMEngine::Testing;

namespace
{

class SpriteSourceTest : public SheetTest
{
protected:
    glm::vec2 UniformVec2(const char* name) const
    {
        // NAN makes a failed read visible: with an unknown name GL raises an error and writes
        // nothing, and EXPECT_NEAR never accepts NAN. The query fills both floats starting at x.
        glm::vec2 value(NAN);
        glGetUniformfv(basicColor->handle, glGetUniformLocation(basicColor->handle, name), &value.x);
        return value;
    }

    // Pixels are listed from the top row: red and green above, blue and white below.
    std::string Image() { return WriteImage("sheet.png", 2, 2, {red, green, blue, white}); }
};

TEST_F(SpriteSourceTest, CellOffsetsAndFlipsReachTheProgram)
{
    const std::string image = Image();
    struct Case
    {
        uint32_t rows, columns;
        int frame;
        bool flipX, flipY;
        glm::vec2 offset, scale;
    };
    // Frame 5 in 2 rows of 4 columns is column 5 % 4 = 1 and row 5 / 4 = 1, so the offset is (1/4,
    // 1/2) and the scale (1/4, 1/2). A flip moves the offset to the cell's far edge and negates
    // the scale: in x, 0.25 + 0.25 = 0.5 with scale -0.25.
    const Case cases[] = {
        {2, 4, 5, false, false, {0.25f, 0.5f}, {0.25f, 0.5f}},
        {2, 4, 5, true, false, {0.5f, 0.5f}, {-0.25f, 0.5f}},
        {2, 4, 5, false, true, {0.25f, 1.0f}, {0.25f, -0.5f}},
        {2, 4, 5, true, true, {0.5f, 1.0f}, {-0.25f, -0.5f}},
        {2, 4, 0, false, false, {0.0f, 0.0f}, {0.25f, 0.5f}},
        {1, 1, 0, true, false, {1.0f, 0.0f}, {-1.0f, 1.0f}},
        // Past the last cell: the offset leaves 0..1 and the repeating texture wraps it.
        {2, 4, 8, false, false, {0.0f, 1.0f}, {0.25f, 0.5f}},
        {3, 3, 7, false, false, {1.0f / 3.0f, 2.0f / 3.0f}, {1.0f / 3.0f, 1.0f / 3.0f}},
        // Zero rows or columns are drawn as one, rather than dividing by zero.
        {0, 4, 5, false, false, {0.25f, 1.0f}, {0.25f, 1.0f}},
        {2, 0, 3, false, false, {0.0f, 1.5f}, {1.0f, 0.5f}},
        {0, 0, 0, false, false, {0.0f, 0.0f}, {1.0f, 1.0f}},
    };
    // Uniform calls act on the current program, so it must be in use before the first SetUniforms.
    basicColor->Use();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rows << "x" << c.columns << " frame " << c.frame << " flips "
                                        << c.flipX << c.flipY);
        SpriteSource sheet(c.rows, c.columns, "sheet", image);
        sheet.frame = c.frame;
        testing::internal::CaptureStdout();
        sheet.SetUniforms(*basicColor, c.flipX, c.flipY);
        // A uniform missing from the program is reported on standard output, so empty output shows
        // that the names SetUniforms uses all exist.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        const glm::vec2 offset = UniformVec2("textureOffset_");
        const glm::vec2 scale = UniformVec2("textureScale");
        EXPECT_NEAR(offset.x, c.offset.x, 1e-6f);
        EXPECT_NEAR(offset.y, c.offset.y, 1e-6f);
        EXPECT_NEAR(scale.x, c.scale.x, 1e-6f);
        EXPECT_NEAR(scale.y, c.scale.y, 1e-6f);
    }
    GLint unit = -1;
    glGetUniformiv(basicColor->handle, glGetUniformLocation(basicColor->handle, "texture_2D"), &unit);
    // A sampler uniform holds a texture unit number, so this means GL_TEXTURE6, not a texture id.
    EXPECT_EQ(unit, 6);
    glUseProgram(0);
}

TEST_F(SpriteSourceTest, GridChangedInPlaceMovesCellsButKeepsTheirSize)
{
    SpriteSource sheet(1, 2, "sheet", Image());
    // Changing the field affects only the offset, which is worked out on each call: frame 1 of 4
    // columns starts at 0.25. The cell size was fixed by the constructor from 2 columns and stays
    // 0.5.
    sheet.columns = 4;
    sheet.frame = 1;
    basicColor->Use();
    sheet.SetUniforms(*basicColor, false, false);
    EXPECT_NEAR(UniformVec2("textureOffset_").x, 0.25f, 1e-6f);
    EXPECT_NEAR(UniformVec2("textureScale").x, 0.5f, 1e-6f);
    glUseProgram(0);
}

TEST_F(SpriteSourceTest, FlipsAndFramesDrawTheRightCells)
{
    // Two cells side by side: red on the left, green on the right.
    SpriteSource sheet(1, 2, "pair", WriteImage("pair.png", 2, 1, {red, green}));
    struct Case
    {
        int frame;
        bool flipX;
        Rgba shown;
    };
    // A flipped cell runs backward across itself, not into its neighbour.
    for (Case c : {Case{0, false, red}, Case{1, false, green}, Case{0, true, red}, Case{1, true, green}})
    {
        // With 15 pixels a side, the centre of pixel 7 is 7.5 / 15 = 0.5, the exact middle of the
        // cell. That samples u = 0.25 or 0.75, the centre of a texel, where linear filtering mixes
        // nothing in. A flip keeps the middle in place, so the colour must not change.
        UseTarget(15, 15);
        DrawCell(sheet, c.frame, c.flipX);
        EXPECT_TRUE(ColourNear(Pixel(7, 7), c.shown)) << c.frame << c.flipX;
    }

    // A four-texel image as one cell: flipping X swaps the halves, flipping Y the rows.
    SpriteSource whole(1, 1, "whole", Image());
    struct Flip
    {
        bool x, y;
        Rgba topLeft, bottomRight;
    };
    for (Flip f : {Flip{false, false, red, white}, Flip{true, false, green, blue},
                   Flip{false, true, blue, green}, Flip{true, true, white, red}})
    {
        SCOPED_TRACE(testing::Message() << f.x << f.y);
        // At 66 pixels, the centres of pixels 16 and 49 fall at 16.5 / 66 = 0.25 and 49.5 / 66 =
        // 0.75, again on texel centres. GL counts rows from the bottom, so y = 49 is in the upper
        // half.
        UseTarget(66, 66);
        DrawCell(whole, 0, f.x, f.y);
        EXPECT_TRUE(ColourNear(Pixel(16, 49), f.topLeft));
        EXPECT_TRUE(ColourNear(Pixel(49, 16), f.bottomRight));
    }
}

TEST_F(SpriteSourceTest, UsersOfOneSheetEachDrawTheirOwnFrame)
{
    SpriteSource sheet(1, 2, "pair", WriteImage("pair.png", 2, 1, {red, green}));
    // Each half is 15 pixels wide, so columns 7 and 22 are the middles of the halves: 7.5 / 30 =
    // 0.25 and 22.5 / 30 = 0.75.
    UseTarget(30, 15);
    // Two sprites on one sheet, left half showing frame 1, right half frame 0.
    const glm::mat4 left =
        glm::scale(glm::translate(glm::mat4(1.0f), {-0.5f, 0.0f, 0.0f}), {1.0f, 2.0f, 1.0f});
    const glm::mat4 right =
        glm::scale(glm::translate(glm::mat4(1.0f), {0.5f, 0.0f, 0.0f}), {1.0f, 2.0f, 1.0f});
    // Both draws share one sheet object and each overwrites its frame. The first stays correct
    // because its uniforms were sent and its draw issued before the second changed the frame.
    DrawCell(sheet, 1, false, false, left);
    DrawCell(sheet, 0, false, false, right);
    EXPECT_TRUE(ColourNear(Pixel(7, 7), green));
    EXPECT_TRUE(ColourNear(Pixel(22, 7), red));
}

TEST_F(SpriteSourceTest, SheetsAreKeyedByImagePathNotAlias)
{
    Image();
    TextureManager::SetAlias("Player", "sheet.png");
    TextureManager::SetAlias("AlsoPlayer", "sheet.png");

    // Columns come before rows in GetOrCreate and FindOrCreate; rows first in the constructor.
    SpriteSource* sheet = SpriteSourceManager::GetOrCreate("Player", 4, 2);
    EXPECT_EQ(sheet->columns, 4u);
    EXPECT_EQ(sheet->rows, 2u);
    EXPECT_EQ(sheet->name, "Player");
    EXPECT_EQ(sheet->textureKey, ImagePath("sheet.png"));
    EXPECT_NEAR(sheet->cellWidth, 0.25f, 1e-7f);
    EXPECT_NEAR(sheet->cellHeight, 0.5f, 1e-7f);

    // Another alias of the same file, or another grid, finds the same sheet unchanged.
    EXPECT_EQ(SpriteSourceManager::GetOrCreate("AlsoPlayer", 1, 1), sheet);
    // The grid arguments count only when the sheet is first made; for an existing one they are
    // ignored, as the column check below shows.
    EXPECT_EQ(SpriteSourceManager::GetOrCreate("Player", 8, 8), sheet);
    EXPECT_EQ(sheet->columns, 4u);
    EXPECT_EQ(sheet->name, "Player");
    EXPECT_EQ(SpriteSourceManager::Get("AlsoPlayer"), sheet);
    EXPECT_EQ(SpriteSourceManager::FindByPath(ImagePath("sheet.png")), sheet);
    EXPECT_EQ(SpriteSourceManager::FindOrCreate(ImagePath("sheet.png"), "Other", 3, 3), sheet);

    // No other.png is written in this test, so a sheet can be made for an image file that is
    // absent.
    SpriteSource* made = SpriteSourceManager::FindOrCreate(ImagePath("other.png"), "Other", 3, 5);
    EXPECT_EQ(made->columns, 3u);
    EXPECT_EQ(made->rows, 5u);
    // One sheet per path: three names were used for sheet.png, yet it counts once beside
    // other.png.
    EXPECT_EQ(SpriteSourceManager::sources.size(), 2u);
}

TEST_F(SpriteSourceTest, MissingAndDuplicateSheetsRaiseTheirMessages)
{
    const std::string path = ImagePath("nothing-here.png");
    EXPECT_EQ(ErrorOf<std::runtime_error>([&] { SpriteSourceManager::FindByPath(path); }),
              "Sprite Source: " + path + " could not be found\n");
    // The alias resolves to a path, but no sheet was made for it, and the message names that path
    // instead of the alias.
    TextureManager::SetAlias("Nothing", "nothing-here.png");
    EXPECT_EQ(ErrorOf<std::runtime_error>([] { SpriteSourceManager::Get("Nothing"); }),
              "Sprite Source: " + path + " could not be found\n");

    Image();
    SpriteSourceManager::Make(ImagePath("sheet.png"), "Once");
    EXPECT_EQ(ErrorOf<std::runtime_error>([] { SpriteSourceManager::Make(ImagePath("sheet.png"), "Twice"); }),
              "The already exists a SpriteSource named: " + ImagePath("sheet.png") + "\n");
    // The refused second Make must leave the first sheet in place, name included.
    EXPECT_EQ(SpriteSourceManager::FindByPath(ImagePath("sheet.png"))->name, "Once");
}

TEST_F(SpriteSourceTest, InitMakesTheDefaultSheetFoundThroughItsAlias)
{
    WriteImage("easy.png", 2, 2, {red, green, blue, white});
    // No alias exists yet, so Init has to reach easy.png by its path and give the name "_Default"
    // itself.
    SpriteSourceManager().Init();
    SpriteSource* sheet = SpriteSourceManager::FindByPath(ImagePath("easy.png"));
    EXPECT_EQ(sheet->name, "_Default");
    EXPECT_EQ(sheet->rows, 1u);
    EXPECT_EQ(sheet->columns, 1u);
    // The texture table is keyed by the sheet's textureKey; at() throws when there is no such
    // entry, so this also checks that the texture was registered.
    EXPECT_FALSE(TextureManager::textures.at(sheet->textureKey)->placeholder);

    TextureManager::SetAlias("_Default", "easy.png");
    EXPECT_EQ(SpriteSourceManager::Get("_Default"), sheet);
    // A table that maps "_Default" elsewhere finds no sheet.
    TextureManager::SetAlias("_Default", "hard.png");
    // Lookup follows the alias to hard.png, which has no sheet; the existing sheet's name
    // "_Default" plays no part in it.
    EXPECT_NE(
        ErrorOf<std::runtime_error>([] { SpriteSourceManager::Get("_Default"); }).find("could not be found"),
        std::string::npos);
}

TEST_F(SpriteSourceTest, SetTextureKeepsTheGrid)
{
    SpriteSource sheet(2, 3, "sheet", Image());
    const std::string other = WriteImage("other.png", 1, 1, {blue});
    // The new image is a single pixel while the grid stays 2 by 3, so rows and columns are not
    // derived from the image size.
    sheet.SetTexture(other);
    EXPECT_EQ(sheet.textureKey, other);
    EXPECT_EQ(sheet.rows, 2u);
    EXPECT_EQ(sheet.columns, 3u);
    // SetTexture must also enter the new image in the texture table, not just change the key.
    EXPECT_EQ(TextureManager::textures.count(other), 1u);
}

} // namespace
