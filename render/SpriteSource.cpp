/*
 * Turns a frame number into the texture offset and scale that pick one cell out of a sheet, and
 * hands both to a shader program along with the sheet's texture. Cell does the arithmetic without
 * touching OpenGL, and SetUniforms sends its result. The sheet holds just the key of its texture;
 * the texture itself stays with TextureManager.
 */
#include "render/SpriteSource.h"

#include <algorithm>

#include "render/ShaderProgram.h"
#include "render/TextureManager.h"

namespace VLMEngine
{

// The counts are stored as given, so a 0 stays 0 in the fields; only the divisions here treat it
// as 1. Four columns give a cellWidth of 0.25.
SpriteSource::SpriteSource(uint32_t rowCount, uint32_t columnCount, const std::string& sheetName,
                           const std::string& imagePath)
    : rows(rowCount), columns(columnCount), textureKey(TextureManager::GetTexture(imagePath)),
      cellWidth(1.0f / static_cast<float>(std::max(columnCount, 1u))),
      cellHeight(1.0f / static_cast<float>(std::max(rowCount, 1u))), name(sheetName)
{
}

void SpriteSource::Cell(bool flipX, bool flipY, glm::vec2& offset, glm::vec2& scale) const
{
    const float sx = flipX ? -cellWidth : cellWidth;
    const float sy = flipY ? -cellHeight : cellHeight;
    // The public counts can be 0 at this point, and the remainder and division below need at least
    // 1.
    const uint32_t columnCount = std::max(columns, 1u);
    const uint32_t rowCount = std::max(rows, 1u);
    const uint32_t f = static_cast<uint32_t>(frame);
    // With 4 columns, 2 rows and frame 5, column and row are both 1. Unflipped, x has offset 0.25
    // and scale 0.25; flipped, offset 0.5 and scale -0.25, which runs from 0.5 back to 0.25.
    const uint32_t column = f % columnCount;
    const uint32_t row = f / columnCount;

    // Unflipped, the cell's top-left corner; flipped, the opposite edge on that axis, so that
    // coordinate x scale + offset runs backward across the same cell.
    offset =
        glm::vec2(static_cast<float>(column) / static_cast<float>(columnCount) + cellWidth / 2.0f - sx / 2.0f,
                  static_cast<float>(row) / static_cast<float>(rowCount) + cellHeight / 2.0f - sy / 2.0f);
    scale = glm::vec2(sx, sy);
}

void SpriteSource::SetUniforms(ShaderProgram& program, bool flipX, bool flipY) const
{
    glm::vec2 offset;
    glm::vec2 scale;
    Cell(flipX, flipY, offset, scale);
    program.SetUniformVec2("textureOffset_", offset);
    program.SetUniformVec2("textureScale", scale);
    // The sampler is set with glUniform1i, which acts on whichever program is current, hence the
    // need for `program` to be that one.
    BindTexture(textureKey, program.FindUniform("texture_2D"), textureUnit);
}

void SpriteSource::SetTexture(const std::string& imagePath)
{
    textureKey = TextureManager::GetTexture(imagePath);
}

} // namespace VLMEngine
