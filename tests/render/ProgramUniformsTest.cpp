/*
 * Draws small pictures with each shader program and reads single pixels back to judge them. A test
 * prepares its textures, captures stdout, sets uniforms on the current program, draws, and then
 * expects the captured text to be empty, because a uniform setter prints a line for a name the
 * program lacks. The current program, blending and texture units are shared context state, so a
 * sampler's number has to match the unit its texture was bound to. The particle test sets its
 * indexed uniforms by location and draws instanced records instead of the shared quad.
 */
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include "SheetTest.h"
#include "render/InstancedMesh.h"

using namespace VLMEngine;
using namespace VLMEngine::Testing;

namespace
{

// Draws with every program the way its users do, setting exactly the uniforms they set, and checks
// that no setter reports a missing uniform and that each program's output makes sense.
class ProgramUniformsTest : public SheetTest
{
protected:
    // The base set-up runs first because GL calls need a current context. The checks depend on
    // this blend, source × alpha + target × (1 - alpha): white at alpha 0.5 over black reads about
    // 128, and alpha 0 leaves the background as it was.
    void SetUp() override
    {
        SheetTest::SetUp();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    // Draws with whatever program, uniforms and texture units are current, so the caller sets them
    // first. The null pointer means offset 0 in the vertex array's index buffer.
    static void DrawQuad()
    {
        const Mesh& quad = *MeshManager::meshes[MeshManager::quadMesh];
        glBindVertexArray(quad.vao);
        glDrawElements(quad.drawMode, quad.IndexCount(), GL_UNSIGNED_SHORT, nullptr);
    }

    // With an identity projection, a quad of side one around the origin is stretched to -1..1 in x
    // and y (0.5 × 2 = 1), so it covers the whole target.
    const glm::mat4 fill = glm::scale(glm::mat4(1.0f), glm::vec3(2.0f, 2.0f, 1.0f));
};

TEST_F(ProgramUniformsTest, SpriteUniformsAllExist)
{
    SpriteSource sheet(1, 1, "solid", WriteImage("solid.png", 1, 1, {green}));
    UseTarget(8, 8);
    testing::internal::CaptureStdout();
    basicColor->Use();
    sheet.frame = 0;
    sheet.SetUniforms(*basicColor, true, false);
    basicColor->SetUniformMat4("transformation", fill);
    basicColor->SetUniformMat4("projection", glm::mat4(1.0f));
    basicColor->SetUniformVec4("blend_color", glm::vec4(0.0f));
    basicColor->SetUniformFloat("alpha", 1.0f);
    DrawQuad();
    glUseProgram(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(ColourNear(Pixel(4, 4), green));
}

TEST_F(ProgramUniformsTest, FontShowsCoverageInTheTextColour)
{
    ShaderProgram* font = Program(ShaderId::Font);
    // A glyph texture of one channel: full coverage on the left, none on the right.
    GLuint glyph = 0;
    const unsigned char coverage[2] = {255, 0};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &glyph);
    glBindTexture(GL_TEXTURE_2D, glyph);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, 2, 1, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    // The default minifying filter wants mipmaps, and with level 0 alone the texture would be
    // incomplete. Nearest sampling also keeps a hard edge: on a target 16 wide the texels fill
    // columns 0 to 7 and 8 to 15, so columns 3 and 12 lie well inside them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);

    UseTarget(16, 8);
    testing::internal::CaptureStdout();
    font->Use();
    font->SetUniformInt("text", 0);
    font->SetUniformVec4("blend_color", glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    font->SetUniformFloat("alpha", 1.0f);
    font->SetUniformMat4("projection", glm::mat4(1.0f));
    font->SetUniformMat4("transformation", fill);
    // The setter above checks that "text" exists; the sampler is then pointed at unit 6, where the
    // glyph is. glUniform1i writes to the current program, so it must follow Use.
    glBindTextureUnit(6, glyph);
    glUniform1i(glGetUniformLocation(font->handle, "text"), 6);
    DrawQuad();
    glUseProgram(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(ColourNear(Pixel(3, 4), blue));
    EXPECT_TRUE(ColourNear(Pixel(12, 4), black));
    glDeleteTextures(1, &glyph);
}

TEST_F(ProgramUniformsTest, AfterImageFadesFromWholeToGone)
{
    ShaderProgram* afterImage = Program(ShaderId::AfterImage);
    SpriteSource sheet(1, 1, "solid", WriteImage("solid.png", 1, 1, {white}));
    std::vector<Rgba> noise;
    for (int i = 0; i < 16 * 16; ++i)
    {
        // Since 37 is odd, i * 37 modulo 256 takes each value from 0 to 255 exactly once over the
        // 256 pixels; i = 7 gives 259 - 256 = 3. The noise covers its full range and repeats
        // exactly in every run.
        const auto v = static_cast<unsigned char>((i * 37) % 256);
        noise.push_back({v, v, v, 255});
    }
    const std::string noiseKey = TextureManager::LoadTexture(WriteImage("noise16.png", 16, 16, noise));
    glBindTextureUnit(7, TextureManager::textures.at(noiseKey)->handle);

    struct Case
    {
        float age, alpha;
        Rgba expected;
        int tolerance;
    };
    for (Case c :
         {Case{0.0f, 1.0f, white, 3}, Case{0.0f, 0.5f, {128, 128, 128, 255}, 3}, Case{1.0f, 1.0f, black, 0}})
    {
        SCOPED_TRACE(c.age);
        UseTarget(8, 8);
        // GoogleTest allows one stdout capture at a time, so each pass ends its own before the
        // next begins.
        testing::internal::CaptureStdout();
        afterImage->Use();
        afterImage->SetUniformInt("noise16", 7);
        sheet.frame = 0;
        sheet.SetUniforms(*afterImage, false, false);
        afterImage->SetUniformMat4("transformation", fill);
        afterImage->SetUniformMat4("projection", glm::mat4(1.0f));
        afterImage->SetUniformFloat("alpha", c.alpha);
        afterImage->SetUniformFloat("age", c.age);
        DrawQuad();
        glUseProgram(0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        // Several columns are read because the noise differs across the picture. Blending also
        // changes the alpha channel, where half alpha stores at most 0.5 × 0.5 + 0.5 = 0.75, while
        // the expected colours have alpha 255.
        for (int x : {1, 4, 6})
            EXPECT_TRUE(ColourNear(Opaque(Pixel(x, 4)), c.expected, c.tolerance)) << x;
    }
}

TEST_F(ProgramUniformsTest, InkIsOpaqueBelowItsSurfaceAndClearWellAbove)
{
    ShaderProgram* ink = Program(ShaderId::InkWave);
    // A single grey pixel gives the same noise at every coordinate, so the result does not depend
    // on where the program samples it.
    const std::string noiseKey =
        TextureManager::LoadTexture(WriteImage("noise16.png", 1, 1, {{128, 128, 128, 255}}));
    glBindTextureUnit(7, TextureManager::textures.at(noiseKey)->handle);

    // A view 400 units high around (100, 0), as the ink draw sets it up; the ink has risen to y = 0.
    const float height = 400.0f, width = 400.0f;
    const glm::vec2 camera(100.0f, 0.0f);
    // The translation acts first, then the scale. The quad's right edge lies at 100 + 0.5 × 400 =
    // 300, and (300 - 100) × 2 / 400 = 1, so the quad exactly fills the view.
    const glm::mat4 projection = glm::scale(glm::mat4(1.0f), glm::vec3(2.0f / width, 2.0f / height, 1.0f)) *
                                 glm::translate(glm::mat4(1.0f), glm::vec3(-camera, 0.0f));
    UseTarget(40, 40, {255, 255, 255, 255});
    testing::internal::CaptureStdout();
    ink->Use();
    ink->SetUniformInt("noise16", 7);
    ink->SetUniformFloat("inkFadeHeight", 50.0f);
    ink->SetUniformFloat("inkPos", 0.0f);
    ink->SetUniformFloat("time", 12.5f);
    ink->SetUniformVec2("xEdges", glm::vec2(camera.x - width / 2.0f, camera.x + width / 2.0f));
    ink->SetUniformMat4("transformation", glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(camera, 0.0f)),
                                                     glm::vec3(width, height, 1.0f)));
    ink->SetUniformMat4("projection", projection);
    DrawQuad();
    glUseProgram(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // Pixel rows 0..39 span y -200..200: row 2 is deep in the ink, row 38 far above its fade band.
    for (int x : {2, 20, 37})
    {
        // Rows are 10 units high: row 2 has its centre at -175 and row 38 at 185, beyond the fade
        // height of 50. The limit of 120 out of 765 accepts any dark colour.
        const Rgba deep = Pixel(x, 2);
        EXPECT_LT(deep.r + deep.g + deep.b, 120) << x;
        EXPECT_TRUE(ColourNear(Pixel(x, 38), white)) << x;
    }
}

// Each type's texture reaches the fragments through its layer of the array bound to "layers_"; the
// type's own sampler tells its texture's size, and a particle whose texture is not of the array's
// size is left out of the draw rather than shown with a layer of another picture.
TEST_F(ProgramUniformsTest, ParticlesTakeTheirTypesTextureAndLook)
{
    ShaderProgram* particles = Program(ShaderId::InstancedParticles);
    particles->Use();
    std::vector<GLint> textures, colors, alphas, layers;
    for (int i = 0; i < 16; ++i)
    {
        const std::string index = std::to_string(i);
        textures.push_back(glGetUniformLocation(particles->handle, ("textures_[" + index + "]").c_str()));
        colors.push_back(
            glGetUniformLocation(particles->handle, ("emitters_[" + index + "].colors_").c_str()));
        alphas.push_back(
            glGetUniformLocation(particles->handle, ("emitters_[" + index + "].alphas_and_time_").c_str()));
        layers.push_back(
            glGetUniformLocation(particles->handle, ("emitters_[" + index + "].layer_").c_str()));
        // glUniform calls silently ignore location -1, so a missing element would otherwise go
        // unnoticed below.
        EXPECT_GE(textures.back(), 0) << i;
        EXPECT_GE(colors.back(), 0) << i;
        EXPECT_GE(alphas.back(), 0) << i;
        EXPECT_GE(layers.back(), 0) << i;
    }
    const GLint layersSampler = glGetUniformLocation(particles->handle, "layers_");
    EXPECT_GE(layersSampler, 0);

    // Type 0 shows red, type 1 green untinted, type 2 is tinted fully blue; type 3's texture is two
    // pixels wide, so the array of one-pixel layers does not hold it.
    const std::string redKey = TextureManager::LoadTexture(WriteImage("r.png", 1, 1, {red}));
    const std::string greenKey = TextureManager::LoadTexture(WriteImage("g.png", 1, 1, {green}));
    const std::string wideKey = TextureManager::LoadTexture(WriteImage("w.png", 2, 1, {white, white}));
    const std::string keys[4] = {redKey, greenKey, greenKey, wideKey};
    // Types 1 and 2 share layer 1, as they share a texture. Type 3 names layer 0, so if its
    // particle were drawn from the array it would show red instead of staying black.
    const float layerOf[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const glm::vec4 tints[4] = {glm::vec4(0.0f), glm::vec4(0.0f), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f),
                                glm::vec4(0.0f)};
    for (int i = 0; i < 16; ++i)
    {
        // Types 4 to 15 have no particles here and repeat type 0, so all 16 samplers get a
        // texture, on units 20 to 35.
        const int look = i < 4 ? i : 0;
        const glm::mat2x4 colorsOf(tints[look], tints[look]);
        glUniformMatrix2x4fv(colors[i], 1, GL_FALSE, glm::value_ptr(colorsOf));
        glUniform3f(alphas[i], 1.0f, 1.0f, 2.0f);
        glUniform1f(layers[i], layerOf[look]);
        glBindTextureUnit(20 + i, TextureManager::textures.at(keys[look])->handle);
        glUniform1i(textures[i], 20 + i);
    }
    GLuint array = 0;
    glCreateTextures(GL_TEXTURE_2D_ARRAY, 1, &array);
    glTextureStorage3D(array, 1, GL_RGBA8, 1, 1, 2);
    for (int layer = 0; layer < 2; ++layer)
        glCopyImageSubData(TextureManager::textures.at(keys[layer])->handle, GL_TEXTURE_2D, 0, 0, 0, 0, array,
                           GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, 1, 1, 1);
    // GL refuses a draw in which samplers of different types use the same unit, so the array takes
    // the first one after the 2D textures.
    glBindTextureUnit(36, array);
    glUniform1i(layersSampler, 36);
    testing::internal::CaptureStdout();
    particles->SetUniformMat4("projection", glm::mat4(1.0f));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // Four particles side by side, laid out as the particle records are: position, scale, angle,
    // remaining life, type.
    InstancedMesh mesh({{0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}},
                       {{1, 1}, {1, 0}, {0, 0}, {0, 1}}, {1, 0, 2, 3}, GL_TRIANGLE_STRIP,
                       4 * InstancedMesh::instanceStride);
    // A record is seven floats, which gives the byte offsets 0, 8, 16, 20 and 24 used below;
    // attribute 6 reads the life and 5 the type. A clip x falls on column (x + 1) × 25, so the
    // centres -0.6, 0 and 0.6 land on 10, 25 and 40. The wide particle spans columns 0 to 5 and
    // the red one starts at 3.75, so pixels 0 and 2 could be covered by the wide one alone.
    const float records[4][7] = {{-0.6f, 0.0f, 0.5f, 0.5f, 0.0f, 1.0f, 0.0f},
                                 {0.0f, 0.0f, 0.5f, 0.5f, 0.7f, 1.0f, 1.0f},
                                 {0.6f, 0.0f, 0.5f, 0.5f, 0.0f, 1.0f, 2.0f},
                                 {-0.9f, 0.0f, 0.2f, 0.5f, 0.0f, 1.0f, 3.0f}};
    glNamedBufferSubData(mesh.instanceBuffer.name, 0, sizeof(records), records);
    glBindVertexArray(mesh.vao);
    mesh.SetInstanceAttributeVec2(2, 0);
    mesh.SetInstanceAttributeVec2(3, 8);
    mesh.SetInstanceAttributeFloat(4, 16);
    mesh.SetInstanceAttributeFloat(6, 20);
    mesh.SetInstanceAttributeFloat(5, 24);

    UseTarget(50, 10);
    glDrawElementsInstanced(mesh.drawMode, mesh.IndexCount(), GL_UNSIGNED_SHORT, nullptr, 4);
    glUseProgram(0);
    glDeleteTextures(1, &array);
    EXPECT_TRUE(ColourNear(Pixel(10, 5), red));
    EXPECT_TRUE(ColourNear(Pixel(25, 5), green));
    EXPECT_TRUE(ColourNear(Pixel(40, 5), blue));
    EXPECT_TRUE(ColourNear(Pixel(0, 5), black));
    EXPECT_TRUE(ColourNear(Pixel(2, 5), black)) << "the wide texture is not in the array";
}

} // namespace
