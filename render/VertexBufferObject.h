#pragma once

#include "render/BufferObject.h"

namespace VLMEngine
{

// A buffer holding a mesh's positions followed by texture coordinates.
class VertexBufferObject : public BufferObject
{
public:
    using BufferObject::BufferObject;
};

} // namespace VLMEngine
