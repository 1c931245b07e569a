#include "engine/Input.h"

#include <array>
#include <cmath>
#include <string>

#include <GLFW/glfw3.h>
#include <glm/vec4.hpp>

#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/Graphics.h"
#include "engine/Trace.h"
#include "platform/GlfwCallbackErrors.h"
#include "render/CoordinateSpaces.h"

namespace VLMEngine
{

namespace
{

// The gamepad's buttons in the order the game's bindings were made for:
// A, B, X, Y, LB, RB, Back, Start, left stick, right stick, then the d-pad up, right, down, left. Each
// entry names the GLFW gamepad button that lands at that index; the guide button has no place.
constexpr std::array<int, 14> kPadLayout = {
    GLFW_GAMEPAD_BUTTON_A,           GLFW_GAMEPAD_BUTTON_B,           GLFW_GAMEPAD_BUTTON_X,
    GLFW_GAMEPAD_BUTTON_Y,           GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER,
    GLFW_GAMEPAD_BUTTON_BACK,        GLFW_GAMEPAD_BUTTON_START,       GLFW_GAMEPAD_BUTTON_LEFT_THUMB,
    GLFW_GAMEPAD_BUTTON_RIGHT_THUMB, GLFW_GAMEPAD_BUTTON_DPAD_UP,     GLFW_GAMEPAD_BUTTON_DPAD_RIGHT,
    GLFW_GAMEPAD_BUTTON_DPAD_DOWN,   GLFW_GAMEPAD_BUTTON_DPAD_LEFT,
};

const std::string kSuffix = " (Editor running)";

float DeadZone(float axis)
{
    return std::fabs(axis) < Input::kStickDeadZone ? 0.0f : axis;
}

} // namespace

// ---- Lifetime ----------------------------------------------------------------------------------------

void Input::Init()
{
    mousePosition = {0.0f, 0.0f};
    stick = {0.0f, 0.0f};
    lastButtons.clear();
    heldForms.clear();

    glfwSetKeyCallback(Graphics::window, &Input::OnKey);
    glfwSetMouseButtonCallback(Graphics::window, &Input::OnMouseButton);
    glfwSetJoystickCallback(&Input::OnJoystick);
    GlfwCallbackErrors::Raise();
}

void Input::Update(float)
{
    double cursorX = 0.0;
    double cursorY = 0.0;
    cursorReader(cursorX, cursorY);
    mousePosition = {static_cast<float>(cursorX), static_cast<float>(Graphics::height - cursorY)};

    static JoystickState joystick; // kept, so its arrays are not reallocated every frame
    joystickReader(joystick);
    GlfwCallbackErrors::Raise();
    const std::vector<unsigned char>& buttons = joystick.buttons;

    if (buttons.size() != lastButtons.size())
    {
        // Another pad, or none: everything held on the old one is let go, everything held on the new
        // one is pressed.
        for (size_t i = 0; i < lastButtons.size(); ++i)
        {
            if (lastButtons[i] == GLFW_PRESS)
                SendKeyEvents(InputKey::Gamepad, static_cast<int>(i), false, 0);
        }
        lastButtons.assign(buttons.size(), GLFW_RELEASE);
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            if (buttons[i] == GLFW_PRESS)
                SendKeyEvents(InputKey::Gamepad, static_cast<int>(i), true, 0);
        }
    }
    else
    {
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            if (buttons[i] != lastButtons[i])
                SendKeyEvents(InputKey::Gamepad, static_cast<int>(i), buttons[i] == GLFW_PRESS, 0);
        }
    }
    lastButtons = buttons;

    const std::vector<float>& axes = joystick.axes;
    if (axes.size() < 2)
        stick = {0.0f, 0.0f};
    else
        stick = {DeadZone(axes[0]), DeadZone(axes[1])};
}

// ---- Device readers ------------------------------------------------------------------------------------

