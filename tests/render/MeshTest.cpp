/*
 * Checks meshes by asking OpenGL what it really holds, not just what the mesh objects report. The
 * fixture brings up the context, then the shared meshes, and takes them down in reverse, since
 * deleting GL objects needs the context. The tests compare buffer contents and vertex array state,
 * confirm that shutdown frees the GL names, and draw two instances to see where they land.
 */
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "GlTest.h"
#include "render/InstancedMesh.h"
#include "render/MeshManager.h"
#include "render/ShaderProgram.h"

using namespace VLMEngine;
using namespace VLMEngine::Testing;

namespace
{

class MeshTest : public GlTest
{
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // A temporary manager is enough, because the meshes live in a static list. Shutdown can
        // likewise run on another temporary, and must accept a list that is already empty: one
        // test calls it before TearDown does.
        MeshManager().Init();
    }
    void TearDown() override
    {
        MeshManager().Shutdown();
        GlTest::TearDown();
    }

    static GLint BufferSize(GLuint buffer)
    {
        // Starts at -1 so that a failed query cannot pass for an empty buffer.
        GLint size = -1;
        glGetNamedBufferParameteriv(buffer, GL_BUFFER_SIZE, &size);
        return size;
    }

    // Copies count tightly packed elements from the start of the buffer. They must fit in it: an
    // overlong read is a GL error and leaves the vector zeroed.
    template <typename T>
    static std::vector<T> Contents(GLuint buffer, size_t count)
    {
        std::vector<T> data(count);
        glGetNamedBufferSubData(buffer, 0, static_cast<GLsizeiptr>(count * sizeof(T)), data.data());
        return data;
    }
};

TEST_F(MeshTest, QuadAndLineHoldTheirVerticesAndIndices)
{
    ASSERT_EQ(MeshManager::meshes.size(), 2u);
    struct Expected
    {
        std::vector<glm::vec2> vertices; // positions, then texture coordinates
        std::vector<uint16_t> indices;
        GLenum mode;
    };
    // The strip 1, 0, 2, 3 makes two triangles, (1, 0, 2) and (0, 2, 3), which share the diagonal
    // from bottom right to top left. The texture's v is 0 along the top edge and 1 along the
    // bottom.
    const Expected expected[] = {
        {{{0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}, {1, 1}, {1, 0}, {0, 0}, {0, 1}},
         {1, 0, 2, 3},
         GL_TRIANGLE_STRIP},
        {{{1, 0}, {0, 0}, {0, 0}, {0, 0}}, {0, 1}, GL_LINE_LOOP},
    };
    for (int id = 0; id < 2; ++id)
    {
        SCOPED_TRACE(id);
        const Mesh& mesh = *MeshManager::meshes[id];
        const Expected& e = expected[id];
        EXPECT_EQ(mesh.drawMode, e.mode);
        EXPECT_EQ(mesh.IndexCount(), static_cast<int>(e.indices.size()));
        EXPECT_EQ(BufferSize(mesh.elementBuffer.name), static_cast<GLint>(2 * e.indices.size()));
        EXPECT_EQ(BufferSize(mesh.vertexBuffer.name), static_cast<GLint>(8 * e.vertices.size()));
        EXPECT_EQ(mesh.vertexBuffer.size, static_cast<int>(8 * e.vertices.size()));
        EXPECT_EQ(Contents<glm::vec2>(mesh.vertexBuffer.name, e.vertices.size()), e.vertices);
        EXPECT_EQ(Contents<uint16_t>(mesh.elementBuffer.name, e.indices.size()), e.indices);
        EXPECT_EQ(mesh.positionAttribute.index, 0u);
        EXPECT_EQ(mesh.textureCoordinateAttribute.index, 1u);

        // Texture coordinates are read from where they start in the buffer, through their own binding.
        GLint64 offset = -1;
        glGetVertexArrayIndexed64iv(mesh.vao, 1, GL_VERTEX_BINDING_OFFSET, &offset);
        // Positions fill the first half of the buffer: the quad has 8 pairs of 8 bytes, so its
        // coordinates start at byte 32; the line has 4 pairs, so at 16.
        EXPECT_EQ(offset, static_cast<GLint64>(8 * e.vertices.size() / 2));
        GLint enabled = 0;
        glGetVertexArrayIndexediv(mesh.vao, 1, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, GL_TRUE);
        GLint elements = 0;
        glGetVertexArrayiv(mesh.vao, GL_ELEMENT_ARRAY_BUFFER_BINDING, &elements);
        EXPECT_EQ(static_cast<GLuint>(elements), mesh.elementBuffer.name);
    }
}

