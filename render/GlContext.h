#pragma once

namespace VLMEngine
{

// True once the OpenGL functions have been loaded for a context (Graphics does it when it opens the
// window). A run without a window, such as the systems' start-up under a stand-in window system,
// has nothing to build GPU resources on, so the systems that own them skip that work.
bool OpenGlReady();

} // namespace VLMEngine
