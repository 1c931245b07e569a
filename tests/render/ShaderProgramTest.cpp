/*
 * Checks how shader programs are built from files or strings, how failures are worded, and how
 * programs are looked up and used afterwards. The stage tests work on path text alone and use no
 * GL fixture. Programs made through ShaderManager are kept by id, so a number given to TestId must
 * not be reused for an unrelated program. Standard output is captured because a build prints
 * listings and uniform setters print complaints.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "GlTest.h"
#include "render/GlErrors.h"
#include "render/ShaderManager.h"

using namespace VLMEngine;
using namespace VLMEngine::Testing;

namespace
{

const std::string sharedVertex = "../lib/shaders/vertex-shader.vert";

// Ids of their own for programs that only these tests build.
ShaderId TestId(int n)
{
    // Numbers 0 to 7 go to the failure cases and 60 to the repeated build, while 50 has to stay
    // uncreated for the unknown-id test.
    return static_cast<ShaderId>(100 + n);
}

// The message CreateProgram raises, or empty text when it raised nothing.
std::string CreateError(ShaderId id, const std::vector<std::string>& paths)
{
    // Only std::runtime_error becomes text; another type of exception escapes and fails the
    // calling test.
    try
    {
        ShaderManager::CreateProgram(id, paths);
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    return {};
}

class ShaderProgramTest : public GlTest
{
};

TEST(ShaderTypeTest, ExtensionPicksTheStage)
{
    struct Case
    {
        const char* path;
        GLenum stage;
    };
    // The last dot decides the stage, so the dots in "../lib" and "dots.in.name" do not count.
    for (Case c : {Case{"../lib/shaders/a.vert", GL_VERTEX_SHADER}, Case{"x.frag", GL_FRAGMENT_SHADER},
                   Case{"x.tcont", GL_TESS_CONTROL_SHADER}, Case{"x.teval", GL_TESS_EVALUATION_SHADER},
                   Case{"x.geom", GL_GEOMETRY_SHADER}, Case{"x.comp", GL_COMPUTE_SHADER},
                   Case{"dots.in.name.frag", GL_FRAGMENT_SHADER}})
    {
        EXPECT_EQ(ShaderManager::GetShaderType(c.path), c.stage) << c.path;
    }
}

TEST(ShaderTypeTest, UnknownExtensionsAreRefusedByName)
{
    struct Case
    {
        const char* path;
        const char* message;
    };
    // A name without a dot is quoted whole behind one, and "x." leaves nothing after it. ".VERT"
    // is refused because matching heeds case.
    for (Case c : {Case{"noextension", "Unrecognized file shader file extension: .noextension"},
                   Case{"x.VERT", "Unrecognized file shader file extension: .VERT"},
                   Case{"x.glsl", "Unrecognized file shader file extension: .glsl"},
                   Case{"x.", "Unrecognized file shader file extension: ."}})
    {
        try
        {
            ShaderManager::GetShaderType(c.path);
            ADD_FAILURE() << c.path << " was accepted";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST_F(ShaderProgramTest, TheFiveProgramsBuildFromTheirFiles)
{
    testing::internal::CaptureStdout();
    // Font and InstancedParticles are created here; the other three programs looked up below are
    // left to Init. GetProgram throws for an id it does not know, which would fail the test in the
    // loop.
    ShaderManager().Init();
    ShaderProgram* font =
        ShaderManager::CreateProgram(ShaderId::Font, {sharedVertex, "../lib/shaders/font.frag"});
    ShaderProgram* particles = ShaderManager::CreateProgram(
        ShaderId::InstancedParticles,
        {"../lib/Shaders/instanced-particles.vert", "../lib/Shaders/instanced-particles.frag"});
    const std::string output = testing::internal::GetCapturedStdout();

    for (ShaderId id : {ShaderId::BasicColor, ShaderId::Font, ShaderId::AfterImage,
                        ShaderId::InstancedParticles, ShaderId::InkWave})
    {
        SCOPED_TRACE(static_cast<int>(id));
        ShaderProgram* program = ShaderManager::GetProgram(id);
        EXPECT_TRUE(program->linked);
        EXPECT_NE(program->handle, 0u);
    }
    EXPECT_EQ(ShaderManager::GetProgram(ShaderId::Font), font);
    EXPECT_EQ(ShaderManager::GetProgram(ShaderId::InstancedParticles), particles);
    // Each validated program lists its attributes and uniforms.
    EXPECT_NE(output.find("Index\t|\tName\n" + std::string(70, '-') + "\n0\t\tposition\n"), std::string::npos)
        << output;
    EXPECT_NE(output.find("Location\t|\tName\n"), std::string::npos);
    // A uniform setter prints this text for an absent name, so it must not turn up while programs
    // are being built.
    EXPECT_EQ(output.find("doesn't exist"), std::string::npos);
}

TEST_F(ShaderProgramTest, BuildFailuresNameTheCauseAndTheFiles)
{
    // Both broken files lack a semicolon and fail at compile time. unlinkable.frag compiles by
    // itself and fails only at linking, because the vertex stage does not supply its input.
    WriteText("broken.frag", "#version 450 core\nout vec4 c;\nvoid main() { c = vec4(1.0) }\n");
    WriteText("broken.vert", "#version 450 core\nvoid main() { gl_Position = vec4(1.0) }\n");
    std::filesystem::create_directories("folder.frag");
    // 2 << 20 is 2097152, and the version line with its newline adds 18, giving the 2097170 bytes
    // in the expected message.
    WriteText("huge.frag", "#version 450 core\n" + std::string(2 << 20, 'x'));
    WriteText("shader.comp", "#version 450 core\nlayout(local_size_x = 1) in;\nvoid main() {}\n");
    WriteText("unlinkable.frag", "#version 450 core\nin vec3 neverWritten;\nout vec4 c;\nvoid main() { c = "
                                 "vec4(neverWritten, 1.0); }\n");

    struct Case
    {
        std::vector<std::string> paths;
        std::string cause;
    };
    // Where both files are bad, the cause comes from the first in the list: missing.vert and
    // broken.vert are each reported ahead of broken.frag. The .comp extension is recognised, yet
    // that stage is refused here. Order matters, since a case's position becomes its TestId and
    // the log check after the loop relies on position 4 being the valid vertex shader with
    // broken.frag.
    const std::vector<Case> cases = {
        {{sharedVertex, "missing.frag"}, "File not found: missing.frag\n"},
        {{"missing.vert", "broken.frag"}, "File not found: missing.vert\n"},
        {{sharedVertex, "folder.frag"}, "Error opening file folder.frag: "},
        {{sharedVertex, "huge.frag"}, "Error opening file huge.frag: it holds 2097170 bytes, more than"},
        {{sharedVertex, "broken.frag"}, "Fragment shader compilation failed\n"},
        {{"broken.vert", "broken.frag"}, "Vertex shader compilation failed\n"},
        {{"shader.comp"}, "Incorrect shader type\n"},
        {{sharedVertex, "unlinkable.frag"}, "Failed to link shader program\n"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.paths.back());
        const std::string message = CreateError(TestId(n++), c.paths);
        const std::string heading = "Unable to compile/link/validate shader programs\n" + c.cause;
        // Only the start and the end are compared, because the text between them can hold the
        // driver's log, which varies between machines.
        EXPECT_EQ(message.substr(0, heading.size()), heading) << message;
        std::string files = "Shader filenames: \n";
        for (const std::string& path : c.paths)
            files += path + "\n";
        // Stops the test before the unsigned subtraction below could wrap on a message that is too
        // short or empty.
        ASSERT_GE(message.size(), files.size());
        EXPECT_EQ(message.substr(message.size() - files.size()), files) << message;
    }
    // The driver's own words follow the compile failure.
    const std::string broken = ShaderManager::GetProgram(TestId(4))->log;
    EXPECT_GT(broken.size(), std::string("Fragment shader compilation failed\n").size()) << broken;
}

TEST_F(ShaderProgramTest, UnknownIdIsRefused)
{
    try
    {
        ShaderManager::GetProgram(TestId(50));
        ADD_FAILURE() << "an id never created was found";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Shader could not be found");
    }
}

TEST_F(ShaderProgramTest, MissingUniformIsReportedAndTheDrawGoesOn)
{
    ShaderProgram program;
    ASSERT_TRUE(program.CompileShaderFromString(GL_VERTEX_SHADER,
                                                "#version 450 core\nlayout(location = 0) in vec2 p;\nvoid "
                                                "main() { gl_Position = vec4(p, 0.0, 1.0); }\n"));
    ASSERT_TRUE(program.CompileShaderFromString(
        GL_FRAGMENT_SHADER,
        "#version 450 core\nuniform vec4 tint;\nout vec4 c;\nvoid main() { c = tint; }\n"));
    // The shaders came from strings, so Build gets an empty list. This first capture swallows what
    // the build prints and leaves the second with the setters' text alone; clearing GL errors
    // likewise ties the later glGetError to the setters.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(program.Build({}));
    program.Use();
    ClearGlErrors();
    testing::internal::GetCapturedStdout();

    testing::internal::CaptureStdout();
    program.SetUniformFloat("alpha", 0.5f);
    program.SetUniformVec4("tint", glm::vec4(1.0f));
    program.SetUniformMat4("projection", glm::mat4(1.0f));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output, "Uniform variable alpha doesn't exist\nUniform variable projection doesn't exist\n");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glUseProgram(0);
}

TEST_F(ShaderProgramTest, UnlinkedProgramIsNotMadeCurrent)
{
    ShaderProgram program;
    ASSERT_TRUE(program.CompileShaderFromString(
        GL_VERTEX_SHADER, "#version 450 core\nvoid main() { gl_Position = vec4(0.0); }\n"));
    // Build was not called, so the program is compiled but not linked. Making program 0 current
    // gives a known start, and current begins at -1 so that a query that wrote nothing could not
    // pass for 0.
    glUseProgram(0);
    program.Use();
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
}

TEST_F(ShaderProgramTest, BuildingAgainDoesNotLinkAgain)
{
    WriteText("plain.frag", "#version 450 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n");
    // The uniform feeds gl_Position so that a linker would keep it; a second link would then give
    // it a valid location.
    WriteText("extra.geom", "#version 450 core\nlayout(points) in;\nlayout(points, max_vertices = 1) out;\n"
                            "uniform float onlyInTheSecondBuild;\n"
                            "void main() { gl_Position = vec4(onlyInTheSecondBuild); EmitVertex(); }\n");
    testing::internal::CaptureStdout();
    ShaderProgram* program = ShaderManager::CreateProgram(TestId(60), {sharedVertex, "plain.frag"});
    const GLuint handle = program->handle;
    EXPECT_EQ(ShaderManager::CreateProgram(TestId(60), {"extra.geom"}), program);
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(program->handle, handle);
    EXPECT_TRUE(program->linked);
    // The stage was compiled and attached, but the linked code is the first build's.
    GLint attached = 0;
    glGetProgramiv(handle, GL_ATTACHED_SHADERS, &attached);
    // The count is the first build's two stages plus the geometry stage. Uniform locations
    // describe the last link, so the new name stays unknown while "projection" from the shared
    // vertex shader is still found.
    EXPECT_EQ(attached, 3);
    EXPECT_EQ(glGetUniformLocation(handle, "onlyInTheSecondBuild"), -1);
    EXPECT_GE(glGetUniformLocation(handle, "projection"), 0);
}

} // namespace
