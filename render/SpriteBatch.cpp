#include "render/SpriteBatch.h"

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
constexpr GLuint vertexBinding = 0;
constexpr GLuint coordinateBinding = 1;
constexpr GLuint instanceBinding = 2;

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

    // A fresh store each time, so that a draw still reading the previous batch's records never
    // holds this one up.
    glNamedBufferData(instanceBuffer, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                      instances.data(), GL_STREAM_DRAW);
    const Mesh& mesh = *MeshManager::meshes[static_cast<size_t>(meshIndex)];
    glBindVertexArray(vao);
    glDrawElementsInstanced(mesh.drawMode, mesh.IndexCount(), GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(instances.size()));

    instancesDrawn += static_cast<int64_t>(instances.size());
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
    attachedMesh = -1;
}

void SpriteBatch::MakeObjects()
{
    program = BatchProgram();
    glCreateVertexArrays(1, &vao);
    glCreateBuffers(1, &instanceBuffer);

    // The mesh's own layout: two-float positions and texture coordinates, each on a binding point of
    // its own (UseMesh points them at the mesh's buffer).
    for (const GLuint attribute : {vertexBinding, coordinateBinding})
    {
        glEnableVertexArrayAttrib(vao, attribute);
        glVertexArrayAttribFormat(vao, attribute, 2, GL_FLOAT, GL_FALSE, 0);
        glVertexArrayAttribBinding(vao, attribute, attribute);
    }

    // The instance records, advancing once per instance.
    glVertexArrayVertexBuffer(vao, instanceBinding, instanceBuffer, 0, sizeof(Instance));
    glVertexArrayBindingDivisor(vao, instanceBinding, 1);
    const auto attribute = [&](GLuint location, GLint components, size_t offset)
    {
        glEnableVertexArrayAttrib(vao, location);
        glVertexArrayAttribFormat(vao, location, components, GL_FLOAT, GL_FALSE, static_cast<GLuint>(offset));
        glVertexArrayAttribBinding(vao, location, instanceBinding);
    };
    for (GLuint column = 0; column < 4; ++column)
        attribute(2 + column, 4, offsetof(Instance, transformation) + column * sizeof(glm::vec4));
    attribute(6, 4, offsetof(Instance, color));
    attribute(7, 4, offsetof(Instance, cell));
    attribute(8, 1, offsetof(Instance, alpha));
}

void SpriteBatch::UseMesh(int index)
{
    if (index == attachedMesh)
        return;
    // Positions fill the first half of the mesh's vertex buffer, texture coordinates the second.
    const Mesh& mesh = *MeshManager::meshes[static_cast<size_t>(index)];
    glVertexArrayVertexBuffer(vao, vertexBinding, mesh.vertexBuffer.name, 0, 8);
    glVertexArrayVertexBuffer(vao, coordinateBinding, mesh.vertexBuffer.name, mesh.vertexBuffer.size / 2, 8);
    glVertexArrayElementBuffer(vao, mesh.elementBuffer.name);
    attachedMesh = index;
}

} // namespace VLMEngine
