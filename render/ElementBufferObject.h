#pragma once

#include "render/BufferObject.h"

namespace VLMEngine
{

// A buffer holding a mesh's 16-bit indices.
class ElementBufferObject : public BufferObject
{
public:
    using BufferObject::BufferObject;
};

} // namespace VLMEngine
