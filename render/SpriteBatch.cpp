#include "render/SpriteBatch.h"

#include <algorithm>
#include <cstddef>
#include <iostream>

#include "render/MeshManager.h"
#include "render/ShaderManager.h"
#include "render/ShaderProgram.h"
#include "render/Sprite.h"
#include "render/SpriteSource.h"
#include "render/TextureManager.h"

namespace VLMEngine
{

namespace
{
// The batching program, built the first time a batch is drawn. Its attribute and uniform lists are
// not printed: a frame writes nothing to standard output. A failure raises as for every program.
ShaderProgram* BatchProgram()
{
    if (auto found = ShaderManager::programs.find(ShaderId::SpriteBatch);
        found != ShaderManager::programs.end() && found->second.linked)
        return &found->second;
    struct Quiet
    {
        std::streambuf* out = std::cout.rdbuf(nullptr);
        ~Quiet() { std::cout.rdbuf(out); }
    } quiet;
    return ShaderManager::CreateProgram(
        ShaderId::SpriteBatch, {"../lib/shaders/sprite-batch.vert", "../lib/shaders/sprite-batch.frag"});
}
} // namespace

void SpriteBatch::Add(const Sprite& sprite)
{
    glm::mat4 model;
    glm::mat4 spriteProjection;
    const bool spriteGui = sprite.Placement(model, spriteProjection);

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
}

void SpriteBatch::Flush()
{
    if (instances.empty())
        return;
    if (vao == 0)
        MakeObjects();

    if (!programCurrent)
    {
        program->Use();
        programCurrent = true;
    }
    program->SetUniformMat4("projection", projection);
    // The sheet's texture stays on its unit from one batch to the next until other code draws.
    if (boundTexture == 0 || source->textureKey != boundKey)
    {
        boundTexture =
            BindTexture(source->textureKey, program->FindUniform("texture_2D"), SpriteSource::textureUnit);
        boundKey = source->textureKey;
    }
    UseMesh(meshIndex);
    FillIndices(instances.size());

    // A fresh store each time, so that a draw still reading the previous batch's records never
    // holds this one up.
    glNamedBufferData(instanceBuffer, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                      instances.data(), GL_STREAM_DRAW);
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, instanceBuffer);
    const Mesh& mesh = *MeshManager::meshes[static_cast<size_t>(meshIndex)];
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 1, mesh.vertexBuffer.name);
    glBindVertexArray(vao);
    // Each sprite is a strip of its own, cut from the next by the restart index, so it is
    // rasterised exactly as its own draw of the mesh would be.
    glEnable(GL_PRIMITIVE_RESTART_FIXED_INDEX);
    glDrawElements(mesh.drawMode, static_cast<GLsizei>(instances.size() * (meshIndices.size() + 1)),
                   GL_UNSIGNED_INT, nullptr);
    glDisable(GL_PRIMITIVE_RESTART_FIXED_INDEX);

    spritesDrawn += static_cast<int64_t>(instances.size());
    ++drawsIssued;
    instances.clear();
    source = nullptr;
}

void SpriteBatch::Interrupt()
{
    Flush();
    if (programCurrent)
        glUseProgram(0);
    programCurrent = false;
    boundTexture = 0;
}

void SpriteBatch::BeginPass()
{
    Interrupt();
    // The meshes may have been built again since the last pass.
    attachedMesh = -1;
}

void SpriteBatch::MakeObjects()
{
    program = BatchProgram();
    glCreateVertexArrays(1, &vao);
    glCreateBuffers(1, &instanceBuffer);
    glCreateBuffers(1, &indexBuffer);
    glVertexArrayElementBuffer(vao, indexBuffer);
}

void SpriteBatch::UseMesh(int index)
{
    if (index == attachedMesh)
        return;
    // Positions fill the first half of the mesh's vertex buffer, texture coordinates the second.
    const Mesh& mesh = *MeshManager::meshes[static_cast<size_t>(index)];
    std::vector<uint16_t> indices(static_cast<size_t>(mesh.IndexCount()));
    glGetNamedBufferSubData(mesh.elementBuffer.name, 0, static_cast<GLsizeiptr>(indices.size() * 2),
                            indices.data());
    meshIndices.assign(indices.begin(), indices.end());
    meshVertexCount = mesh.vertexBuffer.size / 16;
    program->SetUniformInt("meshVertexCount", meshVertexCount);
    indexedSprites = 0;
    attachedMesh = index;
}

void SpriteBatch::FillIndices(size_t count)
{
    if (count <= indexedSprites)
        return;
    // Grown in steps so that a growing scene does not rewrite the list every frame.
    const size_t sprites = std::max(count, indexedSprites * 2);
    std::vector<uint32_t> list;
    list.reserve(sprites * (meshIndices.size() + 1));
    for (size_t sprite = 0; sprite < sprites; ++sprite)
    {
        for (const uint32_t corner : meshIndices)
            list.push_back(static_cast<uint32_t>(sprite) * static_cast<uint32_t>(meshVertexCount) + corner);
        list.push_back(0xFFFFFFFFu);
    }
    glNamedBufferData(indexBuffer, static_cast<GLsizeiptr>(list.size() * sizeof(uint32_t)), list.data(),
                      GL_STATIC_DRAW);
    indexedSprites = sprites;
}

} // namespace VLMEngine
