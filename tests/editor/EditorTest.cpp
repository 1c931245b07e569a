// The editor system without a window: its windows, its key and the input flag. Drawing over the real
// window is tested in EditorOnWindowTest.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/Console.h"
#include "editor/EWDebugDraw.h"
#include "editor/EWEditor.h"
#include "editor/EWSelectedObject.h"
#include "editor/Editor.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/Graphics.h"
#include "engine/InputKey.h"

using namespace VLMEngine;

namespace
{

// These tests drive the editor purely through its public calls and posted key events, with no
// window and no back ends. The fixture starts Events and then Editor against a fixed 640 by 360
// size. Cases either inspect the window list Init built, or append recording windows whose calls
// land in this shared journal in the order they happen. Much of the state touched is static, so
// the fixture saves or resets it around each case.
std::vector<std::string> journal;

// A window that writes every call it receives into the journal.
class RecorderWindow : public EditorWindow
{
public:
    explicit RecorderWindow(std::string title) : EditorWindow(std::move(title)) {}
    // The title belongs to the base class, so it is still alive while this destructor body runs.
    ~RecorderWindow() override { journal.push_back("~" + title); }
    // std::to_string prints six decimals, so 0.25 is recorded as "0.250000".
    void Update(float dt) override { journal.push_back("Update " + title + " " + std::to_string(dt)); }
    void Draw() override { journal.push_back("Draw " + title); }
    void Shutdown() override { journal.push_back("Shutdown " + title); }
};

// The event name can be replaced to post the same press under the name used while an editor window
// has the keyboard.
void PostKeyPressed(int key, uint8_t device, uint8_t mods, const char* event = "Input: Key pressed")
{
    InputKey payload{key, device, mods, 1};
    Events::TriggerEvent(event, payload);
}

class EditorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Recording windows still alive at the end of a case write to the journal during TearDown,
        // so it is emptied before the next one.
        journal.clear();
        // Events must run before the editor starts, and TearDown stops the two in the opposite
        // order.
        events.Init();
        savedWindow = Graphics::window;
        savedWidth = Graphics::width;
        savedHeight = Graphics::height;
        Graphics::window = nullptr;
        // The size has to be set before editor.Init, which hands it to the overlays and the
        // console.
        Graphics::width = 640;
        Graphics::height = 360;
        Editor::visible = true; // Init must hide it
        editor.Init();
    }
    void TearDown() override
    {
        editor.Shutdown();
        events.Shutdown();
        Graphics::window = savedWindow;
        Graphics::width = savedWidth;
        Graphics::height = savedHeight;
        Editor::visible = false;
        EngineState::editorOwnsInput = false;
    }

    Events events;
    Editor editor;
    GLFWwindow* savedWindow = nullptr;
    int savedWidth = 0, savedHeight = 0;
};

} // namespace

TEST_F(EditorTest, CreatesItsSixWindowsHiddenInOrder)
{
    EXPECT_EQ(std::string(editor.GetName()), "Editor");
    EXPECT_FALSE(Editor::visible);
    ASSERT_NE(editor.GetContext(), nullptr);
    EXPECT_STREQ(ImGui::GetIO().IniFilename, "imgui.ini");

    struct Expected
    {
        const char* title;
        bool open;
    } expected[] = {{"Debug Draw", false}, {"SelectedObject", true}, {"Main Menu Bar", false},
                    {"Editor", false},     {"Profile", false},       {"Console", false}};
    // A fatal check, since the loop and the casts below index the list up to 5.
    ASSERT_EQ(Editor::windows.size(), std::size(expected));
    // Position matters as well as content: EditorOnWindowTest takes the last window as the
    // console.
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(Editor::windows[i]->title, expected[i].title);
        EXPECT_EQ(Editor::windows[i]->open, expected[i].open);
        EXPECT_EQ(Editor::windows[i]->GetNameLength(), 0u);
    }
    EXPECT_FALSE(Console::shown);

    // The overlays take the framebuffer size of Init, the console its width.
    auto* debugDraw = dynamic_cast<EWDebugDraw*>(Editor::windows[0]);
    auto* selected = dynamic_cast<EWSelectedObject*>(Editor::windows[1]);
    auto* editorWindow = dynamic_cast<EWEditor*>(Editor::windows[3]);
    auto* console = dynamic_cast<Console*>(Editor::windows[5]);
    // Stops the case before a failed cast is dereferenced.
    ASSERT_TRUE(debugDraw && selected && editorWindow && console);
    EXPECT_EQ(debugDraw->size.x, 640.0f);
    EXPECT_EQ(debugDraw->size.y, 360.0f);
    EXPECT_EQ(debugDraw->windowFlags, 0xC222B);
    EXPECT_EQ(selected->size.x, 640.0f);
    EXPECT_EQ(selected->size.y, 360.0f);
    EXPECT_EQ(selected->windowFlags, 0xC22AB);
    EXPECT_EQ(editorWindow->size.x, 500.0f);
    EXPECT_EQ(editorWindow->size.y, 600.0f);
    EXPECT_EQ(editorWindow->windowFlags, 0x400);
    EXPECT_EQ(console->GetWidth(), 640.0f);
    EXPECT_EQ(console->GetWindowFlags(), 0x23);
}

