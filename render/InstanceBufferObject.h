#pragma once

#include "render/BufferObject.h"

namespace VLMEngine
{

// A buffer holding a mesh's per-instance records.
class InstanceBufferObject : public BufferObject
{
public:
    using BufferObject::BufferObject;
};

} // namespace VLMEngine
