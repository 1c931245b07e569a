#include "render/GlErrors.h"

#include <GL/glew.h>

namespace VLMEngine
{

void ClearGlErrors()
{
    // glGetError keeps answering GL_INVALID_OPERATION forever without a context; bound the drain.
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
}

} // namespace VLMEngine
