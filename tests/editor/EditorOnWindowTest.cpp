// The editor drawn over a real window under the X display: it shows and hides with Ctrl+U, and the console
// slides down by drawn frames.

#include <algorithm>
#include <vector>

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "HeadlessImGui.h"
#include "editor/Console.h"
#include "editor/Editor.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/InputKey.h"

using namespace VLMEngine;

namespace
{

constexpr int Width = 800;
constexpr int Height = 600;

using Picture = std::vector<unsigned char>;

class EditorOnWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(glfwInit()) << "no X display";
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 5);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
        window = glfwCreateWindow(Width, Height, "Ossivane editor test", nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        glfwMakeContextCurrent(window);
        glfwGetFramebufferSize(window, &Graphics::width, &Graphics::height);
        Graphics::window = window;

        events.Init();
        input.Init(); // the key callbacks, which the editor's back end then wraps
        editor.Init();
        // The layout file stays where the game keeps it, but a test must not write into the build folder.
        EXPECT_STREQ(ImGui::GetIO().IniFilename, "imgui.ini");
        ImGui::GetIO().IniFilename = nullptr;
    }

    void TearDown() override
    {
        editor.Shutdown();
        events.Shutdown();
        Graphics::window = nullptr;
        Graphics::width = Graphics::height = 0;
        if (window)
            glfwDestroyWindow(window);
        // GLFW stays initialised for the process: terminating it unloads the GL driver, whose own
        // allocations would then show up as leaks of an unknown module.
        Editor::visible = false;
        Console::shown = false;
        EngineState::editorOwnsInput = false;
    }

    // One frame of the engine's two passes as far as the editor takes part: clear, update, draw; returns
    // the picture the frame produced.
    Picture Frame()
    {
        glfwPollEvents();
        glViewport(0, 0, Graphics::width, Graphics::height);
        glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        editor.Update(1.0f / 60.0f);
        editor.Draw();
        Picture picture(static_cast<size_t>(Graphics::width) * Graphics::height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, Graphics::width, Graphics::height, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
        glfwSwapBuffers(window);
        return picture;
    }

    // The colour at (x, y) counted from the top-left corner.
    unsigned PixelAt(const Picture& picture, int x, int y) const
    {
        const size_t row = static_cast<size_t>(Graphics::height - 1 - y);
        const unsigned char* p = &picture[(row * Graphics::width + x) * 4];
        return p[0] << 16 | p[1] << 8 | p[2];
    }

    // A key press and release as the window system reports them, through the callback now installed on
    // the window: the editor's back end, which hands the key to Input first.
    void PressKey(int key, int mods)
    {
        GLFWkeyfun callback = glfwSetKeyCallback(window, nullptr);
        glfwSetKeyCallback(window, callback);
        ASSERT_NE(callback, nullptr);
        callback(window, key, 0, GLFW_PRESS, mods);
        callback(window, key, 0, GLFW_RELEASE, mods);
    }

    GLFWwindow* window = nullptr;
    Events events;
    Input input;
    Editor editor;
};

} // namespace

TEST_F(EditorOnWindowTest, ControlUShowsAndHidesTheEditorOverTheGame)
{
    const Picture game = Frame();
    EXPECT_EQ(game, Frame());

    PressKey(GLFW_KEY_U, 0);
    EXPECT_EQ(Frame(), game) << "U alone";
    PressKey(GLFW_KEY_U, GLFW_MOD_CONTROL | GLFW_MOD_SHIFT);
    EXPECT_EQ(Frame(), game) << "Ctrl+Shift+U";

    PressKey(GLFW_KEY_U, GLFW_MOD_CONTROL);
    const Picture shown = Frame();
    EXPECT_NE(shown, game);
    // The menu bar runs along the top edge; the game shows below it.
    EXPECT_NE(PixelAt(shown, Width / 2, 5), PixelAt(game, Width / 2, 5));
    EXPECT_EQ(PixelAt(shown, Width / 2, Height / 2), PixelAt(game, Width / 2, Height / 2));

    PressKey(GLFW_KEY_U, GLFW_MOD_CONTROL);
    EXPECT_EQ(Frame(), game);
}

