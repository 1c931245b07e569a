// The editor over the game's real window under the X display: it shows and hides with Ctrl+U, its back end
// hands every key to Input first, and the console slides down by drawn frames.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "HeadlessImGui.h"
#include "editor/Console.h"
#include "editor/EWSelectedObject.h"
#include "editor/Editor.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/Graphics.h"
#include "engine/InputKey.h"
#include "gameplay/Collider.h"
#include "gameplay/ColliderSegment.h"
#include "gameplay/Solid.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"
#include "render/CoordinateSpaces.h"
#include "tests/support/ColliderObjects.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/WindowSystemClient.h"

using namespace VLMEngine;
using VLMEngine::Testing::EngineHarness;
using VLMEngine::Testing::WindowSystemClient;

namespace
{

using Picture = std::vector<unsigned char>;

constexpr float FrameTime = 1.0f / 60.0f;

// The engine's window, events, timing and input with the editor after them, as the game starts them.
class EditorOnWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // No shader cache for the back end's shaders: the driver would write it under the user's home, a
        // path every test run shares, from a thread that may still be writing when the process ends.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        engine = std::make_unique<EngineHarness>();
        editor = static_cast<Editor*>(engine->Add(std::make_unique<Editor>()));
        // The layout file stays where the game keeps it, but a test must not write into the build folder.
        EXPECT_STREQ(ImGui::GetIO().IniFilename, "imgui.ini");
        ImGui::GetIO().IniFilename = nullptr;
        console = dynamic_cast<Console*>(Editor::windows.back());
        ASSERT_NE(console, nullptr);
    }

    void TearDown() override
    {
        engine.reset();
        Editor::visible = false;
        Console::shown = false;
    }

    // One frame of the engine (its Update pass, then its Draw pass with the editor last); returns the
    // picture it drew, read before the next frame shows it.
    Picture Frame()
    {
        engine->StepFrame(FrameTime);
        Picture picture(static_cast<size_t>(Graphics::width) * Graphics::height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, Graphics::width, Graphics::height, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
        return picture;
    }

    // The colour at (x, y) counted from the top-left corner.
    static unsigned PixelAt(const Picture& picture, int x, int y)
    {
        const size_t row = static_cast<size_t>(Graphics::height - 1 - y);
        const unsigned char* p = &picture[(row * Graphics::width + x) * 4];
        return p[0] << 16 | p[1] << 8 | p[2];
    }

    std::unique_ptr<EngineHarness> engine;
    Editor* editor = nullptr;
    Console* console = nullptr;
};

} // namespace

TEST_F(EditorOnWindowTest, ControlUShowsAndHidesTheEditorOverTheGame)
{
    const Picture game = Frame();
    EXPECT_EQ(Frame(), game);

    engine->TapKey(GLFW_KEY_U);
    EXPECT_EQ(Frame(), game) << "U alone";
    engine->TapKey(GLFW_KEY_U, GLFW_MOD_CONTROL | GLFW_MOD_SHIFT);
    EXPECT_EQ(Frame(), game) << "Ctrl+Shift+U";

    engine->TapKey(GLFW_KEY_U, GLFW_MOD_CONTROL);
    const Picture shown = Frame();
    EXPECT_NE(shown, game);
    // The menu bar runs along the top edge; the game shows below it.
    const int middle = Graphics::width / 2;
    EXPECT_NE(PixelAt(shown, middle, 5), PixelAt(game, middle, 5));
    EXPECT_EQ(PixelAt(shown, middle, Graphics::height / 2), PixelAt(game, middle, Graphics::height / 2));

    engine->TapKey(GLFW_KEY_U, GLFW_MOD_CONTROL);
    EXPECT_EQ(Frame(), game);
}

TEST_F(EditorOnWindowTest, ARealControlUFromTheWindowSystemShowsTheEditor)
{
    static int presses;
    presses = 0;
    const EventHandle counter = Events::Subscribe("Input: Key pressed", [](const EventData& data)
                                                  { presses += data.Get<InputKey>()->key == GLFW_KEY_U; });

    WindowSystemClient client(engine->Window());
    client.TapKey("u");
    client.TapKey("u", WindowSystemClient::kControl | WindowSystemClient::kShift);
    ASSERT_TRUE(engine->PumpEventsUntil([] { return presses == 2; }));
    EXPECT_FALSE(Editor::visible);

    client.TapKey("u", WindowSystemClient::kControl);
    ASSERT_TRUE(engine->PumpEventsUntil([] { return Editor::visible; }));
    client.TapKey("u", WindowSystemClient::kControl);
    ASSERT_TRUE(engine->PumpEventsUntil([] { return !Editor::visible; }));
    Events::Unsubscribe(counter);
}