TEST_F(MeshTest, ShutdownDeletesEveryMeshIncludingAppendedOnes)
{
    auto* particles =
        new InstancedMesh({{0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}},
                          {{1, 1}, {1, 0}, {0, 0}, {0, 1}}, {1, 0, 2, 3}, GL_TRIANGLE_STRIP, 280000);
    // The list takes ownership: Shutdown deletes this mesh too, so particles must not be used
    // after it. The GL names are copied out beforehand for that reason.
    MeshManager::meshes.push_back(particles);
    EXPECT_EQ(BufferSize(particles->instanceBuffer.name), 280000);

    std::vector<GLuint> buffers;
    std::vector<GLuint> arrays;
    for (Mesh* mesh : MeshManager::meshes)
    {
        buffers.push_back(mesh->vertexBuffer.name);
        buffers.push_back(mesh->elementBuffer.name);
        arrays.push_back(mesh->vao);
    }
    buffers.push_back(particles->instanceBuffer.name);

    MeshManager().Shutdown();
    EXPECT_TRUE(MeshManager::meshes.empty());
    for (GLuint buffer : buffers)
        EXPECT_FALSE(glIsBuffer(buffer)) << buffer;
    for (GLuint array : arrays)
        EXPECT_FALSE(glIsVertexArray(array)) << array;
}

TEST_F(MeshTest, InstanceAttributesPlaceEachInstance)
{
    // Two instances of a small quad, each moved by its own record of 7 floats (28 bytes).
    InstancedMesh mesh({{0.1f, -0.1f}, {0.1f, 0.1f}, {-0.1f, 0.1f}, {-0.1f, -0.1f}},
                       {{1, 1}, {1, 0}, {0, 0}, {0, 1}}, {1, 0, 2, 3}, GL_TRIANGLE_STRIP,
                       2 * InstancedMesh::instanceStride);
    // Floats 0 and 1 are the offset, at byte 0; float 6 is the shade, at byte 24. The four between
    // are not read by this test's shader.
    const float records[2][7] = {{-0.5f, -0.5f, 0, 0, 0, 0, 1.0f}, {0.5f, 0.5f, 0, 0, 0, 0, 0.5f}};
    glNamedBufferSubData(mesh.instanceBuffer.name, 0, sizeof(records), records);
    // The attribute queries below read the bound vertex array, and the draw uses it as well.
    glBindVertexArray(mesh.vao);
    mesh.SetInstanceAttributeVec2(2, 0);
    mesh.SetInstanceAttributeFloat(6, 24);
    GLint divisor = 0, stride = 0, components = 0;
    glGetVertexAttribiv(6, GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &divisor);
    glGetVertexAttribiv(6, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    glGetVertexAttribiv(6, GL_VERTEX_ATTRIB_ARRAY_SIZE, &components);
    EXPECT_EQ(divisor, 1);
    EXPECT_EQ(stride, 28);
    EXPECT_EQ(components, 1);

    ShaderProgram program;
    ASSERT_TRUE(program.CompileShaderFromString(GL_VERTEX_SHADER, R"(#version 450 core
layout(location = 0) in vec2 position;
layout(location = 2) in vec2 offset;
layout(location = 6) in float shade;
out float brightness;
void main() { brightness = shade; gl_Position = vec4(position + offset, 0.0, 1.0); })"));
    ASSERT_TRUE(program.CompileShaderFromString(GL_FRAGMENT_SHADER, R"(#version 450 core
in float brightness;
out vec4 colour;
void main() { colour = vec4(brightness, 0.0, 0.0, 1.0); })"));
    // Keeps what Build prints out of the test output.
    testing::internal::CaptureStdout();
    program.Build({});
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(program.linked);

    UseTarget(40, 40);
    program.Use();
    glDrawElementsInstanced(mesh.drawMode, mesh.IndexCount(), GL_UNSIGNED_SHORT, nullptr, 2);
    // An offset of -0.5 lands at (-0.5 + 1) * 20 = pixel 10, and 0.5 at pixel 30; each quad
    // reaches 2 pixels either way. The centre would be lit if offsets were ignored, and a shade of
    // 0.5 reads back as about 128.
    EXPECT_TRUE(ColourNear(Pixel(10, 10), {255, 0, 0, 255}));
    EXPECT_TRUE(ColourNear(Pixel(30, 30), {128, 0, 0, 255}));
    EXPECT_TRUE(ColourNear(Pixel(20, 20), {0, 0, 0, 255}));
    EXPECT_TRUE(ColourNear(Pixel(10, 30), {0, 0, 0, 255}));
}

} // namespace
