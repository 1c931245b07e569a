/*
 * Brings the managers behind sprite drawing to a known state around each test and draws single
 * sheet cells with direct GL calls. SetUp starts from the GL context and adds the program, meshes
 * and alias list; TearDown goes back the other way and ends with the context. Managers are used as
 * temporaries because the tables they work on are static. Shader programs are the exception to the
 * cleanup: TearDown leaves them in ShaderManager's table.
 */
#include "SheetTest.h"

#include <gtest/gtest.h>

namespace VLMEngine::Testing
{

ShaderProgram* SheetTest::Program(ShaderId id)
{
    // Looking in the table first avoids a second CreateProgram on the same id. An id that is
    // neither there nor in the list below gives null.
    if (ShaderManager::programs.count(id))
        return ShaderManager::GetProgram(id);
    struct Files
    {
        ShaderId id;
        std::vector<std::string> paths;
    };
    static const Files files[] = {
        {ShaderId::BasicColor, {"../lib/shaders/vertex-shader.vert", "../lib/shaders/basic-color.frag"}},
        {ShaderId::Font, {"../lib/shaders/vertex-shader.vert", "../lib/shaders/font.frag"}},
        {ShaderId::AfterImage, {"../lib/shaders/vertex-shader.vert", "../lib/shaders/afterimage.frag"}},
        {ShaderId::InstancedParticles,
         {"../lib/Shaders/instanced-particles.vert", "../lib/Shaders/instanced-particles.frag"}},
        {ShaderId::InkWave, {"../lib/shaders/inkwave.vert", "../lib/shaders/inkwave.frag"}},
    };
    for (const Files& f : files)
    {
        if (f.id == id)
        {
            // Keeps the build's listing out of the test log. GoogleTest allows one stdout capture
            // at a time, so a caller must not hold one when the program is first built.
            testing::internal::CaptureStdout();
            ShaderProgram* program = ShaderManager::CreateProgram(id, f.paths);
            testing::internal::GetCapturedStdout();
            return program;
        }
    }
    return nullptr;
}

void SheetTest::SetUp()
{
    GlTest::SetUp();
    // A fatal failure only leaves the function it occurs in, so it has to be tested here before
    // more GL work is done.
    if (HasFatalFailure())
        return;
    basicColor = Program(ShaderId::BasicColor);
    MeshManager().Init();
    TextureManager::aliases.clear();
    TextureManager::RebuildAliasList();
}

void SheetTest::TearDown()
{
    // Sheets go before the textures they name, and GlTest::TearDown comes last because the
    // managers' shutdown may still need GL.
    SpriteSourceManager().Shutdown();
    TextureManager().Shutdown();
    TextureManager::aliases.clear();
    TextureManager::RebuildAliasList();
    MeshManager().Shutdown();
    GlTest::TearDown();
}

std::string SheetTest::WriteImage(const std::string& file, int width, int height,
                                  const std::vector<Rgba>& pixels) const
{
    WritePng(TexturesFolder() / file, width, height, pixels);
    return ImagePath(file);
}

void SheetTest::DrawCell(SpriteSource& sheet, int frame, bool flipX, bool flipY,
                         const glm::mat4& transformation, glm::vec4 color, float alpha)
{
    ShaderProgram& program = *ShaderManager::GetProgram(ShaderId::BasicColor);
    const Mesh& quad = *MeshManager::meshes[MeshManager::quadMesh];
    program.Use();
    // The frame is stored on the sheet, not passed to the draw, and stays set after the call.
    sheet.frame = frame;
    sheet.SetUniforms(program, flipX, flipY);
    // The vertex array also supplies the index buffer, which is why glDrawElements gets a null
    // offset.
    glBindVertexArray(quad.vao);
    program.SetUniformMat4("transformation", transformation);
    program.SetUniformMat4("projection", glm::mat4(1.0f));
    program.SetUniformVec4("blend_color", color);
    program.SetUniformFloat("alpha", alpha);
    glDrawElements(quad.drawMode, quad.IndexCount(), GL_UNSIGNED_SHORT, nullptr);
    glUseProgram(0);
}

} // namespace VLMEngine::Testing
