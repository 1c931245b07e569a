#include "render/SpriteBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <utility>

#include "render/MeshManager.h"
#include "render/RenderManager.h"
#include "render/ShaderManager.h"
#include "render/ShaderProgram.h"
#include "render/Sprite.h"
#include "render/SpriteSource.h"
#include "render/TextureManager.h"

namespace VLMEngine
{

namespace
{
// A batching program, built the first time a batch needs it. Its attribute and uniform lists are
// not printed: a frame writes nothing to standard output. A failure raises as for every program.
ShaderProgram* BatchProgram(ShaderId id, const char* fragmentFile)
{
    if (auto found = ShaderManager::programs.find(id);
        found != ShaderManager::programs.end() && found->second.linked)
        return &found->second;
    struct Quiet
    {
        std::streambuf* out = std::cout.rdbuf(nullptr);
        ~Quiet() { std::cout.rdbuf(out); }
    } quiet;
    return ShaderManager::CreateProgram(id, {"../lib/shaders/sprite-batch.vert", fragmentFile});
}

// Whether the sprite shows its whole texture: a cell of offset 0 and scale 1 maps every texture
// coordinate to itself.
bool ShowsWholeTexture(glm::vec2 offset, glm::vec2 scale)
{
    return offset == glm::vec2(0.0f) && scale == glm::vec2(1.0f);
}

// Whether the sprite's colouring leaves the texel as it is: a tint of alpha 0 (any finite colour
// then weighs nothing in the mix) and full alpha.
bool LeavesTexelAsItIs(const Sprite& sprite)
{
    return sprite.color.a == 0.0f && std::isfinite(sprite.color.r) && std::isfinite(sprite.color.g) &&
           std::isfinite(sprite.color.b) && sprite.alpha == 1.0f;
}

bool FiniteTint(const Sprite& sprite)
{
    return std::isfinite(sprite.color.r) && std::isfinite(sprite.color.g) && std::isfinite(sprite.color.b) &&
           std::isfinite(sprite.color.a);
}

// Whether the texture is loaded and every pixel of it opaque; one not loaded yet counts as not.
bool OpaqueTexture(const std::string& key)
{
    const auto found = TextureManager::textures.find(key);
    return found != TextureManager::textures.end() && found->second->opaque;
}
} // namespace

bool SpriteBatch::ShowsNothing(const Sprite& sprite)
{
    return sprite.alpha == 0.0f && FiniteTint(sprite);
}

bool SpriteBatch::BlendsBySourceAlpha()
{
    if (!glIsEnabled(GL_BLEND))
        return false;
    GLint sourceRgb = 0, targetRgb = 0, sourceAlpha = 0, targetAlpha = 0, equationRgb = 0, equationAlpha = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &sourceRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &targetRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &sourceAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &targetAlpha);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &equationRgb);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &equationAlpha);
    return sourceRgb == GL_SRC_ALPHA && targetRgb == GL_ONE_MINUS_SRC_ALPHA && sourceAlpha == GL_SRC_ALPHA &&
           targetAlpha == GL_ONE_MINUS_SRC_ALPHA && equationRgb == GL_FUNC_ADD &&
           equationAlpha == GL_FUNC_ADD;
}

bool SpriteBatch::BlendsBySourceAlphaNow()
{
    if (blendsBySourceAlpha < 0)
        blendsBySourceAlpha = BlendsBySourceAlpha() ? 1 : 0;
    return blendsBySourceAlpha == 1;
}

bool SpriteBatch::CoversOpaquely(const Sprite& sprite)
{
    return sprite.alpha == 1.0f && FiniteTint(sprite) && sprite.source != nullptr &&
           OpaqueTexture(sprite.source->textureKey);
}

bool SpriteBatch::CanBatch(GLenum mode)
{
    return mode == GL_TRIANGLES || mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN;
}

