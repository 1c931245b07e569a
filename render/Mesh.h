#pragma once

#include <cstdint>
#include <vector>

#include <GL/glew.h>
#include <glm/vec2.hpp>

#include "render/ElementBufferObject.h"
#include "render/VertexBufferObject.h"

namespace VLMEngine
{

// Geometry on the graphics card: a vertex array whose vertex buffer holds two-float positions
// (attribute 0) followed by two-float texture coordinates (attribute 1), and an element buffer of
// 16-bit indices. Drawing code binds `vao` and draws IndexCount() indices with `drawMode`.
class Mesh
{
public:
    // The attribute index of one vertex input.
    struct Attribute
    {
        GLuint index = 0;
    };

    Mesh(const std::vector<glm::vec2>& positions, const std::vector<glm::vec2>& textureCoordinates,
         const std::vector<uint16_t>& indices, GLenum mode);
    virtual ~Mesh();

    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Deletes the vertex array and both buffers; safe to call again.
    void Release();

    int IndexCount() const { return elementBuffer.size / 2; }

    GLuint vao = 0;
    VertexBufferObject vertexBuffer;
    ElementBufferObject elementBuffer;
    Attribute positionAttribute;
    Attribute textureCoordinateAttribute;
    GLenum drawMode = GL_TRIANGLE_STRIP;
    // The indices as the element buffer holds them, kept for code that lists the mesh's triangles
    // without reading the buffer back.
    std::vector<uint16_t> indices;

protected:
    // Writes `data` into `buffer` at `byteOffset` and reads attribute `index` from there, two floats
    // per vertex, through a binding point of its own.
    void SetVertexAttribute(Attribute& attribute, GLuint vertexArray, const BufferObject& buffer,
                            const std::vector<glm::vec2>& data, GLintptr byteOffset, GLuint index);
};

} // namespace VLMEngine