TEST_F(EditorOnWindowTest, InputHearsEveryKeyBeforeTheEditorsBackEnd)
{
    static bool backEndHadTheKey;
    backEndHadTheKey = true;
    const EventHandle handle = Events::Subscribe("Input: Key pressed", [](const EventData&)
                                                 { backEndHadTheKey = ImGui::GetIO().KeysDown[GLFW_KEY_K]; });

    engine->Key(GLFW_KEY_K, GLFW_PRESS);
    EXPECT_FALSE(backEndHadTheKey); // the game's event went out first
    EXPECT_TRUE(ImGui::GetIO().KeysDown[GLFW_KEY_K]);
    engine->Key(GLFW_KEY_K, GLFW_RELEASE);
    Events::Unsubscribe(handle);
}

TEST_F(EditorOnWindowTest, TheConsoleSlidesDownByDrawnFrames)
{
    engine->TapKey(GLFW_KEY_U, GLFW_MOD_CONTROL);
    const Picture before = Frame();

    // Pulled down while the editor is hidden, it waits for the editor to be shown.
    engine->TapKey(GLFW_KEY_U, GLFW_MOD_CONTROL);
    engine->TapKey(GLFW_KEY_GRAVE_ACCENT);
    Frame();
    Frame();
    EXPECT_EQ(console->GetHeight(), 0.0f);
    engine->TapKey(GLFW_KEY_U, GLFW_MOD_CONTROL);

    const int middle = Graphics::width / 2;
    for (int frame = 1; frame <= 13; ++frame)
    {
        SCOPED_TRACE(frame);
        const Picture picture = Frame();
        const float height = std::min(42.0f * frame, 500.0f);
        EXPECT_EQ(console->GetHeight(), height);
        ImGuiWindow* panel = ImGui::FindWindowByName("Console");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->Size.y, height);
        EXPECT_EQ(panel->Size.x, static_cast<float>(Graphics::width));
        // The panel covers the game from under the menu bar down to its height, no further.
        const int bottom = 20 + static_cast<int>(height);
        EXPECT_NE(PixelAt(picture, middle, bottom - 3), PixelAt(before, middle, bottom - 3));
        EXPECT_EQ(PixelAt(picture, middle, bottom + 3), PixelAt(before, middle, bottom + 3));
    }
}

TEST_F(EditorOnWindowTest, ControlUCannotHideTheEditorWhileAWindowHasTheKeyboard)
{
    static int gameKeys, editorKeys;
    gameKeys = editorKeys = 0;
    const EventHandle game = Events::Subscribe("Input: Key pressed", [](const EventData&) { ++gameKeys; });
    const EventHandle inEditor =
        Events::Subscribe("Input: Key pressed (Editor running)", [](const EventData&) { ++editorKeys; });

    // Hidden, the editor never takes the keyboard: the console may be pulled down, nothing is drawn.
    engine->TapKey(GLFW_KEY_GRAVE_ACCENT);
    Frame();
    EXPECT_FALSE(EngineState::editorOwnsInput);
    EXPECT_EQ(editorKeys, 0);

    // Shown, the console slides in and is focused as it appears.
    engine->TapKey(GLFW_KEY_U, GLFW_MOD_CONTROL);
    Frame();
    EXPECT_TRUE(EngineState::editorOwnsInput);
    gameKeys = editorKeys = 0;
    engine->TapKey(GLFW_KEY_U, GLFW_MOD_CONTROL);
    EXPECT_EQ(gameKeys, 0);
    EXPECT_EQ(editorKeys, 1);
    EXPECT_TRUE(Editor::visible);

    // The grave accent still reaches the console; once it is up nothing holds the keyboard and Ctrl+U works.
    engine->TapKey(GLFW_KEY_GRAVE_ACCENT);
    EXPECT_FALSE(Console::shown);
    for (int i = 0; i < 12; ++i)
        Frame();
    EXPECT_FALSE(EngineState::editorOwnsInput);
    engine->TapKey(GLFW_KEY_U, GLFW_MOD_CONTROL);
    EXPECT_FALSE(Editor::visible);

    Events::Unsubscribe(game);
    Events::Unsubscribe(inEditor);
}

