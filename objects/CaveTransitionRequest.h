#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace VLMEngine
{

// The one request to leave the scene through a cave: a cave exit fills it on touch, and the object
// store fades the screen out over two seconds, zooming the view onto the focus, then asks for the
// scene. While the fade runs (timer 0 to 2) no other request is taken and the scene stands still.
struct CaveTransitionRequest
{
    // Starts a fade when none runs; false (and nothing changes) while one does. The scene name is
    // copied: the exit that asked may change or go away before the fade ends.
    bool Start(std::string_view scene, glm::vec3 colour, glm::vec2 focusPoint);
    bool IsIdle() const { return timer < 0.0f; }

    std::string sceneName;
    glm::vec3 fadeColor{0.0f, 0.0f, 0.0f};
    // The world point the view closes in on: where the exit was touched.
    glm::vec2 focus{0.0f, 0.0f};
    // Seconds into the fade; -1 while idle.
    float timer = -1.0f;

    static CaveTransitionRequest current;
};

inline CaveTransitionRequest CaveTransitionRequest::current{};

inline bool CaveTransitionRequest::Start(std::string_view scene, glm::vec3 colour, glm::vec2 focusPoint)
{
    if (!IsIdle())
        return false;
    sceneName.assign(scene);
    fadeColor = colour;
    focus = focusPoint;
    timer = 0.0f;
    return true;
}

} // namespace VLMEngine
