#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

namespace VLMEngine
{

class ShaderProgram;

// A sprite sheet: one texture cut into rows x columns equal cells. Frame f is the cell in column
// f mod columns and row f div columns, row 0 at the top of the image. One sheet is shared by all its
// users, so each stores its own frame into `frame` right before SetUniforms.
class SpriteSource
{
public:
    // Loads the image at `imagePath` when it is new. The cell size is fixed here.
    SpriteSource(uint32_t rows, uint32_t columns, const std::string& name, const std::string& imagePath);

    // Sets "textureOffset_", "textureScale" and "texture_2D" (texture unit 6) on `program`, which
    // must be current, for `frame`; a flipped axis runs backward across the same cell.
    void SetUniforms(ShaderProgram& program, bool flipX, bool flipY) const;
    // What SetUniforms gives "textureOffset_" and "textureScale": the texture coordinate of the quad
    // times `scale` plus `offset` runs across the cell of `frame`.
    void Cell(bool flipX, bool flipY, glm::vec2& offset, glm::vec2& scale) const;

    // Shows another image with the same grid.
    void SetTexture(const std::string& imagePath);

    static constexpr unsigned textureUnit = 6;

    int frame = 0;
    // The editor may change the grid in place; the cell size stays the one computed at construction.
    // A dimension of 0 is drawn as if it were 1.
    uint32_t rows = 1;
    uint32_t columns = 1;
    std::string textureKey; // key in TextureManager::textures
    float cellWidth = 1.0f;
    float cellHeight = 1.0f;
    std::string name; // the alias the sheet was created for
};

} // namespace VLMEngine