TEST_F(EditorOnWindowTest, AKeyHeldForTheGameIsReleasedForTheGameWhenTheConsoleTookTheKeyboard)
{
    static int gameReleases, editorReleases;
    gameReleases = editorReleases = 0;
    const EventHandle game = Events::Subscribe(
        "Input: Key released",
        +[](const EventData& data) { gameReleases += data.Get<InputKey>()->key == GLFW_KEY_D; });
    const EventHandle inEditor = Events::Subscribe(
        "Input: Key released (Editor running)",
        +[](const EventData& data) { editorReleases += data.Get<InputKey>()->key == GLFW_KEY_D; });

    engine->TapKey(GLFW_KEY_U, GLFW_MOD_CONTROL);
    Frame();
    ASSERT_FALSE(EngineState::editorOwnsInput);
    engine->Key(GLFW_KEY_D, GLFW_PRESS); // the player starts running
    engine->TapKey(GLFW_KEY_GRAVE_ACCENT);
    Frame();
    ASSERT_TRUE(EngineState::editorOwnsInput); // the console has the keyboard
    engine->Key(GLFW_KEY_D, GLFW_RELEASE);
    EXPECT_EQ(gameReleases, 1);
    EXPECT_EQ(editorReleases, 0);

    // Pressed while the console holds the keyboard, a key stays the editor's when released.
    engine->Key(GLFW_KEY_D, GLFW_PRESS);
    engine->Key(GLFW_KEY_D, GLFW_RELEASE);
    EXPECT_EQ(gameReleases, 1);
    EXPECT_EQ(editorReleases, 1);
    Events::Unsubscribe(game);
    Events::Unsubscribe(inEditor);
}

TEST_F(EditorOnWindowTest, PastingFromAClipboardWithoutTextIsNoTextNotAnError)
{
    engine->TapKey(GLFW_KEY_U, GLFW_MOD_CONTROL);
    Frame();
    ASSERT_TRUE(Editor::visible);
    // X reports a clipboard nobody owns as a selection it cannot convert to text.
    WindowSystemClient client(engine->Window());
    client.ClearClipboard();

    // What a text field does on Ctrl+V: ask the back end for the clipboard's text.
    const char* text = ImGui::GetClipboardText();
    EXPECT_TRUE(text == nullptr || *text == '\0') << text;
    engine->TapKey(GLFW_KEY_V, GLFW_MOD_CONTROL);
    EXPECT_NO_THROW(Frame());
    EXPECT_NO_THROW(Frame());
    EXPECT_TRUE(Editor::visible);
}

TEST_F(EditorOnWindowTest, OverlaysAndConsoleKeepTheSizeOfStartUp)
{
    const float width = static_cast<float>(Graphics::width);
    engine->Resize(Graphics::width / 2, Graphics::height / 2);
    engine->TapKey(GLFW_KEY_GRAVE_ACCENT);
    engine->TapKey(GLFW_KEY_U, GLFW_MOD_CONTROL);
    for (int i = 0; i < 12; ++i)
        Frame();
    EXPECT_EQ(console->GetWidth(), width);
    ImGuiWindow* panel = ImGui::FindWindowByName("Console");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Size.x, width);
}

// The selection outline lies on the pixels where the game draws its object's edge: the game's picture
// fills the window under the menu bar too, so nothing may shift the outline by the bar's height. With
// a world-to-screen matrix of one, the box's top edge at y 400 is the window's row 400 from the bottom.
TEST_F(EditorOnWindowTest, TheSelectionOutlineLiesOnItsObjectsEdge)
{
    const glm::mat4 savedMatrix = WorldToScreenMatrix;
    WorldToScreenMatrix = glm::mat4(1.0f);
    std::unique_ptr<GameObject> box(VLMEngine::Testing::MakeBox("", {500.0f, 350.0f}, {200.0f, 100.0f}));
    float top = -1.0f;
    for (const ColliderSegment& segment : box->GetComponent<Collider>()->GetWorldSegments())
        if (segment.edge.y == 0.0f)
            top = std::max(top, segment.start.y);
    ASSERT_EQ(top, 400.0f);
    EWSelectedObject::target = box.get();

    engine->TapKey(GLFW_KEY_U, GLFW_MOD_CONTROL);
    Frame();
    const Picture shown = Frame();
    EWSelectedObject::target = nullptr;
    WorldToScreenMatrix = savedMatrix;

    // Counted from the top: the edge is the line between rows h - 401 and h - 400.
    const int edgeRow = Graphics::height - static_cast<int>(top);
    const auto yellowish = [&](int y)
    {
        const unsigned pixel = PixelAt(shown, 500, y);
        return (pixel >> 16) > 0xC0 && ((pixel >> 8) & 0xFF) > 0xC0 && (pixel & 0xFF) < 0x40;
    };
    EXPECT_TRUE(yellowish(edgeRow) || yellowish(edgeRow - 1)) << "the outline on the edge";
    for (int lifted = edgeRow - 24; lifted <= edgeRow - 4; ++lifted)
        EXPECT_FALSE(yellowish(lifted)) << "an outline above the edge, at row " << lifted;
}