void SpriteBatch::Add(const Sprite& sprite)
{
    glm::mat4 model;
    glm::mat4 spriteProjection;
    const bool spriteGui = sprite.Placement(model, spriteProjection);
    if (RenderManager::fillOnlyWhatShows && ShowsNothing(sprite) && BlendsBySourceAlphaNow())
    {
        // Drawn, it would leave every pixel as it is; its sheet shows its frame all the same.
        sprite.source->frame = sprite.frame;
        ++spritesSkipped;
        return;
    }

    // A batch is one texture, one mesh and one projection; the projection of world sprites carries
    // their layer.
    const bool fits = !instances.empty() && sprite.meshIndex == meshIndex && spriteGui == gui &&
                      spriteProjection == projection &&
                      (sprite.source == source || sprite.source->textureKey == source->textureKey);
    if (!fits)
    {
        Flush();
        meshIndex = sprite.meshIndex;
        source = sprite.source;
        gui = spriteGui;
        projection = spriteProjection;
    }

    // Every user of a sheet stores its frame into it before drawing, as the sprite's own Draw does.
    sprite.source->frame = sprite.frame;
    Instance& instance = instances.emplace_back();
    instance.transformation = model;
    glm::vec2 offset;
    glm::vec2 scale;
    sprite.source->Cell(sprite.flipX, sprite.flipY, offset, scale);
    instance.color[0] = sprite.color.r;
    instance.color[1] = sprite.color.g;
    instance.color[2] = sprite.color.b;
    instance.color[3] = sprite.color.a;
    instance.cell[0] = offset.x;
    instance.cell[1] = offset.y;
    instance.cell[2] = scale.x;
    instance.cell[3] = scale.y;
    instance.alpha = sprite.alpha;
    wholeTexture = wholeTexture && ShowsWholeTexture(offset, scale);
    untinted = untinted && LeavesTexelAsItIs(sprite);
    opaque = opaque && sprite.alpha == 1.0f && FiniteTint(sprite);
}

void SpriteBatch::Flush()
{
    if (instances.empty())
        return;
    if (vao == 0)
        MakeObjects();

    UseMesh(meshIndex);
    const bool textureOnly = wholeTexture && untinted;
    if (textureOnly)
        UseProgram(
            BatchProgram(ShaderId::SpriteBatchTextureOnly, "../lib/shaders/sprite-batch-texture-only.frag"));
    else if (wholeTexture)
        UseProgram(BatchProgram(ShaderId::SpriteBatchWholeTexture,
                                "../lib/shaders/sprite-batch-whole-texture.frag"));
    else
        UseProgram(BatchProgram(ShaderId::SpriteBatch, "../lib/shaders/sprite-batch.frag"));
    current->SetUniformMat4("projection", projection);
    // The sheet's texture stays on its unit from one batch to the next until other code draws.
    if (boundTexture == 0 || source->textureKey != boundKey)
    {
        boundTexture =
            BindTexture(source->textureKey, current->FindUniform("texture_2D"), SpriteSource::textureUnit);
        boundKey = source->textureKey;
    }
    FillIndices(instances.size());

    const GLuint records = NextRecordBuffer();
    glNamedBufferData(records, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                      GL_STREAM_DRAW);
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, records);
    const Mesh& mesh = *MeshManager::meshes[static_cast<size_t>(meshIndex)];
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 1, mesh.vertexBuffer.name);
    glBindVertexArray(vao);
    // Fragments of alpha 1 blend to exactly themselves, so an opaque batch is written as it is, which
    // spares the rasteriser reading the target back.
    const bool unblended = RenderManager::fillOnlyWhatShows && opaque && OpaqueTexture(source->textureKey) &&
                           BlendsBySourceAlphaNow();
    if (unblended)
        glDisable(GL_BLEND);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(instances.size() * meshTriangles.size()),
                   GL_UNSIGNED_INT, nullptr);
    if (unblended)
    {
        glEnable(GL_BLEND);
        ++opaqueDraws;
    }

    spritesDrawn += static_cast<int64_t>(instances.size());
    ++drawsIssued;
    if (textureOnly)
        ++textureOnlyDraws;
    else if (wholeTexture)
        ++wholeTextureDraws;
    instances.clear();
    source = nullptr;
    wholeTexture = true;
    untinted = true;
    opaque = true;
}

