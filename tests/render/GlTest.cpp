/*
 * Hands the rendering tests a current OpenGL context, a temporary directory tree and an offscreen
 * target that can be read back. SetUp must run first: it gets the context, then builds the tree
 * and moves the process into it. UseTarget leaves its framebuffer bound, which is where later
 * draws land and where Pixel reads. TearDown releases the target and the tree but keeps the
 * context, so it also resets GL state that the next test would inherit.
 */
#include "GlTest.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <GLFW/glfw3.h>
#include <stb_image_write.h>

namespace VLMEngine::Testing
{

namespace
{

// Null until the first SetUp creates it; shared by the whole process and not destroyed here.
GLFWwindow* window = nullptr;

void EnsureContext()
{
    if (window)
    {
        glfwMakeContextCurrent(window);
        return;
    }
    // No shader cache: the driver would write it under the user's home, a path shared by every test
    // run, from a thread of its own that may still be writing when the leak checker stops the world.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    if (!glfwInit())
        throw std::runtime_error(
            "GLFW could not start: is there a display? (run under tools/with-display.sh)");
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 5);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window = glfwCreateWindow(32, 32, "render tests", nullptr, nullptr);
    if (!window)
        throw std::runtime_error("No OpenGL 4.5 core context could be created");
    glfwMakeContextCurrent(window);
    // Makes GLEW look up entry points directly instead of relying on the extension string, which
    // core profiles no longer offer.
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK)
        throw std::runtime_error("GLEW could not load the OpenGL functions");
    // glewInit can leave an error behind on a core context; draining the queue keeps it from being
    // blamed on a test.
    while (glGetError() != GL_NO_ERROR)
    {
    }
}

} // namespace

void GlTest::SetUp()
{
    EnsureContext();

    previousDirectory = std::filesystem::current_path();
    // Made absolute while the old working directory still holds: it becomes the target of the
    // link, and a relative one would be resolved from the scratch tree.
    const std::filesystem::path lib = std::filesystem::absolute("../lib");
    ASSERT_TRUE(std::filesystem::exists(lib / "shaders")) << "run the tests from the build folder";

    std::string pattern = (std::filesystem::temp_directory_path() / "ossivane-render-XXXXXX").string();
    // mkdtemp overwrites the X characters in place. root is assigned only after it succeeds, so
    // TearDown never removes a directory that was not created here.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    std::filesystem::create_directories(TexturesFolder());
    std::filesystem::create_directories(DataFolder() / "SceneData");
    std::filesystem::create_directories(root / "run");
    std::filesystem::create_directory_symlink(lib, root / "lib");
    std::filesystem::current_path(root / "run");
}

void GlTest::TearDown()
{
    if (framebuffer)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &colour);
        framebuffer = colour = 0;
    }
    glUseProgram(0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Leaves the scratch tree before it is deleted, and lets the next SetUp resolve "../lib" from
    // the build folder again.
    if (!previousDirectory.empty())
        std::filesystem::current_path(previousDirectory);
    if (!root.empty())
    {
        std::error_code ignored;
        // Removes the lib link itself, not the shaders behind it. The error code overload keeps a
        // failed cleanup from throwing.
        std::filesystem::remove_all(root, ignored);
    }
}

void GlTest::UseTarget(int width, int height, Rgba clear)
{
    if (!framebuffer)
    {
        glCreateFramebuffers(1, &framebuffer);
    }
    else
    {
        // Texture storage is immutable, so a second call in one test needs a new texture even for
        // the same size; the framebuffer is reused.
        glDeleteTextures(1, &colour);
    }
    glCreateTextures(GL_TEXTURE_2D, 1, &colour);
    glTextureStorage2D(colour, 1, GL_RGBA8, width, height);
    glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, colour, 0);
    ASSERT_EQ(glCheckNamedFramebufferStatus(framebuffer, GL_FRAMEBUFFER),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

Rgba GlTest::Pixel(int x, int y) const
{
    Rgba pixel{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

void GlTest::WritePng(const std::filesystem::path& file, int width, int height,
                      const std::vector<Rgba>& pixels)
{
    // The PNG writer gets a bare pointer and would read past the end of a shorter vector.
    ASSERT_EQ(pixels.size(), static_cast<size_t>(width * height));
    ASSERT_NE(stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4), 0) << file;
}

void GlTest::WriteText(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << file;
}

std::string GlTest::ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    // A file that cannot be opened gives an empty string, not a test failure.
    text << in.rdbuf();
    return text.str();
}

::testing::AssertionResult ColourNear(const Rgba& actual, const Rgba& expected, int tolerance)
{
    for (int i = 0; i < 4; ++i)
    {
        // The limit is inclusive and applies to each channel, alpha too: with tolerance 3, 125
        // matches 128 and 124 does not.
        if (std::abs(int(actual[i]) - int(expected[i])) > tolerance)
        {
            return ::testing::AssertionFailure()
                   << "colour (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
                   << int(actual.a) << ") is not within " << tolerance << " of (" << int(expected.r) << ", "
                   << int(expected.g) << ", " << int(expected.b) << ", " << int(expected.a) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace VLMEngine::Testing
