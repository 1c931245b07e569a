/*
 * Follows a texture from an image file to the pixels it draws. The drawing tests write a small
 * image, wrap it in a SpriteSource, draw one cell into a target sized with UseTarget and compare
 * read-back pixels with known colours. The others check the TextureManager::textures table, the
 * printed messages and the GL state that binding leaves behind. That table is static, and several
 * tests count its entries or expect it empty, so they rely on starting with nothing loaded.
 */
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "SheetTest.h"

using namespace VLMEngine;
using namespace VLMEngine::Testing;

namespace
{

class TextureTest : public SheetTest
{
protected:
    // A 2 x 2 image: red, green on the top row; blue, white below.
    std::string WriteQuadrants(const std::string& file = "quadrants.png")
    {
        // The returned path is also the key under which TextureManager files the texture.
        return WriteImage(file, 2, 2, {red, green, blue, white});
    }
};

TEST_F(TextureTest, TwoByTwoImageLandsTheRightWayUp)
{
    SpriteSource sheet(1, 1, "quadrants", WriteQuadrants());
    // `at` throws for a missing key, so this line also checks that building the sheet has loaded
    // its texture.
    const Texture& texture = *TextureManager::textures.at(sheet.textureKey);
    EXPECT_EQ(texture.width, 2);
    EXPECT_EQ(texture.height, 2);
    EXPECT_FALSE(texture.placeholder);

    // The quad scaled by 2 fills the target; the read-back origin is the bottom-left pixel. Pixels 16
    // and 49 of 66 sit on texel centres, where linear filtering takes nothing from the neighbours.
    UseTarget(66, 66);
    DrawCell(sheet, 0);
    EXPECT_TRUE(ColourNear(Pixel(16, 49), red));
    EXPECT_TRUE(ColourNear(Pixel(49, 49), green));
    EXPECT_TRUE(ColourNear(Pixel(16, 16), blue));
    EXPECT_TRUE(ColourNear(Pixel(49, 16), white));
}

TEST_F(TextureTest, UnitQuadCoversTheMiddleWithTheTopRowUp)
{
    SpriteSource sheet(1, 1, "quadrants", WriteQuadrants());
    UseTarget(132, 132, {10, 20, 30, 255});
    // With the identity matrix the quad is 1 wide in a space 2 wide, so it covers 66 of the 132
    // pixels and each texel covers 33.
    DrawCell(sheet, 0, false, false, glm::mat4(1.0f));
    // -0.5 to 0.5 in device coordinates: pixels 33 to 98, texel centres at 49 and 82.
    EXPECT_TRUE(ColourNear(Pixel(49, 82), red));
    // Red and white are diagonal opposites, so a flip on either axis or on both would show in
    // these two pixels.
    EXPECT_TRUE(ColourNear(Pixel(82, 49), white));
    // Left of the quad and above it, the colour given to UseTarget must survive.
    EXPECT_TRUE(ColourNear(Pixel(10, 66), {10, 20, 30, 255}));
    EXPECT_TRUE(ColourNear(Pixel(66, 120), {10, 20, 30, 255}));
}

TEST_F(TextureTest, BlendColourMixesByItsAlphaAndAlphaFades)
{
    // One opaque texel and one clear one, side by side.
    SpriteSource sheet(1, 2, "two", WriteImage("two.png", 2, 1, {{200, 100, 50, 255}, {90, 90, 90, 0}}));
    // Source colour is weighted by its alpha and the target by the rest. Over black the target
    // adds nothing, so each expected colour is the shaded colour times the final alpha.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    struct Case
    {
        const char* what;
        glm::vec4 color;
        float alpha;
        int frame;
        glm::u8vec3 expected; // over a black target
    };
    // Half a colour: blue at weight 0.5 over (200, 100, 50) gives (100, 50, 152.5), rounded to
    // 153. The fade: the same texel times 0.5 gives (100, 50, 25). Frame 1 is the clear texel,
    // whose alpha of 0 must hold even under an opaque red.
    const Case cases[] = {
        {"no colour leaves the texture", {0, 0, 0, 0}, 1.0f, 0, {200, 100, 50}},
        {"a colour's rgb without alpha does nothing", {1, 1, 1, 0}, 1.0f, 0, {200, 100, 50}},
        {"an opaque colour paints the shape", {0, 0, 1, 1}, 1.0f, 0, {0, 0, 255}},
        {"half a colour mixes half", {0, 0, 1, 0.5f}, 1.0f, 0, {100, 50, 153}},
        {"alpha fades over the target", {0, 0, 0, 0}, 0.5f, 0, {100, 50, 25}},
        {"alpha 0 hides the sprite", {1, 0, 0, 1}, 0.0f, 0, {0, 0, 0}},
        {"a colour does not fill clear texels", {1, 0, 0, 1}, 1.0f, 1, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The middle pixel of 15 is the middle of the cell: its texel's centre.
        UseTarget(15, 15);
        DrawCell(sheet, c.frame, false, false, glm::scale(glm::mat4(1.0f), glm::vec3(2.0f)), c.color,
                 c.alpha);
        // Blending writes the alpha channel as well: at alpha 0.5 it stores at most 0.25 + 0.5,
        // about 191, not the 255 in the expected value. Only the colour is under test here.
        EXPECT_TRUE(ColourNear(Opaque(Pixel(7, 7)), {c.expected, 255}));
    }
}

TEST_F(TextureTest, CoordinatesPastTheImageRepeat)
{
    // Top cell red, bottom cell blue; frames past the last row wrap around to the top.
    SpriteSource sheet(2, 1, "rows", WriteImage("rows.png", 1, 2, {red, blue}));
    // Frames 2 and 4 are the telling ones: clamping to the image's edge would hold the bottom row
    // and give blue, while repeating gives red.
    const Rgba expected[] = {red, blue, red, blue, red};
    for (int frame = 0; frame < 5; ++frame)
    {
        SCOPED_TRACE(frame);
        UseTarget(15, 15);
        DrawCell(sheet, frame);
        EXPECT_TRUE(ColourNear(Pixel(7, 7), expected[frame]));
    }
}

TEST_F(TextureTest, UnreadableImageBecomesAVisiblePlaceholderNamedInAMessage)
{
    WriteText(TexturesFolder() / "corrupt.png", "these bytes are not an image");
    // A real image cut off half way: its header promises pixels that are not there.
    WriteImage("truncated.png", 64, 64, std::vector<Rgba>(64 * 64, green));
    const std::string whole = ReadText(TexturesFolder() / "truncated.png");
    WriteText(TexturesFolder() / "truncated.png", whole.substr(0, whole.size() / 2));
    // missing.png is never written, so it stands for the absent file beside the two unreadable
    // ones.
    for (const std::string file : {"missing.png", "corrupt.png", "truncated.png"})
    {
        SCOPED_TRACE(file);
        // The capture spans only the load, so the message checked belongs to this file and not to
        // the one before.
        testing::internal::CaptureStderr();
        const std::string key = TextureManager::LoadTexture(ImagePath(file));
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(ImagePath(file)), std::string::npos) << message;

        const Texture& texture = *TextureManager::textures.at(key);
        // A failed load still returns a key that has an entry, and the drawing below uses it like
        // any other texture.
        EXPECT_TRUE(texture.placeholder);
        EXPECT_EQ(texture.width, Texture::placeholderSize);
        EXPECT_EQ(texture.height, Texture::placeholderSize);
        EXPECT_NE(texture.handle, 0u);

        // It shows: a magenta and black checkerboard.
        SpriteSource sheet(1, 1, file, ImagePath(file));
        UseTarget(64, 64);
        DrawCell(sheet, 0);
        // Read-back y counts from the bottom, so both pixels lie in the upper half: the left
        // square is magenta, the right one black.
        EXPECT_TRUE(ColourNear(Pixel(16, 48), {255, 0, 255, 255}, 8));
        EXPECT_TRUE(ColourNear(Pixel(48, 48), black, 8));
    }
}

TEST_F(TextureTest, EachPathTextIsLoadedOnce)
{
    const std::string path = WriteQuadrants();
    EXPECT_EQ(TextureManager::LoadTexture(path), path);
    // Kept only for comparison: GetTexture must leave this same object in the table, neither
    // replacing it nor adding another.
    const Texture* first = TextureManager::textures.at(path).get();
    EXPECT_EQ(TextureManager::GetTexture(path), path);
    EXPECT_EQ(TextureManager::textures.at(path).get(), first);
    EXPECT_EQ(TextureManager::textures.size(), 1u);

    // The same file through another path text is another texture.
    const std::string otherText = "../Resources/Assets/Textures/quadrants.png";
    // Keys are compared as text and not as resolved paths, so one file can be held twice.
    TextureManager::LoadTexture(otherText);
    EXPECT_EQ(TextureManager::textures.size(), 2u);
    EXPECT_FALSE(TextureManager::textures.at(otherText)->placeholder);
}

TEST_F(TextureTest, InvalidNameIsRefused)
{
    try
    {
        TextureManager::GetTexture("Invalid_Name");
        // This records a failure without leaving the test, so the table is still checked below. An
        // exception of another type is not caught here and fails the test through GoogleTest.
        ADD_FAILURE() << "accepted";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(),
                     "WHAT THE ACTUAL ****, \nHERES THE NAME OF YOUR 'EXCEPTIONAL' TEXTURE: Invalid_Name");
    }
    // A refused name must leave no entry behind, not even a placeholder.
    EXPECT_TRUE(TextureManager::textures.empty());
}

