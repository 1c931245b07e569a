#pragma once

// The window system without its OpenGL header: GLEW must come first wherever OpenGL is used.
#ifndef GLFW_INCLUDE_NONE
#define GLFW_INCLUDE_NONE
#endif
#include <GLFW/glfw3.h>

#include "engine/ISystem.h"

namespace VLMEngine
{

// Shows the game's own cursor picture over the window instead of the system arrow, and puts it back
// every frame, so that a change made by other code lasts at most one frame. Without the picture, or
// when the window system refuses it, the system arrow stays and the game runs on.
class CursorManager : public ISystem
{
public:
    CursorManager() : ISystem("CursorManager") {}

    // Decodes the picture (rows top first) and sets a cursor made from it, hot spot top-left.
    void Init() override;
    void Draw() override;
    // Destroys the cursor and releases the picture.
    void Shutdown() override;

    inline static const char* const assetsFolder = "..\\Resources\\Assets\\";
    inline static const char* const cursorFile = "Textures\\Cursor_StandIn_001.png";

    GLFWcursor* cursor = nullptr;   // null when making it failed
    GLFWimage image{0, 0, nullptr}; // the decoded picture, RGBA; pixels null unless decoded
};

} // namespace VLMEngine