TEST_F(EditorOnWindowTest, TheConsoleSlidesDownByDrawnFrames)
{
    auto* console = dynamic_cast<Console*>(Editor::windows.back());
    ASSERT_NE(console, nullptr);
    PressKey(GLFW_KEY_U, GLFW_MOD_CONTROL);
    const Picture before = Frame();

    // Pulled down while the editor is hidden, it waits for the editor to be shown.
    PressKey(GLFW_KEY_U, GLFW_MOD_CONTROL);
    PressKey(GLFW_KEY_GRAVE_ACCENT, 0);
    Frame();
    Frame();
    EXPECT_EQ(console->GetHeight(), 0.0f);
    PressKey(GLFW_KEY_U, GLFW_MOD_CONTROL);

    for (int frame = 1; frame <= 13; ++frame)
    {
        SCOPED_TRACE(frame);
        const Picture picture = Frame();
        const float height = std::min(42.0f * frame, 500.0f);
        EXPECT_EQ(console->GetHeight(), height);
        ImGuiWindow* panel = ImGui::FindWindowByName("Console");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->Size.y, height);
        // The panel covers the game from under the menu bar down to its height, no further.
        const int bottom = 20 + static_cast<int>(height);
        EXPECT_NE(PixelAt(picture, Width / 2, bottom - 3), PixelAt(before, Width / 2, bottom - 3));
        EXPECT_EQ(PixelAt(picture, Width / 2, bottom + 3), PixelAt(before, Width / 2, bottom + 3));
    }
}

TEST_F(EditorOnWindowTest, InputHearsEveryKeyBeforeTheEditorsBackEnd)
{
    static bool backEndHadTheKey;
    backEndHadTheKey = true;
    const EventHandle handle = Events::Subscribe("Input: Key pressed", [](const EventData&)
                                                 { backEndHadTheKey = ImGui::GetIO().KeysDown[GLFW_KEY_K]; });

    GLFWkeyfun callback = glfwSetKeyCallback(window, nullptr);
    glfwSetKeyCallback(window, callback);
    callback(window, GLFW_KEY_K, 0, GLFW_PRESS, 0);
    EXPECT_FALSE(backEndHadTheKey); // the game's event went out first
    EXPECT_TRUE(ImGui::GetIO().KeysDown[GLFW_KEY_K]);
    callback(window, GLFW_KEY_K, 0, GLFW_RELEASE, 0);
    Events::Unsubscribe(handle);
}

TEST_F(EditorOnWindowTest, ControlUCannotHideTheEditorWhileAWindowHasTheKeyboard)
{
    static int gameKeys, editorKeys;
    gameKeys = editorKeys = 0;
    const EventHandle game = Events::Subscribe("Input: Key pressed", [](const EventData&) { ++gameKeys; });
    const EventHandle inEditor =
        Events::Subscribe("Input: Key pressed (Editor running)", [](const EventData&) { ++editorKeys; });

    // Hidden, the editor never takes the keyboard: the console may be pulled down, nothing is drawn.
    PressKey(GLFW_KEY_GRAVE_ACCENT, 0);
    Frame();
    EXPECT_FALSE(EngineState::editorOwnsInput);
    EXPECT_EQ(editorKeys, 0);

    // Shown, the console slides in and is focused as it appears.
    PressKey(GLFW_KEY_U, GLFW_MOD_CONTROL);
    Frame();
    EXPECT_TRUE(EngineState::editorOwnsInput);
    gameKeys = editorKeys = 0;
    PressKey(GLFW_KEY_U, GLFW_MOD_CONTROL);
    EXPECT_EQ(gameKeys, 0);
    EXPECT_EQ(editorKeys, 1);
    EXPECT_TRUE(Editor::visible);

    // The grave accent still reaches the console; once it is up nothing holds the keyboard and Ctrl+U works.
    PressKey(GLFW_KEY_GRAVE_ACCENT, 0);
    EXPECT_FALSE(Console::shown);
    for (int i = 0; i < 12; ++i)
        Frame();
    EXPECT_FALSE(EngineState::editorOwnsInput);
    PressKey(GLFW_KEY_U, GLFW_MOD_CONTROL);
    EXPECT_FALSE(Editor::visible);

    Events::Unsubscribe(game);
    Events::Unsubscribe(inEditor);
}