void SpriteBatch::Interrupt()
{
    Flush();
    if (current != nullptr)
        glUseProgram(0);
    current = nullptr;
    boundTexture = 0;
    blendsBySourceAlpha = -1;
}

void SpriteBatch::BeginPass()
{
    Interrupt();
    // The meshes may have been built again since the last pass.
    attachedMesh = -1;
    recordBuffersUsed = 0;
}

void SpriteBatch::MakeObjects()
{
    glCreateVertexArrays(1, &vao);
    glCreateBuffers(1, &indexBuffer);
    glVertexArrayElementBuffer(vao, indexBuffer);
}

void SpriteBatch::UseProgram(ShaderProgram* next)
{
    if (next == current)
        return;
    next->Use();
    current = next;
    next->SetUniformInt("meshVertexCount", meshVertexCount);
    // The texture is bound again, which also points this program's sampler at its unit.
    boundTexture = 0;
}

void SpriteBatch::UseMesh(int index)
{
    if (index == attachedMesh)
        return;
    const Mesh& mesh = *MeshManager::meshes[static_cast<size_t>(index)];
    const std::vector<uint16_t>& indices = mesh.indices;

    // The mesh's primitives as a list of triangles, each with its corners in the order the mesh's
    // own draw gives them (a strip's odd triangles swap their first two corners, so that the last
    // corner stays the newest, as drawn).
    std::vector<uint32_t> triangles;
    const size_t count = indices.size();
    for (size_t i = 0; i + 2 < count; i += mesh.drawMode == GL_TRIANGLES ? 3 : 1)
    {
        if (mesh.drawMode == GL_TRIANGLE_FAN)
            triangles.insert(triangles.end(), {indices[0], indices[i + 1], indices[i + 2]});
        else if (mesh.drawMode == GL_TRIANGLE_STRIP && i % 2 == 1)
            triangles.insert(triangles.end(), {indices[i + 1], indices[i], indices[i + 2]});
        else
            triangles.insert(triangles.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    // Positions fill the first half of the mesh's vertex buffer, texture coordinates the second.
    const int vertexCount = mesh.vertexBuffer.size / 16;
    attachedMesh = index;
    // The index list made for the same triangles serves again (a pass starts by listing the mesh
    // anew, and the scene's sprites nearly always share one mesh).
    if (triangles == meshTriangles && vertexCount == meshVertexCount)
        return;
    meshTriangles = std::move(triangles);
    meshVertexCount = vertexCount;
    if (current != nullptr)
        current->SetUniformInt("meshVertexCount", meshVertexCount);
    indexedSprites = 0;
}

void SpriteBatch::FillIndices(size_t count)
{
    if (count <= indexedSprites)
        return;
    // Grown in steps so that a growing scene does not rewrite the list every frame.
    const size_t sprites = std::max(count, indexedSprites * 2);
    std::vector<uint32_t> list;
    list.reserve(sprites * meshTriangles.size());
    for (size_t sprite = 0; sprite < sprites; ++sprite)
    {
        const auto first = static_cast<uint32_t>(sprite) * static_cast<uint32_t>(meshVertexCount);
        for (const uint32_t corner : meshTriangles)
            list.push_back(first + corner);
    }
    glNamedBufferData(indexBuffer, static_cast<GLsizeiptr>(list.size() * sizeof(uint32_t)), list.data(),
                      GL_STATIC_DRAW);
    indexedSprites = sprites;
}

GLuint SpriteBatch::NextRecordBuffer()
{
    // Giving new data to a buffer that a draw still to be rasterised reads makes the software
    // rasteriser finish that draw first; so each batch of a pass has a buffer of its own, which the
    // same batch of the next pass, a frame later, finds long since drawn from.
    if (recordBuffersUsed == recordBuffers.size())
    {
        GLuint buffer = 0;
        glCreateBuffers(1, &buffer);
        recordBuffers.push_back(buffer);
    }
    return recordBuffers[recordBuffersUsed++];
}

} // namespace VLMEngine
