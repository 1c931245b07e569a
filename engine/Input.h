#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ISystem.h"
#include "engine/InputKey.h"

struct GLFWwindow;

namespace VLMEngine
{

// The engine system for keys, mouse buttons and gamepad 0. Every change becomes two events posted at
// once, each with an InputKey: "Input: Key changed", then "Input: Key pressed" or "Input: Key released".
// While an editor window owns the keyboard and mouse (EngineState::editorOwnsInput) the names carry the
// suffix " (Editor running)", so game handlers do not react to typing in the editor. Key repeats are
// dropped.
//
// Keyboard and mouse changes arrive through the window callbacks, inside Graphics' poll; gamepad changes
// are found by comparing button states in Update, once per frame.
class Input : public ISystem
{
public:
    Input() : ISystem("Input") {}

    void Init() override;
    void Update(float dt) override;

    // Joystick 0 as Update reads it: button states (1 pressed) and axis values. Both empty when no
    // joystick is connected.
    struct JoystickState
    {
        std::vector<unsigned char> buttons;
        std::vector<float> axes;
    };
    using JoystickReader = void (*)(JoystickState& state);
    // The cursor in window pixels, from the top-left corner of the content area (as GLFW reports it).
    using CursorReader = void (*)(double& x, double& y);

    // Where Update reads the devices. The game keeps GLFW's readers; a test may put in its own to feed
    // a gamepad or hold the cursor still, and must put these back when done.
    static void ReadGlfwJoystick(JoystickState& state);
    // Turns the 15 buttons of GLFW's standard gamepad state into the game's pad order (A, B, X, Y, LB, RB,
    // Back, Start, left stick, right stick, d-pad up, right, down, left).
    static void ToPadLayout(const unsigned char* gamepadButtons, std::vector<unsigned char>& buttons);
    static void ReadGlfwCursor(double& x, double& y);
    inline static JoystickReader joystickReader = &Input::ReadGlfwJoystick;
    inline static CursorReader cursorReader = &Input::ReadGlfwCursor;

    // The cursor position taken through ScreenToWorldMatrix.
    static glm::vec2 GetMouseWorldPosition();
    // Whether a keyboard key (device 0) or mouse button (device 1) is held now; other devices answer false.
    static bool IsKeyDown(const InputKey& key);

    // ---- Window-system callbacks (called by GLFW from C code; they never throw) ------------------------
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnJoystick(int joystick, int event);

    // Posts the two events of one change.
    static void SendKeyEvents(uint8_t device, int key, bool pressed, uint8_t mods);

    // ---- State read by the game --------------------------------------------------------------------------
    inline static glm::vec2 mousePosition{0.0f, 0.0f};    // window pixels: x from the left, y from the bottom
    inline static glm::vec2 stick{0.0f, 0.0f};            // axes 0 and 1 of joystick 0 after the dead zone
    inline static std::vector<unsigned char> lastButtons; // joystick 0's buttons as the last Update saw them
    // Keys, mouse buttons and pad buttons held down, by device and code, each with the form its press
    // was posted in (true: with the editor's suffix). A release goes out in the form of its press, so
    // a key pressed for the game and released while the editor holds the keyboard still reaches the
    // game, and one pressed into the editor never reaches the game as a lone release.
    inline static std::map<std::pair<uint8_t, int>, bool> heldForms;

    static constexpr float kStickDeadZone = 0.2f; // an axis below this (in absolute value) reads 0
};

} // namespace VLMEngine