TEST_F(TextureTest, BindingAKeyNeverLoadedLoadsItFirst)
{
    const std::string image = WriteQuadrants();
    // glUniform calls act on the program in use, so it is made current before BindTexture gets one
    // of its sampler locations.
    basicColor->Use();
    const GLint sampler = glGetUniformLocation(basicColor->handle, "texture_2D");

    BindTexture(image, sampler, 6);
    // ASSERT ends the test here, because the `at` below would throw without the entry.
    ASSERT_EQ(TextureManager::textures.count(image), 1u);
    GLint bound = 0;
    // GL_TEXTURE_BINDING_2D reports the active unit only, so unit 6 is selected before the query.
    glActiveTexture(GL_TEXTURE6);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), TextureManager::textures.at(image)->handle);
    // Starts at a value no unit has, so a query that writes nothing cannot pass.
    GLint unit = -1;
    glGetUniformiv(basicColor->handle, sampler, &unit);
    EXPECT_EQ(unit, 6);

    testing::internal::CaptureStderr();
    // A key that is no file takes the same route: the load fails, the message names the key and a
    // placeholder is stored under it.
    BindTexture("no such key", sampler, 6);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no such key"), std::string::npos);
    EXPECT_TRUE(TextureManager::textures.at("no such key")->placeholder);
    // Puts unit 0 and no program back, so later GL calls do not act on unit 6 or on this program.
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
}

