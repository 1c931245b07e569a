#include <list>
#include <ostream>
#include <string>
#include <vector>

#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "render/CoordinateSpaces.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/WindowSystemClient.h"

using namespace VLMEngine;
using VLMEngine::Testing::EngineHarness;
using VLMEngine::Testing::WindowSystemClient;

namespace
{

// One delivered input event: its name as subscribed and its payload.
struct Seen
{
    std::string name;
    int key;
    int device;
    int mods;
    int pressed;

    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    return out << "{" << s.name << " key " << s.key << " device " << s.device << " mods " << s.mods
               << " pressed " << s.pressed << "}";
}

// Subscribes to all six input event names and keeps what they deliver, in order.
class InputRecorder
{
public:
    InputRecorder()
    {
        for (const char* base : {"Input: Key changed", "Input: Key pressed", "Input: Key released"})
        {
            for (const std::string& name : {std::string(base), std::string(base) + " (Editor running)"})
            {
                names.push_back(name);
            }
        }
        for (const std::string& name : names)
            handles.push_back(
                Events::Subscribe(name, &InputRecorder::Record, &slots.emplace_back(Slot{this, name})));
    }
    ~InputRecorder()
    {
        for (EventHandle handle : handles)
            Events::Unsubscribe(handle);
    }

    std::vector<Seen> seen;

private:
    struct Slot
    {
        InputRecorder* recorder;
        std::string name;
    };
    static void Record(const EventData& data, Slot* slot)
    {
        const auto& key = *data.Get<InputKey>();
        slot->recorder->seen.push_back({slot->name, key.key, key.device, key.mods, key.pressed});
    }