void Input::ReadGlfwJoystick(JoystickState& state)
{
    state.buttons.clear();
    state.axes.clear();
    if (!glfwJoystickPresent(GLFW_JOYSTICK_1))
        return;

    // A pad GLFW knows is read through its standard mapping, turned into the game's button order, so
    // the same physical buttons do the same things whatever the driver's raw order is.
    GLFWgamepadstate pad;
    if (glfwJoystickIsGamepad(GLFW_JOYSTICK_1) && glfwGetGamepadState(GLFW_JOYSTICK_1, &pad))
    {
        ToPadLayout(pad.buttons, state.buttons);
        state.axes.assign(pad.axes, pad.axes + GLFW_GAMEPAD_AXIS_LAST + 1);
        return;
    }

    int count = 0;
    if (const unsigned char* buttons = glfwGetJoystickButtons(GLFW_JOYSTICK_1, &count))
        state.buttons.assign(buttons, buttons + count);
    count = 0;
    if (const float* axes = glfwGetJoystickAxes(GLFW_JOYSTICK_1, &count))
        state.axes.assign(axes, axes + count);
}

void Input::ToPadLayout(const unsigned char* gamepadButtons, std::vector<unsigned char>& buttons)
{
    buttons.clear();
    for (int button : kPadLayout)
        buttons.push_back(gamepadButtons[button]);
}

void Input::ReadGlfwCursor(double& x, double& y)
{
    glfwGetCursorPos(Graphics::window, &x, &y);
}

// ---- Queries ---------------------------------------------------------------------------------------------

glm::vec2 Input::GetMouseWorldPosition()
{
    const glm::vec4 world = ScreenToWorldMatrix * glm::vec4(mousePosition.x, mousePosition.y, 0.0f, 1.0f);
    return {world.x, world.y};
}

bool Input::IsKeyDown(const InputKey& key)
{
    int state = GLFW_RELEASE;
    if (key.device == InputKey::Keyboard)
        state = glfwGetKey(Graphics::window, key.key);
    else if (key.device == InputKey::Mouse)
    {
        // A button held on an editor window is not held for the game's buttons under it.
        if (EngineState::editorHoldsMouse)
            return false;
        state = glfwGetMouseButton(Graphics::window, key.key);
    }
    else
        return false;
    GlfwCallbackErrors::Raise();
    return state == GLFW_PRESS;
}

// ---- Events ----------------------------------------------------------------------------------------------

void Input::SendKeyEvents(uint8_t device, int key, bool pressed, uint8_t mods)
{
    InputKey change;
    change.key = key;
    change.device = device;
    change.mods = mods;
    change.pressed = pressed ? 1 : 0;
    // Read once, so that both events of one change carry the same form of the name. A click on an editor
    // window or popup is the editor's too, so that it cannot also press a game button lying under it.
    bool editor =
        EngineState::editorOwnsInput || (device == InputKey::Mouse && EngineState::editorHoldsMouse);
    const std::pair<uint8_t, int> id(device, key);
    if (pressed)
        heldForms[id] = editor;
    else if (const auto held = heldForms.find(id); held != heldForms.end())
    {
        editor = held->second;
        heldForms.erase(held);
    }

    Events::TriggerEvent(editor ? "Input: Key changed" + kSuffix : std::string("Input: Key changed"), change);
    const std::string name = pressed ? "Input: Key pressed" : "Input: Key released";
    Events::TriggerEvent(editor ? name + kSuffix : name, change);
}

// ---- Window-system callbacks
// -------------------------------------------------------------------------------

void Input::OnKey(GLFWwindow*, int key, int, int action, int mods)
{
    if (action == GLFW_REPEAT)
        return;
    GlfwCallbackErrors::Guard(
        [&] { SendKeyEvents(InputKey::Keyboard, key, action == GLFW_PRESS, static_cast<uint8_t>(mods)); });
}

void Input::OnMouseButton(GLFWwindow*, int button, int action, int mods)
{
    GlfwCallbackErrors::Guard(
        [&] { SendKeyEvents(InputKey::Mouse, button, action == GLFW_PRESS, static_cast<uint8_t>(mods)); });
}

void Input::OnJoystick(int joystick, int event)
{
    GlfwCallbackErrors::Guard(
        [&]
        {
            if (event == GLFW_CONNECTED)
            {
                const char* name = glfwGetJoystickName(joystick);
                Trace::Message("Controller connected [%d]: %s", joystick, name ? name : "");
            }
            else
            {
                Trace::Message("Controller disconnected [%d]", joystick);
            }
        });
}

} // namespace VLMEngine
