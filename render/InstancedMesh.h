#pragma once

#include "render/InstanceBufferObject.h"
#include "render/Mesh.h"

namespace VLMEngine
{

// A mesh drawn many times in one call, with a buffer of per-instance records beside its vertices.
class InstancedMesh : public Mesh
{
public:
    InstancedMesh(const std::vector<glm::vec2>& positions, const std::vector<glm::vec2>& textureCoordinates,
                  const std::vector<uint16_t>& indices, GLenum mode, int instanceBufferBytes);
    ~InstancedMesh() override;

    // One per-instance attribute of two floats, or of one float, read from the instance buffer at
    // `byteOffset` within each record, advancing once per instance. The caller binds `vao` first.
    void SetInstanceAttributeVec2(GLuint index, GLintptr byteOffset);
    void SetInstanceAttributeFloat(GLuint index, GLintptr byteOffset);

    // Bytes from one instance record to the next.
    static constexpr GLsizei instanceStride = 28;

    InstanceBufferObject instanceBuffer;

private:
    void SetInstanceAttribute(GLuint index, GLint components, GLintptr byteOffset);
};

} // namespace VLMEngine