TEST_F(EditorTest, ControlUAloneTogglesTheEditor)
{
    struct Case
    {
        const char* what;
        int key;
        uint8_t device, mods;
        bool toggles;
    } cases[] = {
        {"Ctrl+U", 85, 0, 2, true},
        {"U", 85, 0, 0, false},
        {"Ctrl+Shift+U", 85, 0, 2 | 1, false},
        {"Ctrl+Alt+U", 85, 0, 2 | 4, false},
        {"Ctrl+Super+U", 85, 0, 2 | 8, false},
        {"Ctrl+Y", 89, 0, 2, false},
        {"mouse button 85 with Control", 85, 1, 2, false},
        {"gamepad button 85", 85, 2, 2, false},
    };
    // The second press brings a toggling case back to hidden, while the others were never shown,
    // so both kinds must end hidden.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Editor::visible = false;
        PostKeyPressed(c.key, c.device, c.mods);
        EXPECT_EQ(Editor::visible, c.toggles);
        PostKeyPressed(c.key, c.device, c.mods);
        EXPECT_FALSE(Editor::visible);
    }

    // While an editor window has the keyboard the key arrives under the suffixed name, which the editor does
    // not hear: Ctrl+U cannot hide it then.
    Editor::visible = true;
    PostKeyPressed(85, 0, 2, "Input: Key pressed (Editor running)");
    EXPECT_TRUE(Editor::visible);
    // A release is no press.
    InputKey released{85, 0, 2, 0};
    Events::TriggerEvent("Input: Key released", released);
    EXPECT_TRUE(Editor::visible);
}

TEST_F(EditorTest, UpdateClearsTheInputFlagAndRunsTheWindowsOnlyWhileShown)
{
    // The list takes ownership: Editor::Shutdown deletes these windows, as the last test shows.
    Editor::windows.push_back(new RecorderWindow("A"));
    Editor::windows.push_back(new RecorderWindow("B"));

    EngineState::editorOwnsInput = true;
    editor.Update(0.5f);
    EXPECT_FALSE(EngineState::editorOwnsInput); // also while hidden
    EXPECT_TRUE(journal.empty());

    Editor::visible = true;
    // Set again because the first Update cleared it; otherwise the next check would prove nothing.
    EngineState::editorOwnsInput = true;
    editor.Update(0.25f);
    EXPECT_FALSE(EngineState::editorOwnsInput);
    // The built-in windows write nothing here, and no Draw entry appears because Update alone does
    // not draw.
    EXPECT_EQ(journal, (std::vector<std::string>{"Update A 0.250000", "Update B 0.250000"}));
}

TEST_F(EditorTest, KeepsNoTypingFromWhileItWasHidden)
{
    ImGuiIO& io = ImGui::GetIO();
    io.AddInputCharacter('w');
    io.MouseWheel = 3.0f;
    editor.Update(0.016f);
    EXPECT_EQ(io.InputQueueCharacters.Size, 0);
    EXPECT_EQ(io.MouseWheel, 0.0f);
}

TEST_F(EditorTest, ShutsTheWindowsDownInReverseAndCanStartAgain)
{
    Editor::windows.push_back(new RecorderWindow("A"));
    Editor::windows.push_back(new RecorderWindow("B"));
    editor.Shutdown();
    // Each window is shut down and destroyed before the one ahead of it is touched.
    EXPECT_EQ(journal, (std::vector<std::string>{"Shutdown B", "~B", "Shutdown A", "~A"}));
    EXPECT_TRUE(Editor::windows.empty());
    EXPECT_EQ(editor.GetContext(), nullptr);

    // After a second start each key press is heard once, not once per start.
    editor.Init();
    // A subscription left over from the first start would toggle twice and leave the editor
    // hidden; the console key below is checked the same way.
    PostKeyPressed(85, 0, 2);
    EXPECT_TRUE(Editor::visible);
    PostKeyPressed(96, 0, 0);
    EXPECT_TRUE(Console::shown);
    // TearDown does not reset this static flag, so the case does.
    Console::shown = false;
}
