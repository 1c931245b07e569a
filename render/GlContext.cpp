#include "render/GlContext.h"

#include <GL/glew.h>

namespace VLMEngine
{

bool OpenGlReady()
{
    // GLEW fills its function pointers only when it is initialised for a current context.
    return glCreateProgram != nullptr;
}

} // namespace VLMEngine
