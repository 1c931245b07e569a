#pragma once

#include <glm/vec2.hpp>

#include "engine/ISystem.h"

namespace VLMEngine
{

// The engine system for the cameras. Stands with its display name until its own work lands.
class CameraSystem : public ISystem
{
public:
    CameraSystem() : ISystem("CameraSystem") {}

    // What the coordinate spaces read of the current camera: its view height in world units, its
    // tilt in radians and its position (value-initialised: all zeros).
    struct View
    {
        float height;
        float tilt;
        glm::vec2 position;
    };

    // The current camera's view. Stand-in: `standInView`, all zeros until the cameras land.
    static View GetCurrentView() { return standInView; }
    inline static View standInView{};

    // Window width / height when the cameras start; fixed for the run afterwards. 0 before that.
    inline static float aspect = 0.0f;
};

} // namespace VLMEngine