// Both collider overlays of a box whose collider's offset puts it away from its object's position lie
// where the sweep meets it. The object at (400, 300) is scaled 200 x 100 and its unit box is offset by
// (0.75, 0.5) of that, so the box spans x 450 to 650 and y 300 to 400; a small box falling at x 550 meets
// its top at y 400. Where the box would be without the offset (its top at y 350 over x 400) no edge is
// drawn.
TEST_F(EditorOnWindowTest, BothColliderOverlaysOfAnOffsetBoxLieWhereTheSweepMeetsIt)
{
    const glm::mat4 savedMatrix = WorldToScreenMatrix;
    WorldToScreenMatrix = glm::mat4(1.0f);
    auto* box = VLMEngine::Testing::MakeBox("Offset", {400.0f, 300.0f}, {1.0f, 1.0f});
    box->GetComponent<Transform>()->SetScale({200.0f, 100.0f});
    box->GetComponent<Collider>()->SetOffset({0.75f, 0.5f});
    box->AddComponent(new Solid());
    GameObjectManager::AddObject(box);

    std::unique_ptr<GameObject> mover(VLMEngine::Testing::MakeBox("", {550.0f, 480.0f}, {20.0f, 40.0f}));
    Collider* moving = mover->GetComponent<Collider>();
    const glm::vec2 motion(0.0f, -100.0f);
    float fraction = 1.0f;
    int32_t moverSegment = -1, boxSegment = -1;
    ASSERT_TRUE(
        box->GetComponent<Collider>()->SweepTest(*moving, motion, fraction, moverSegment, boxSegment));
    const ColliderSegment& bottom = moving->GetWorldSegments()[static_cast<size_t>(moverSegment)];
    const glm::vec2 met = bottom.start + 0.5f * bottom.edge + fraction * motion;
    ASSERT_NEAR(met.x, 550.0f, 1e-3f);
    ASSERT_NEAR(met.y, 400.0f, 1e-3f);

    EWSelectedObject::target = box;
    EditorWindow* debugDraw = Editor::windows.front();
    ASSERT_EQ(debugDraw->title, "Debug Draw");
    engine->TapKey(GLFW_KEY_U, GLFW_MOD_CONTROL);
    Frame();
    const Picture outlined = Frame();
    EWSelectedObject::target = nullptr;
    debugDraw->open = true;
    const Picture debugDrawn = Frame();
    debugDraw->open = false;
    WorldToScreenMatrix = savedMatrix;
    GameObjectManager::ClearObjects(ObjectState::Active);

    const auto yellowish = [&](int x, int y)
    {
        const unsigned pixel = PixelAt(outlined, x, y);
        return (pixel >> 16) > 0xC0 && ((pixel >> 8) & 0xFF) > 0xC0 && (pixel & 0xFF) < 0x40;
    };
    const auto cyanish = [&](int x, int y)
    {
        const unsigned pixel = PixelAt(debugDrawn, x, y);
        return (pixel >> 16) < 0x40 && ((pixel >> 8) & 0xFF) > 0xC0 && (pixel & 0xFF) > 0xC0;
    };
    // Counted from the top: the world line y lies between rows h - y - 1 and h - y.
    const int x = static_cast<int>(met.x), row = Graphics::height - static_cast<int>(met.y);
    EXPECT_TRUE(yellowish(x, row) || yellowish(x, row - 1)) << "the selection outline where the sweep met it";
    EXPECT_TRUE(cyanish(x, row) || cyanish(x, row - 1)) << "the debug drawing where the sweep met it";
    const int unshiftedRow = Graphics::height - 350;
    for (int y = unshiftedRow - 3; y <= unshiftedRow + 3; ++y)
    {
        EXPECT_FALSE(yellowish(400, y)) << "an outline where the box would be without its offset, row " << y;
        EXPECT_FALSE(cyanish(400, y)) << "a debug edge where the box would be without its offset, row " << y;
    }
}
