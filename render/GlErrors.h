#pragma once

namespace VLMEngine
{

// Drains OpenGL's pending errors (glGetError until GL_NO_ERROR), so that a later check only sees
// errors of its own calls. Needs a current context.
void ClearGlErrors();

} // namespace VLMEngine
