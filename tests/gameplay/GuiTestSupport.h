#pragma once

// A window of 1920 x 1080 pixels over a 1080-high view centred on the origin, so that one world unit
// is one pixel, the GUI spans -0.5..0.5 of it, and the cursor can be put anywhere; and the left mouse
// button as a test holds it.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/Input.h"
#include "engine/InputKey.h"
#include "gameplay/GuiButton.h"
#include "render/CoordinateSpaces.h"

namespace GuiTest
{

using namespace VLMEngine;

// A key or button going down, as Input posts it.
inline InputKey PressedKey(int code, uint8_t device, uint8_t mods = 0)
{
    InputKey key;
    key.key = code;
    key.device = device;
    key.mods = mods;
    key.pressed = 1;
    return key;
}

// The mouse as the GUI components read it.
struct FakeMouse
{
    inline static bool leftDown = false;
    static bool ReadLeft() { return leftDown; }
};

class GuiSpace
{
public:
    GuiSpace()
        : savedScreenToWorld(ScreenToWorldMatrix), savedWorldToGui(WorldToGuiMatrix),
          savedGuiToWorld(GuiToWorldMatrix), savedMouse(Input::mousePosition)
    {
        ScreenToWorldMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(-960.0f, -540.0f, 0.0f));
        GuiToWorldMatrix = glm::scale(glm::mat4(1.0f), glm::vec3(1920.0f, 1080.0f, 1.0f));
        WorldToGuiMatrix = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f / 1920.0f, 1.0f / 1080.0f, 1.0f));
        FakeMouse::leftDown = false;
        GuiButton::leftButtonReader = &FakeMouse::ReadLeft;
    }
    ~GuiSpace()
    {
        ScreenToWorldMatrix = savedScreenToWorld;
        WorldToGuiMatrix = savedWorldToGui;
        GuiToWorldMatrix = savedGuiToWorld;
        Input::mousePosition = savedMouse;
        GuiButton::leftButtonReader = &GuiButton::ReadLeftButton;
    }
    GuiSpace(const GuiSpace&) = delete;
    GuiSpace& operator=(const GuiSpace&) = delete;

    // The cursor over a world point.
    static void PointAtWorld(glm::vec2 world) { Input::mousePosition = world + glm::vec2(960.0f, 540.0f); }
    // The cursor over a GUI point.
    static void PointAtGui(glm::vec2 gui) { PointAtWorld(gui * glm::vec2(1920.0f, 1080.0f)); }

private:
    glm::mat4 savedScreenToWorld, savedWorldToGui, savedGuiToWorld;
    glm::vec2 savedMouse;
};

} // namespace GuiTest
