/*
 * Checks the logo screen in a real window: how the logo's opacity follows its clock, how the
 * alternate picture replaces the usual one, and what sends the game on to the menu. The fixture
 * builds the logo object in the shared scene store, where the static ShowAlternateLogo takes
 * effect on it without being handed a pointer. Tests of skipping, timing and the held key add a
 * second object with a LogoSceneBehavior, and read the outcome from SceneManager::nextScene or
 * from the logo's sprite and fade. The last test needs no window, as it checks a pure function of
 * two numbers.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include "GuiTestSupport.h"
#include "SpriteResources.h"
#include "engine/Events.h"
#include "engine/Graphics.h"
#include "engine/InputKey.h"
#include "gameplay/LogoFadeBehavior.h"
#include "gameplay/LogoSceneBehavior.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "objects/Transform.h"
#include "render/MeshManager.h"
#include "render/ShaderManager.h"
#include "render/Sprite.h"
#include "render/SpriteSourceManager.h"
#include "render/TextureManager.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/WindowSystemClient.h"

using namespace VLMEngine;
using GuiTest::PressedKey;

namespace
{

// The real window and what sprites are made from, a scene list that knows the menu, and the logo
// object "TeamLogo" (a Sprite at alpha 0 and a LogoFadeBehavior) in the scene store.
class LogoSceneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first: the sprite and its picture are made from the resources this starts.
        engine = GameplayTest::StartSpriteResources();
        savedList = SceneManager::sceneList;
        SceneManager::sceneList = {"Logos_Scene", "MainMenu"};
        // Both names start at the logo scene, so a later "MainMenu" in nextScene can only come
        // from the code under test.
        SceneManager::currentScene = SceneManager::nextScene = "Logos_Scene";

        logo = new GameObject(ObjectState::Active);
        logo->name = "TeamLogo";
        logo->AddComponent(new Transform());
        sprite = new Sprite();
        sprite->alpha = 0.0f;
        logo->AddComponent(sprite);
        fade = new LogoFadeBehavior();
        fade->fadeBegin = 1.0f;
        logo->AddComponent(fade);
        GameObjectManager::AddObject(logo);
        // Taken before any test swaps the picture, so tests can tell the usual source from the
        // alternate one.
        usual = sprite->source;
    }
    void TearDown() override
    {
        // The objects go while the engine still runs, and the engine last. The scene names, list
        // and request flag are static and would otherwise carry over into the next test.
        GameObjectManager::ClearObjects(ObjectState::Active);
        SceneManager::sceneList = savedList;
        SceneManager::currentScene.clear();
        SceneManager::nextScene.clear();
        SceneManager::sceneChangeRequested = false;
        engine.reset();
    }

    // The logo runs to `seconds` in frames of 1/16 s (exact in binary, so the clocks add up exactly).
    void RunLogoTo(float seconds)
    {
        // Continues from the clock's present value and never rewinds, so successive calls in one
        // test need rising times.
        while (fade->totalTime < seconds)
            logo->Update(0.0625f);
    }

    std::unique_ptr<Testing::EngineHarness> engine;
    std::vector<std::string> savedList;
    GameObject* logo = nullptr;
    Sprite* sprite = nullptr;
    LogoFadeBehavior* fade = nullptr;
    SpriteSource* usual = nullptr;
};

} // namespace

TEST_F(LogoSceneTest, TheLogoFadesInHoldsAndFadesOutAfterFadeBegin)
{
    struct Moment
    {
        float time, alpha;
    };
    // Times must rise, as one logo runs through them all. The fade-out loses 1/16 a frame,
    // starting with the frame that reaches 4.0: at 4.5 nine such frames have passed, giving 1 -
    // 9/16 = 0.4375.
    for (const Moment& moment :
         {Moment{0.5f, 0.0f}, Moment{1.0f, 0.0f}, Moment{1.5f, 0.5f}, Moment{2.0f, 1.0f}, Moment{3.0f, 1.0f},
          Moment{3.9375f, 1.0f}, Moment{4.5f, 0.4375f}, Moment{5.0f, 0.0f}, Moment{9.0f, 0.0f}})
    {
        SCOPED_TRACE(moment.time);
        RunLogoTo(moment.time);
        EXPECT_FLOAT_EQ(sprite->alpha, moment.alpha);
    }
}

TEST_F(LogoSceneTest, TheAlternateLogoShakesInsteadOfFadingOut)
{
    LogoSceneBehavior::ShowAlternateLogo();
    EXPECT_TRUE(fade->alternateLogo);
    EXPECT_EQ(sprite->source, SpriteSourceManager::Get("CursedLogo"));
    EXPECT_NE(sprite->source, usual);
    // Two seconds after the usual logo would have reached alpha 0, so full alpha here shows that
    // the fade-out is skipped.
    RunLogoTo(7.0f);
    EXPECT_FLOAT_EQ(sprite->alpha, 1.0f);
    // The sprite's own update clears the shake; the fade writes it again after it, every frame.
    EXPECT_GE(sprite->effectScale.x, 1.0f);
    EXPECT_GE(sprite->effectScale.y, 1.0f);
    // The two checks above also accept a scale of exactly 1, which would be no shake at all.
    EXPECT_NE(sprite->effectScale, glm::vec2(1.0f));
}

TEST_F(LogoSceneTest, AMissingAlternatePictureKeepsTheLogoAndTheGameRunning)
{
    // Kept to be put back: the alias table is static and shared with other tests.
    const std::string path = TextureManager::aliases.at("CursedLogo");
    TextureManager::aliases.erase("CursedLogo");
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(LogoSceneBehavior::ShowAlternateLogo());
    const std::string said = testing::internal::GetCapturedStderr();
    // Restored before the checks, so the table is whole again whatever they find.
    TextureManager::aliases["CursedLogo"] = path;
    EXPECT_EQ(sprite->source, usual);
    // The flag is set even though the picture could not be swapped, so the usual picture gets the
    // alternate behavior.
    EXPECT_TRUE(fade->alternateLogo);
    EXPECT_NE(said.find("CursedLogo"), std::string::npos) << said;
}

TEST_F(LogoSceneTest, SkipKeysWithoutModifiersGoToTheMenuAtOnce)
{
    auto* controller = new GameObject(ObjectState::Active);
    controller->AddComponent(new LogoSceneBehavior());
    GameObjectManager::AddObject(controller);

    struct Case
    {
        const char* what;
        InputKey key;
        bool skips;
    };
    // The device counts as well as the code: 32 is Space on the keyboard but skips nothing from
    // the mouse, and 0 is the left mouse button but skips nothing from a gamepad.
    const Case cases[] = {
        {"left click", PressedKey(GLFW_MOUSE_BUTTON_LEFT, InputKey::Mouse), true},
        {"right click", PressedKey(GLFW_MOUSE_BUTTON_RIGHT, InputKey::Mouse), true},
        {"Space", PressedKey(GLFW_KEY_SPACE, InputKey::Keyboard), true},
        {"Enter", PressedKey(GLFW_KEY_ENTER, InputKey::Keyboard), true},
        {"Escape", PressedKey(GLFW_KEY_ESCAPE, InputKey::Keyboard), true},
        {"Ctrl+Space", PressedKey(GLFW_KEY_SPACE, InputKey::Keyboard, GLFW_MOD_CONTROL), false},
        {"Shift+Enter", PressedKey(GLFW_KEY_ENTER, InputKey::Keyboard, GLFW_MOD_SHIFT), false},
        {"middle click", PressedKey(GLFW_MOUSE_BUTTON_MIDDLE, InputKey::Mouse), false},
        {"A", PressedKey(GLFW_KEY_A, InputKey::Keyboard), false},
        {"pad button 0", PressedKey(0, InputKey::Gamepad), false},
        {"code 32 from the mouse", PressedKey(32, InputKey::Mouse), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Reset for each case, or one successful skip would make the cases after it look like
        // skips too.
        SceneManager::nextScene = "Logos_Scene";
        InputKey key = c.key;
        Events::TriggerEvent("Input: Key pressed", key);
        EXPECT_EQ(SceneManager::nextScene, c.skips ? "MainMenu" : "Logos_Scene");
    }
}

TEST_F(LogoSceneTest, TheMenuFollowsAfterSeventeenSeconds)
{
    auto* controller = new GameObject(ObjectState::Active);
    auto* behavior = new LogoSceneBehavior();
    controller->AddComponent(behavior);
    GameObjectManager::AddObject(controller);
    // Stops with the clock at exactly 17.0, which still belongs to the logo; the next frame, at
    // 17.0625, is the first to ask for the menu.
    while (behavior->totalTime + 0.0625f <= 17.0f)
        controller->Update(0.0625f);
    EXPECT_EQ(SceneManager::nextScene, "Logos_Scene");
    controller->Update(0.0625f);
    EXPECT_EQ(SceneManager::nextScene, "MainMenu");
}

TEST_F(LogoSceneTest, HoldingHInTheFirstElevenSecondsShowsTheAlternateLogo)
{
    auto* controller = new GameObject(ObjectState::Active);
    auto* behavior = new LogoSceneBehavior();
    controller->AddComponent(behavior);
    GameObjectManager::AddObject(controller);
    // A rare draw may have shown it already: start from the usual logo.
    sprite->source = usual;
    fade->alternateLogo = false;

    Testing::WindowSystemClient client(Graphics::window);
    client.SendKey("h", true);
    // The key travels through the window system, so it is not down until its event has been
    // pumped.
    ASSERT_TRUE(
        engine->PumpEventsUntil([] { return glfwGetKey(Graphics::window, GLFW_KEY_H) == GLFW_PRESS; }));

    // The late case runs first: once the alternate logo is showing, nothing here would reveal
    // whether a late key had any effect.
    behavior->totalTime = 11.0f; // too late
    controller->Update(0.0625f);
    EXPECT_EQ(sprite->source, usual);
    EXPECT_FALSE(fade->alternateLogo);

    behavior->totalTime = 10.5f;
    controller->Update(0.0625f);
    EXPECT_EQ(sprite->source, SpriteSourceManager::Get("CursedLogo"));
    EXPECT_TRUE(fade->alternateLogo);

    client.SendKey("h", false);
    // Waits for the release to arrive, so H is not left held for whatever runs next.
    engine->PumpEventsUntil([] { return glfwGetKey(Graphics::window, GLFW_KEY_H) == GLFW_RELEASE; });
}

TEST(LogoDrawTest, ThreeInTwentyFiveHundredDrawsPickTheAlternateLogo)
{
    struct Case
    {
        double r1, r2;
        bool alternate;
    };
    // Each number falls in a cell 0.02 wide, and the expected picks are those whose two cell
    // indices add up to 2: (0.02, 0.02) is 1 + 1 and (0.05999, 0.0) is 2 + 0, while (0.019, 0.02)
    // is 0 + 1 and (0.06, 0.0) is 3 + 0.
    for (const Case& c :
         {Case{0.02, 0.02, true}, Case{0.0, 0.059, true}, Case{0.05999, 0.0, true}, Case{0.019, 0.02, false},
          Case{0.06, 0.0, false}, Case{0.0, 0.0, false}, Case{0.5, 0.5, false}})
        EXPECT_EQ(LogoSceneBehavior::DrawPicksAlternate(c.r1, c.r2), c.alternate) << c.r1 << ", " << c.r2;

    // Over the whole grid of 50 x 50 equally likely cells exactly three pick it.
    int picked = 0;
    // Samples the middle of each cell, such as 0.03 for index 1, to stay clear of rounding at the
    // cell edges.
    for (int i = 0; i < 50; ++i)
        for (int j = 0; j < 50; ++j)
            picked += LogoSceneBehavior::DrawPicksAlternate((i + 0.5) / 50.0, (j + 0.5) / 50.0) ? 1 : 0;
    EXPECT_EQ(picked, 3);
}