TEST_F(TextureTest, InitPutsTheNoiseOnUnitSevenForTheInkProgram)
{
    std::vector<Rgba> noise;
    // The 256 texels take red values 0 to 255, so no two are alike. Green wraps in its byte: i =
    // 37 gives 259, stored as 3.
    for (int i = 0; i < 16 * 16; ++i)
        noise.push_back({static_cast<unsigned char>(i), static_cast<unsigned char>(i * 7), 0, 255});
    // The image has to be on disk before Init runs, since Init is what loads it.
    const std::string path = WriteImage("noise16.png", 16, 16, noise);
    ShaderProgram* ink = Program(ShaderId::InkWave);

    testing::internal::CaptureStdout();
    TextureManager().Init();
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("doesn't exist"), std::string::npos);

    ASSERT_EQ(TextureManager::textures.count(path), 1u);
    const Texture& texture = *TextureManager::textures.at(path);
    EXPECT_FALSE(texture.placeholder);
    GLint bound = 0;
    glActiveTexture(GL_TEXTURE7);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(static_cast<GLuint>(bound), texture.handle);
    GLint wrap = 0;
    // This query takes the texture's handle, so it works although unit 0 is active again.
    glGetTextureParameteriv(texture.handle, GL_TEXTURE_WRAP_T, &wrap);
    EXPECT_EQ(wrap, GL_REPEAT);
    GLint unit = -1;
    glGetUniformiv(ink->handle, glGetUniformLocation(ink->handle, "noise16"), &unit);
    EXPECT_EQ(unit, 7);
    // Without an alias file the table is empty.
    EXPECT_TRUE(TextureManager::aliases.empty());
}

} // namespace
