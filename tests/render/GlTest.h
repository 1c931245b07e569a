#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

namespace VLMEngine::Testing
{

using Rgba = glm::u8vec4;

// Base of the tests that need OpenGL. The first one in a process opens a small hidden window with
// an OpenGL 4.5 core context (under the display that tools/with-display.sh provides); the context
// stays current for the rest of the process, so programs built by one test remain valid in the next.
//
// Each test also runs inside its own scratch tree laid out like the game's run-time tree:
//   <tmp>/run/            the working directory during the test
//   <tmp>/Resources/...   Assets/Textures and Data/SceneData, empty
//   <tmp>/lib             a link to the repository's lib/ (the shader sources)
// so the code's fixed relative paths ("..\Resources\...", "../lib/shaders/...") find test files and
// nothing is written into the source tree.
class GlTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An offscreen colour target of the given size, bound for drawing and reading, with the viewport
    // covering it and cleared to `clear`.
    void UseTarget(int width, int height, Rgba clear = {0, 0, 0, 255});
    // One pixel of the target; (0, 0) is the bottom-left corner.
    Rgba Pixel(int x, int y) const;

    // Paths inside the scratch tree.
    std::filesystem::path Root() const { return root; }
    std::filesystem::path TexturesFolder() const { return root / "Resources" / "Assets" / "Textures"; }
    std::filesystem::path DataFolder() const { return root / "Resources" / "Data"; }

    // Writes an RGBA image, rows from the top, as a PNG file.
    static void WritePng(const std::filesystem::path& file, int width, int height,
                         const std::vector<Rgba>& pixels);
    static void WriteText(const std::filesystem::path& file, const std::string& text);
    static std::string ReadText(const std::filesystem::path& file);

private:
    std::filesystem::path root;
    std::filesystem::path previousDirectory;
    GLuint framebuffer = 0;
    GLuint colour = 0;
};

// The colour with its alpha ignored: under blending the target's alpha follows its own equation.
inline Rgba Opaque(Rgba colour)
{
    return {colour.r, colour.g, colour.b, 255};
}

// Tolerant comparison of colours read back from the target (linear filtering and blending round).
::testing::AssertionResult ColourNear(const Rgba& actual, const Rgba& expected, int tolerance = 3);

} // namespace VLMEngine::Testing
