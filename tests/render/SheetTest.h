#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "GlTest.h"
#include "render/MeshManager.h"
#include "render/ShaderManager.h"
#include "render/SpriteSource.h"
#include "render/SpriteSourceManager.h"
#include "render/TextureManager.h"

namespace VLMEngine::Testing
{

// GL tests that draw sheet cells with the sprite program: the quad and line meshes, the BasicColor
// program, and empty texture, alias and sheet tables at the start and end of every test.
class SheetTest : public GlTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes an image into the scratch tree's textures folder and returns the path the code uses.
    std::string WriteImage(const std::string& file, int width, int height,
                           const std::vector<Rgba>& pixels) const;
    // The code's path for a file in the textures folder.
    static std::string ImagePath(const std::string& file) { return TextureManager::texturesFolder + file; }

    // Draws one cell on the unit quad as a sprite is drawn, with an identity projection: the default
    // transformation fills the whole target.
    static void
    DrawCell(SpriteSource& sheet, int frame, bool flipX = false, bool flipY = false,
             const glm::mat4& transformation = glm::mat4(glm::vec4(2, 0, 0, 0), glm::vec4(0, 2, 0, 0),
                                                         glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1)),
             glm::vec4 color = glm::vec4(0.0f), float alpha = 1.0f);

    // A program built once per process; later tests reuse it.
    static ShaderProgram* Program(ShaderId id);

    ShaderProgram* basicColor = nullptr;
};

// The common colours of the test images.
inline constexpr Rgba red{255, 0, 0, 255};
inline constexpr Rgba green{0, 255, 0, 255};
inline constexpr Rgba blue{0, 0, 255, 255};
inline constexpr Rgba white{255, 255, 255, 255};
inline constexpr Rgba black{0, 0, 0, 255};

} // namespace VLMEngine::Testing