    std::vector<std::string> names;
    std::list<Slot> slots; // stable addresses for the handlers
    std::vector<EventHandle> handles;
};

// The two events of one change.
std::vector<Seen> Change(int key, int device, int mods, bool pressed, bool editor)
{
    const std::string suffix = editor ? " (Editor running)" : "";
    const int p = pressed ? 1 : 0;
    return {{"Input: Key changed" + suffix, key, device, mods, p},
            {(pressed ? "Input: Key pressed" : "Input: Key released") + suffix, key, device, mods, p}};
}

std::vector<Seen> Concat(std::initializer_list<std::vector<Seen>> parts)
{
    std::vector<Seen> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

// ---- Event sequences
// ---------------------------------------------------------------------------------------

TEST(InputEvents, EveryChangePostsChangedThenPressedOrReleased)
{
    for (bool editor : {false, true})
    {
        EngineHarness engine;
        EngineState::editorOwnsInput = editor;
        InputRecorder recorder;

        engine.Key(GLFW_KEY_A, GLFW_PRESS, GLFW_MOD_SHIFT);
        engine.Key(GLFW_KEY_A, GLFW_RELEASE, 0);
        engine.MouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, GLFW_MOD_CONTROL | GLFW_MOD_ALT);
        engine.MouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
        engine.SetJoystick({0, 0, 1});
        engine.StepFrame(0.016f);
        engine.SetJoystick({0, 0, 0});
        engine.StepFrame(0.016f);

        EXPECT_EQ(recorder.seen,
                  Concat({Change(GLFW_KEY_A, 0, GLFW_MOD_SHIFT, true, editor),
                          Change(GLFW_KEY_A, 0, 0, false, editor),
                          Change(GLFW_MOUSE_BUTTON_RIGHT, 1, GLFW_MOD_CONTROL | GLFW_MOD_ALT, true, editor),
                          Change(GLFW_MOUSE_BUTTON_RIGHT, 1, 0, false, editor), Change(2, 2, 0, true, editor),
                          Change(2, 2, 0, false, editor)}))
            << (editor ? "editor owns input" : "game owns input");
    }
}

TEST(InputEvents, AReleaseTakesTheFormOfItsPressWhateverTheEditorDoesMeanwhile)
{
    EngineHarness engine;
    InputRecorder recorder;

    // Held for the game, then the console takes the keyboard: the game still sees D let go.
    EngineState::editorOwnsInput = false;
    engine.Key(GLFW_KEY_D, GLFW_PRESS, 0);
    EngineState::editorOwnsInput = true;
    engine.Key(GLFW_KEY_D, GLFW_RELEASE, 0);
    // Typed into the editor, then the editor lets go: the game never sees a lone release.
    engine.Key(GLFW_KEY_A, GLFW_PRESS, 0);
    EngineState::editorOwnsInput = false;
    engine.Key(GLFW_KEY_A, GLFW_RELEASE, 0);
    // The same for a pad button held across the change.
    engine.SetJoystick({1});
    engine.StepFrame(0.016f);
    EngineState::editorOwnsInput = true;
    engine.SetJoystick({0});
    engine.StepFrame(0.016f);
    // Once released, a key takes the form of the moment again.
    engine.Key(GLFW_KEY_D, GLFW_PRESS, 0);
    engine.Key(GLFW_KEY_D, GLFW_RELEASE, 0);
    EngineState::editorOwnsInput = false;

    EXPECT_EQ(recorder.seen,
              Concat({Change(GLFW_KEY_D, 0, 0, true, false), Change(GLFW_KEY_D, 0, 0, false, false),
                      Change(GLFW_KEY_A, 0, 0, true, true), Change(GLFW_KEY_A, 0, 0, false, true),
                      Change(0, 2, 0, true, false), Change(0, 2, 0, false, false),
                      Change(GLFW_KEY_D, 0, 0, true, true), Change(GLFW_KEY_D, 0, 0, false, true)}));
}

// While an editor window or popup holds the mouse, its clicks are the editor's; the keyboard stays the
// game's, and a button pressed for the game is let go for the game.
TEST(InputEvents, ClicksHeldByTheEditorReachNoGameHandler)
{
    EngineHarness engine;
    InputRecorder recorder;

    engine.MouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    EngineState::editorHoldsMouse = true;
    engine.MouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    engine.MouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    engine.Key(GLFW_KEY_A, GLFW_PRESS, 0);
    EngineState::editorHoldsMouse = false;
    engine.MouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    engine.Key(GLFW_KEY_A, GLFW_RELEASE, 0);

    EXPECT_EQ(
        recorder.seen,
        Concat({Change(GLFW_MOUSE_BUTTON_LEFT, 1, 0, true, false),
                Change(GLFW_MOUSE_BUTTON_LEFT, 1, 0, false, false),
                Change(GLFW_MOUSE_BUTTON_LEFT, 1, 0, true, true), Change(GLFW_KEY_A, 0, 0, true, false),
                Change(GLFW_MOUSE_BUTTON_LEFT, 1, 0, false, true), Change(GLFW_KEY_A, 0, 0, false, false)}));
}

// A real button held over an editor window is not held for the game's buttons, which poll it; once the
// editor lets the mouse go, the same button held is the game's again.
TEST(InputEvents, AButtonHeldOnTheEditorIsNotDownForTheGame)
{
    EngineHarness engine;
    InputRecorder recorder;
    WindowSystemClient client(engine.Window());
    InputKey left;
    left.key = GLFW_MOUSE_BUTTON_LEFT;
    left.device = InputKey::Mouse;

    client.SendButton(1, true, 20, 20);
    ASSERT_TRUE(engine.PumpEventsUntil([&] { return recorder.seen.size() >= 2; }));
    EXPECT_TRUE(Input::IsKeyDown(left));
    EngineState::editorHoldsMouse = true;
    EXPECT_FALSE(Input::IsKeyDown(left));
    EngineState::editorHoldsMouse = false;
    EXPECT_TRUE(Input::IsKeyDown(left));
    client.SendButton(1, false, 20, 20);
    ASSERT_TRUE(engine.PumpEventsUntil([&] { return recorder.seen.size() >= 4; }));
    EXPECT_FALSE(Input::IsKeyDown(left));
}

TEST(InputEvents, RepeatsAreDropped)
{
    EngineHarness engine;
    InputRecorder recorder;
    engine.Key(GLFW_KEY_SPACE, GLFW_PRESS);
    engine.Key(GLFW_KEY_SPACE, GLFW_REPEAT);
    engine.Key(GLFW_KEY_SPACE, GLFW_REPEAT);
    engine.Key(GLFW_KEY_SPACE, GLFW_RELEASE);
    EXPECT_EQ(recorder.seen, Concat({Change(GLFW_KEY_SPACE, 0, 0, true, false),
                                     Change(GLFW_KEY_SPACE, 0, 0, false, false)}));
}

TEST(InputEvents, RealKeysFromTheWindowSystem)
{
    EngineHarness engine;
    InputRecorder recorder;
    WindowSystemClient client(engine.Window());

    // A held key: the window system repeats the press; only the first reaches the game.
    client.SendKey("a", true);
    client.SendKey("a", true);
    client.SendKey("a", true);
    ASSERT_TRUE(engine.PumpEventsUntil([&] { return recorder.seen.size() >= 2; }));
    InputKey a;
    a.key = GLFW_KEY_A;
    EXPECT_TRUE(Input::IsKeyDown(a));
    client.SendKey("a", false);
    client.TapKey("Escape", WindowSystemClient::kShift | WindowSystemClient::kControl);
    ASSERT_TRUE(engine.PumpEventsUntil([&] { return recorder.seen.size() >= 8; }));
    EXPECT_FALSE(Input::IsKeyDown(a));

    const int shiftCtrl = GLFW_MOD_SHIFT | GLFW_MOD_CONTROL;
    EXPECT_EQ(recorder.seen,
              Concat({Change(GLFW_KEY_A, 0, 0, true, false), Change(GLFW_KEY_A, 0, 0, false, false),
                      Change(GLFW_KEY_ESCAPE, 0, shiftCtrl, true, false),
                      Change(GLFW_KEY_ESCAPE, 0, shiftCtrl, false, false)}));
}

TEST(InputEvents, IsKeyDownAnswersFalseForOtherDevices)
{
    EngineHarness engine;
    InputKey key;
    key.key = GLFW_MOUSE_BUTTON_LEFT;
    key.device = InputKey::Mouse;
    EXPECT_FALSE(Input::IsKeyDown(key));
    key.device = InputKey::Gamepad;
    EXPECT_FALSE(Input::IsKeyDown(key));
    key.device = 7;
    EXPECT_FALSE(Input::IsKeyDown(key));
}

// ---- Gamepad
// -------------------------------------------------------------------------------------------------

TEST(InputGamepad, ButtonChangesAndCountChanges)
{
    EngineHarness engine;
    InputRecorder recorder;
    auto frame = [&](std::vector<unsigned char> buttons)
    {
        recorder.seen.clear();
        engine.SetJoystick(std::move(buttons));
        engine.StepFrame(0.016f);
        return recorder.seen;
    };
    auto press = [](int i) { return Change(i, 2, 0, true, false); };
    auto release = [](int i) { return Change(i, 2, 0, false, false); };

    // Plugged in with buttons 0 and 2 held: both are pressed in the next frame.
    EXPECT_EQ(frame({1, 0, 1}), Concat({press(0), press(2)}));
    EXPECT_EQ(frame({1, 0, 1}), std::vector<Seen>{}); // nothing changed
    // Same count: only the changes, at most one event pair per button per frame.
    EXPECT_EQ(frame({0, 1, 1}), Concat({release(0), press(1)}));
    // Another pad with more buttons: the old held buttons are released, then the new held ones pressed,
    // even where the same index is held on both.
    EXPECT_EQ(frame({0, 1, 0, 0, 1}), Concat({release(1), release(2), press(1), press(4)}));
    // Unplugged while held: the releases come in the next frame.
    EXPECT_EQ(frame({}), Concat({release(1), release(4)}));
    EXPECT_EQ(frame({}), std::vector<Seen>{});
    EXPECT_TRUE(Input::lastButtons.empty());
}

TEST(InputGamepad, StickDeadZone)
{
    struct Case
    {
        std::vector<float> axes;
        float x, y;
    } cases[] = {
        {{0.5f, -0.75f}, 0.5f, -0.75f}, // the y axis keeps the pad's own sign, nothing is rescaled
        {{-0.19f, 0.19f}, 0.0f, 0.0f},
        {{-0.2f, 0.2f}, -0.2f, 0.2f},           // exactly at the dead zone passes
        {{0.0f, 1.0f, 0.9f, 0.9f}, 0.0f, 1.0f}, // only axes 0 and 1 are the stick
        {{-1.0f, 0.1f}, -1.0f, 0.0f},
        {{0.9f}, 0.0f, 0.0f}, // fewer than two axes: no stick
        {{}, 0.0f, 0.0f},
    };
    EngineHarness engine;
    for (const Case& c : cases)
    {
        engine.SetJoystick({}, c.axes);
        engine.StepFrame(0.016f);
        EXPECT_EQ(Input::stick.x, c.x) << "axes " << c.axes.size();
        EXPECT_EQ(Input::stick.y, c.y) << "axes " << c.axes.size();
    }
}

TEST(InputGamepad, KnownPadsUseTheGamesButtonOrder)
{
    // GLFW's standard gamepad order -> the game's pad order; the guide button has no place.
    struct Case
    {
        int glfwButton;
        int gameIndex;
    } cases[] = {
        {GLFW_GAMEPAD_BUTTON_A, 0},           {GLFW_GAMEPAD_BUTTON_B, 1},
        {GLFW_GAMEPAD_BUTTON_X, 2},           {GLFW_GAMEPAD_BUTTON_Y, 3},
        {GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, 4}, {GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, 5},
        {GLFW_GAMEPAD_BUTTON_BACK, 6},        {GLFW_GAMEPAD_BUTTON_START, 7},
        {GLFW_GAMEPAD_BUTTON_LEFT_THUMB, 8},  {GLFW_GAMEPAD_BUTTON_RIGHT_THUMB, 9},
        {GLFW_GAMEPAD_BUTTON_DPAD_UP, 10},    {GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, 11},
        {GLFW_GAMEPAD_BUTTON_DPAD_DOWN, 12},  {GLFW_GAMEPAD_BUTTON_DPAD_LEFT, 13},
        {GLFW_GAMEPAD_BUTTON_GUIDE, -1},
    };
    for (const Case& c : cases)
    {
        unsigned char pad[GLFW_GAMEPAD_BUTTON_LAST + 1] = {};
        pad[c.glfwButton] = GLFW_PRESS;
        std::vector<unsigned char> game;
        Input::ToPadLayout(pad, game);
        ASSERT_EQ(game.size(), 14u);
        for (int i = 0; i < 14; ++i)
            EXPECT_EQ(game[i], i == c.gameIndex ? GLFW_PRESS : GLFW_RELEASE)
                << "GLFW button " << c.glfwButton;
    }
}

// ---- Cursor
// --------------------------------------------------------------------------------------------------

TEST(InputCursor, YIsMeasuredFromTheBottom)
{
    EngineHarness engine;
    struct Case
    {
        double x, y;
    } cases[] = {{0.0, 0.0}, {100.5, 200.25}, {0.0, static_cast<double>(Graphics::height)}};
    for (const Case& c : cases)
    {
        engine.SetCursor(c.x, c.y);
        engine.StepFrame(0.016f);
        EXPECT_FLOAT_EQ(Input::mousePosition.x, static_cast<float>(c.x));
        EXPECT_FLOAT_EQ(Input::mousePosition.y, static_cast<float>(Graphics::height - c.y));
    }
}

TEST(InputCursor, RealPointerAtTheTopLeftReadsTheFramebufferHeight)
{
    EngineHarness engine;
    engine.UseRealCursor();
    WindowSystemClient client(engine.Window());
    // The pointer is shared by every test on the display, and each full-screen window that opens centres
    // it: try again when a neighbour moved it in between.
    bool atTopLeft = false;
    for (int attempt = 0; attempt < 20 && !atTopLeft; ++attempt)
    {
        client.MovePointer(0, 0);
        engine.StepFrame(0.016f);
        atTopLeft = Input::mousePosition.x == 0.0f;
    }
    ASSERT_TRUE(atTopLeft);
    EXPECT_FLOAT_EQ(Input::mousePosition.y, static_cast<float>(Graphics::height));
}

TEST(InputCursor, WorldPositionGoesThroughScreenToWorld)
{
    EngineHarness engine;
    const glm::mat4 saved = ScreenToWorldMatrix;
    ScreenToWorldMatrix = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(-10.0f, 5.0f, 0.0f)),
                                     glm::vec3(0.5f, 2.0f, 1.0f));
    engine.SetCursor(40.0, Graphics::height - 30.0); // 30 pixels above the bottom edge
    engine.StepFrame(0.016f);
    const glm::vec2 world = Input::GetMouseWorldPosition();
    EXPECT_FLOAT_EQ(world.x, -10.0f + 0.5f * 40.0f);
    EXPECT_FLOAT_EQ(world.y, 5.0f + 2.0f * 30.0f);
    ScreenToWorldMatrix = saved;
}
