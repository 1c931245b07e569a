/*
 * Uploads positions, texture coordinates and 16-bit indices and ties them together in one vertex
 * array, so that a draw finds them all through that array. Both vertex streams share one buffer,
 * positions first, and the constructor sizes the buffers before its body fills them.
 */
#include "render/Mesh.h"

#include "render/GlErrors.h"

namespace VLMEngine
{

// A vec2 takes 8 bytes and an index 2: four vertices with six indices need 64 and 12 bytes, the
// texture coordinates starting at byte 32.
Mesh::Mesh(const std::vector<glm::vec2>& positions, const std::vector<glm::vec2>& textureCoordinates,
           const std::vector<uint16_t>& indices, GLenum mode)
    : vertexBuffer(static_cast<int>(8 * (positions.size() + textureCoordinates.size()))),
      elementBuffer(static_cast<int>(2 * indices.size()))
{
    try
    {
        ClearGlErrors();
        glCreateVertexArrays(1, &vao);
        ClearGlErrors();
        SetVertexAttribute(positionAttribute, vao, vertexBuffer, positions, 0, 0);
        SetVertexAttribute(textureCoordinateAttribute, vao, vertexBuffer, textureCoordinates,
                           static_cast<GLintptr>(8 * positions.size()), 1);
        glNamedBufferSubData(elementBuffer.name, 0, static_cast<GLsizeiptr>(2 * indices.size()),
                             indices.data());
        ClearGlErrors();
        glVertexArrayElementBuffer(vao, elementBuffer.name);
        ClearGlErrors();
        drawMode = mode;
        this->indices = indices;
    }
    catch (...)
    {
        // A destructor does not run for an object whose constructor throws, so the vertex array is
        // deleted here.
        Release();
        throw;
    }
}

Mesh::~Mesh()
{
    Release();
}

void Mesh::Release()
{
    if (vao != 0)
    {
        glDeleteVertexArrays(1, &vao);
        ClearGlErrors();
        // Zeroing the name lets a derived destructor call Release before Mesh's own does without
        // deleting the array twice.
        vao = 0;
    }
    elementBuffer.Delete();
    vertexBuffer.Delete();
}

void Mesh::SetVertexAttribute(Attribute& attribute, GLuint vertexArray, const BufferObject& buffer,
                              const std::vector<glm::vec2>& data, GLintptr byteOffset, GLuint index)
{
    attribute.index = index;
    glNamedBufferSubData(buffer.name, byteOffset, static_cast<GLsizeiptr>(8 * data.size()), data.data());
    ClearGlErrors();
    glEnableVertexArrayAttrib(vertexArray, index);
    ClearGlErrors();
    // Each attribute has its own binding point whose base offset is where its data starts.
    glVertexArrayVertexBuffer(vertexArray, index, buffer.name, byteOffset, 8);
    ClearGlErrors();
    // The relative offset is 0 because the binding point's base already holds `byteOffset`.
    glVertexArrayAttribFormat(vertexArray, index, 2, GL_FLOAT, GL_FALSE, 0);
    ClearGlErrors();
    glVertexArrayAttribBinding(vertexArray, index, index);
    ClearGlErrors();
}

} // namespace VLMEngine
