#pragma once

#include <GL/glew.h>

namespace VLMEngine
{

// One OpenGL buffer object of a size fixed when it is made, with no contents yet. Every role
// (vertices, indices, instances) is created through the array-buffer target.
class BufferObject
{
public:
    explicit BufferObject(int byteSize);
    virtual ~BufferObject();

    BufferObject(const BufferObject&) = delete;
    BufferObject& operator=(const BufferObject&) = delete;

    // Deletes the OpenGL buffer now; later calls, and the destructor, then do nothing.
    void Delete();

    GLuint name = 0;
    int size = 0;
    GLenum usage = GL_DYNAMIC_DRAW;
};

} // namespace VLMEngine
