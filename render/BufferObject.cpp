/*
 * Allocates an OpenGL buffer with undefined contents and leaves it bound to GL_ARRAY_BUFFER, so
 * construction replaces the caller's binding; creating and deleting both need a current context.
 */
#include "render/BufferObject.h"

#include "render/GlErrors.h"

namespace VLMEngine
{

BufferObject::BufferObject(int byteSize) : size(byteSize)
{
    glGenBuffers(1, &name);
    ClearGlErrors();
    glBindBuffer(GL_ARRAY_BUFFER, name);
    ClearGlErrors();
    glBufferData(GL_ARRAY_BUFFER, size, nullptr, usage);
    ClearGlErrors();
}

BufferObject::~BufferObject()
{
    Delete();
}

void BufferObject::Delete()
{
    if (name == 0)
        return;
    glDeleteBuffers(1, &name);
    ClearGlErrors();
    name = 0;
}

} // namespace VLMEngine
