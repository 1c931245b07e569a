/*
 * Adds a buffer of per-instance floats to a mesh and describes its records to the mesh's vertex
 * array. The two public setters differ only in the component count they pass on.
 */
#include "render/InstancedMesh.h"

#include "render/GlErrors.h"

namespace VLMEngine
{

InstancedMesh::InstancedMesh(const std::vector<glm::vec2>& positions,
                             const std::vector<glm::vec2>& textureCoordinates,
                             const std::vector<uint16_t>& indices, GLenum mode, int instanceBufferBytes)
    : Mesh(positions, textureCoordinates, indices, mode), instanceBuffer(instanceBufferBytes)
{
}

InstancedMesh::~InstancedMesh()
{
    instanceBuffer.Delete();
    Release();
}

void InstancedMesh::SetInstanceAttributeVec2(GLuint index, GLintptr byteOffset)
{
    SetInstanceAttribute(index, 2, byteOffset);
}

void InstancedMesh::SetInstanceAttributeFloat(GLuint index, GLintptr byteOffset)
{
    SetInstanceAttribute(index, 1, byteOffset);
}

void InstancedMesh::SetInstanceAttribute(GLuint index, GLint components, GLintptr byteOffset)
{
    // Bind-to-edit: these calls act on the vertex array the caller bound.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.name);
    ClearGlErrors();
    glEnableVertexAttribArray(index);
    ClearGlErrors();
    // The attribute remembers the buffer bound to GL_ARRAY_BUFFER at this call, so the bind comes
    // first. With a byteOffset of 8, instance 2 reads from byte 2 * 28 + 8 = 64.
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, instanceStride,
                          reinterpret_cast<const void*>(byteOffset));
    ClearGlErrors();
    // The default divisor of 0 would advance the attribute per vertex instead.
    glVertexAttribDivisor(index, 1);
    ClearGlErrors();
}

} // namespace VLMEngine
