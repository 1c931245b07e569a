/*
 * Checks GUI buttons from the hit test up to their clicks, tint and sounds, with a faked cursor
 * and mouse button instead of a real one. Click tests place the cursor first and then post a key
 * press; the button components answer that post by testing the cursor against the GuiButton on the
 * same object. A scene swap shows in SceneManager straight after the press, while a trigger
 * button's events stay queued until the registry is updated. Hover feedback takes another path: it
 * is worked out in GuiButton's own Update from the cursor, the held mouse button and the state
 * left by the previous update, so the order of the steps in those tables matters.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameplayTestSupport.h"
#include "GuiTestSupport.h"
#include "SpriteResources.h"
#include "engine/EngineState.h"
#include "engine/InputKey.h"
#include "engine/Sound.h"
#include "gameplay/GuiButton.h"
#include "gameplay/SceneSwapButton.h"
#include "gameplay/TriggerButton.h"
#include "objects/SceneManager.h"
#include "render/MeshManager.h"
#include "render/ShaderManager.h"
#include "render/Sprite.h"
#include "render/SpriteSourceManager.h"
#include "render/TextureManager.h"
#include "tests/support/EngineHarness.h"

using namespace VLMEngine;
using namespace GameplayTest;
using GuiTest::FakeMouse;
using GuiTest::GuiSpace;
using GuiTest::PressedKey;

namespace
{

// A button object: a Transform placed as given, in world or GUI space, and a GuiButton.
GameObject* MakeButton(bool gui, glm::vec2 position, glm::vec2 scale, float rotation = 0.0f)
{
    // The caller owns the returned object: it is not put in the scene store, so the tests wrap it
    // in a unique_ptr. The GuiButton goes on last because it takes its size from the transform's
    // scale when it is added, which the size test below relies on.
    auto* object = new GameObject(ObjectState::Active);
    auto* transform = new Transform();
    object->AddComponent(transform);
    transform->SetIsGuiObject(gui);
    transform->SetScale(scale);
    transform->SetRotation(rotation);
    object->SetPosition(position);
    object->AddComponent(new GuiButton());
    return object;
}

// Posts the press at once rather than queueing it, so handlers have run by the time this returns
// and a test can look at their effect on the next line. The cursor has to be in place before the
// call.
void Press(InputKey key)
{
    Events::TriggerEvent("Input: Key pressed", key);
}

// For tests that need neither sprites nor sound. The fixture's event registry, reached as events,
// is updated by hand, which lets a test look at the state between a click and the delivery of what
// it queued.
class GuiButtonTest : public GameplayFixture
{
protected:
    GuiSpace space;
};

} // namespace

// The sensitive area is 80% of the quad's width and 90% of its height, limits excluded: a local
// point counts while |x| < 0.4 and |y| < 0.45. For a width of 256 that is 102.4 units either side
// of the centre, so 0.39 (99.84 units) is over the button and 0.4 is not.
TEST_F(GuiButtonTest, HitTestCoversTheMiddleOfTheQuadWithoutItsEdges)
{
    struct Case
    {
        const char* what;
        bool gui;
        glm::vec2 position, scale;
        float rotation;
        // Given before scale and rotation, so one pair of limits holds for every row. The turned
        // rows would fail if rotation were ignored: (0, 0.46) on a 200 x 100 button turned a
        // quarter lies 46 units from the centre along world x, which an unturned button would
        // accept since its limit there is 80.
        glm::vec2 localPoint; // in the button's own quad, -0.5..0.5
        bool over;
    };
    // A quarter turn in radians, pi / 2.
    const float quarter = 1.5707964f;
    const Case cases[] = {
        // Scales of powers of two at the origin carry the edge points through the matrices exactly.
        {"world, inside the width", false, {0, 0}, {256, 128}, 0, {0.39f, 0}, true},
        {"world, on the side edge", false, {0, 0}, {256, 128}, 0, {0.4f, 0}, false},
        {"world, inside the height", false, {0, 0}, {256, 128}, 0, {0, 0.449f}, true},
        {"world, on the top edge", false, {0, 0}, {256, 128}, 0, {0, 0.45f}, false},
        {"world, left and below", false, {100, 50}, {200, 100}, 0, {-0.39f, -0.44f}, true},
        {"world, outside the quad", false, {100, 50}, {200, 100}, 0, {0.6f, 0}, false},
        {"world, turned a quarter", false, {-300, 0}, {200, 100}, quarter, {0.39f, 0}, true},
        {"world, turned, past the side", false, {-300, 0}, {200, 100}, quarter, {0, 0.46f}, false},
        {"gui, inside", true, {0.1f, -0.2f}, {0.2f, 0.1f}, 0, {0.35f, 0.4f}, true},
        {"gui, past the side", true, {0.1f, -0.2f}, {0.2f, 0.1f}, 0, {0.41f, 0}, false},
        {"gui, scaled up, inside", true, {0, 0}, {0.5f, 0.3f}, 0, {-0.39f, 0.3f}, true},
        {"gui, turned, past the top", true, {0, 0}, {0.2f, 0.2f}, quarter, {0, 0.46f}, false},
        {"gui, on the side edge", true, {0, 0}, {0.25f, 0.125f}, 0, {-0.4f, 0}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<GameObject> object(MakeButton(c.gui, c.position, c.scale, c.rotation));
        Transform* transform = object->GetComponent<Transform>();
        // The matrix is read directly as a field below, so it must first be brought up to date
        // with the position, scale and rotation just set.
        transform->RecalculateMatrix();
        const glm::vec4 placed = transform->matrix * glm::vec4(c.localPoint, 0.0f, 1.0f);
        glm::vec4 world = placed;
        // IsMouseOver takes a world position for both kinds of button, so a point placed by a GUI
        // transform needs this further step from GUI space to world space.
        if (c.gui)
            world = GuiToWorldMatrix * placed;
        EXPECT_EQ(object->GetComponent<GuiButton>()->IsMouseOver({world.x, world.y}), c.over);
    }
}

TEST_F(GuiButtonTest, AButtonScaledToNothingIsNeverUnderTheCursor)
{
    // A scale of 0 gives a matrix with no inverse, so no cursor position can be carried back into
    // the quad. The cursor is put at the button's very centre, where a hit would otherwise be
    // certain.
    std::unique_ptr<GameObject> object(MakeButton(false, {0, 0}, {0, 0}));
    EXPECT_FALSE(object->GetComponent<GuiButton>()->IsMouseOver({0, 0}));
}

TEST_F(GuiButtonTest, SizeIsTheTransformScaleAndAGuiSizeIsReadInGuiUnits)
{
    std::unique_ptr<GameObject> world(MakeButton(false, {0, 0}, {200, 100}));
    EXPECT_EQ(world->GetComponent<GuiButton>()->GetSize(), glm::vec2(200, 100));

    auto* object = new GameObject(ObjectState::Active);
    std::unique_ptr<GameObject> owned(object);
    auto* transform = new Transform();
    object->AddComponent(transform);
    transform->SetIsGuiObject(true);
    // The scale is set before the button is added, since the check on button->size expects the
    // button to have picked it up on being added.
    transform->SetScale({0.25f, 0.5f});
    auto* button = new GuiButton();
    object->AddComponent(button);
    EXPECT_EQ(button->size, glm::vec2(0.25f, 0.5f));
    // For a GUI object SetSize takes units of a 1920 x 1080 screen and GetSize gives fractions of
    // it: 1920 / 1920 = 1 and 540 / 1080 = 0.5.
    button->SetSize({1920.0f, 540.0f});
    const glm::vec2 size = button->GetSize();
    EXPECT_FLOAT_EQ(size.x, 1.0f);
    EXPECT_FLOAT_EQ(size.y, 0.5f);
}

// -- Clicks ---------------------------------------------------------------------------------------

TEST_F(GuiButtonTest, ASceneSwapButtonAnswersOnlyAPlainLeftClickOverItself)
{
    // The scene list is static and outlives the test, so it is kept here and put back at the end
    // along with the cleared scene names and request flag. The checks in between are EXPECTs,
    // which do not return early, so the clean-up is reached even when one fails.
    const std::vector<std::string> savedList = SceneManager::sceneList;
    SceneManager::sceneList = {"MainMenu", "Credits"};
    SceneManager::currentScene = "MainMenu";

    std::unique_ptr<GameObject> object(MakeButton(true, {0, 0}, {0.2f, 0.1f}));
    auto* swap = new SceneSwapButton();
    swap->sceneOnTrigger = "Credits";
    object->AddComponent(swap);

    struct Case
    {
        const char* what;
        glm::vec2 cursor; // GUI
        InputKey key;
        bool requests;
    };
    // Each refused row breaks a single condition: a modifier, the wrong mouse button, the wrong
    // device or the wrong place. The button is 0.2 x 0.1, so it answers within 0.08 across and
    // 0.045 up or down: (0.05, 0.02) is on it and (0.2, 0) is beside it.
    const Case cases[] = {
        {"Shift held", {0, 0}, PressedKey(0, InputKey::Mouse, 1), false},
        {"Ctrl held", {0, 0}, PressedKey(0, InputKey::Mouse, 2), false},
        {"right button", {0, 0}, PressedKey(1, InputKey::Mouse), false},
        {"key 0 of the keyboard", {0, 0}, PressedKey(0, InputKey::Keyboard), false},
        {"beside the button", {0.2f, 0}, PressedKey(0, InputKey::Mouse), false},
        {"a plain click on it", {0.05f, 0.02f}, PressedKey(0, InputKey::Mouse), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Put back before each row, so that a swap asked for by one row cannot be taken for the
        // answer of the next.
        SceneManager::nextScene = "MainMenu";
        GuiSpace::PointAtGui(c.cursor);
        Press(c.key);
        EXPECT_EQ(SceneManager::nextScene, c.requests ? "Credits" : "MainMenu");
    }

    // A switched-off object, and its clone that is switched on, each answer for themselves.
    std::unique_ptr<GameObject> copy(object->CloneAs(ObjectState::Active));
    // Switched off only after the clone is made and moved to x 0.3, where it answers from 0.22 to
    // 0.38. A click at 0 therefore reaches only the inactive original, and one at 0.3 only the
    // clone.
    object->SetState(ObjectState::Inactive);
    copy->SetPosition({0.3f, 0});
    SceneManager::nextScene = "MainMenu";
    GuiSpace::PointAtGui({0, 0});
    Press(PressedKey(0, InputKey::Mouse));
    EXPECT_EQ(SceneManager::nextScene, "MainMenu");
    GuiSpace::PointAtGui({0.3f, 0});
    Press(PressedKey(0, InputKey::Mouse));
    EXPECT_EQ(SceneManager::nextScene, "Credits");

    SceneManager::sceneList = savedList;
    SceneManager::currentScene.clear();
    SceneManager::nextScene.clear();
    SceneManager::sceneChangeRequested = false;
}

TEST_F(GuiButtonTest, ATriggerButtonQueuesItsTwoEventsInOrderForTheNextUpdate)
{
    std::unique_ptr<GameObject> object(MakeButton(true, {0, 0}, {0.2f, 0.1f}));
    auto* trigger = new TriggerButton();
    trigger->eventToTrigger = "Open Door";
    trigger->secondEventToTrigger = "Ring Bell";
    object->AddComponent(trigger);

    // Declared before the two subscriptions that hold a pointer to it, so it is destroyed after
    // them.
    std::vector<std::string> order;
    using Seen = std::vector<std::string>;
    // Written in another case than the button's "Open Door" on purpose: event names match whatever
    // their case.
    EventSubscription door(
        "open door", +[](const EventData&, Seen* seen) { seen->push_back("door"); }, &order);
    // The handler reads an int32_t without testing for null, so this also checks that the button's
    // events carry an int, and that it is 0.
    EventSubscription bell(
        "RING BELL",
        +[](const EventData& data, Seen* seen)
        { seen->push_back(*data.Get<int32_t>() == 0 ? "bell" : "bell with a payload"); },
        &order);

    GuiSpace::PointAtGui({0, 0});
    Press(PressedKey(0, InputKey::Mouse, 1)); // Shift: nothing
    Press(PressedKey(1, InputKey::Mouse));    // right button: nothing
    Press(PressedKey(0, InputKey::Mouse));
    EXPECT_TRUE(order.empty()) << "queued events wait for the next Events update";
    events.Update(0.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"door", "bell"}));

    // Switched off, it ignores clicks; as an anti-button it answers clicks anywhere but on itself.
    order.clear();
    // Two clicks on the button that must both be refused, one while it is inactive and one as an
    // anti-button. A single update afterwards would deliver anything either had queued.
    trigger->active = false;
    Press(PressedKey(0, InputKey::Mouse));
    trigger->active = true;
    trigger->antiButton = true;
    Press(PressedKey(0, InputKey::Mouse));
    events.Update(0.0f);
    EXPECT_TRUE(order.empty());
    GuiSpace::PointAtGui({0.3f, 0.3f});
    Press(PressedKey(0, InputKey::Mouse));
    events.Update(0.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"door", "bell"}));
}

// A button may name an event whose handlers read a payload it does not carry: they ignore it, and the
// trace says which button it was.
TEST_F(GuiButtonTest, ATriggerButtonNamingAnEventWithAPayloadIsIgnoredAndNamed)
{
    std::unique_ptr<GameObject> object(MakeButton(true, {0, 0}, {0.2f, 0.1f}));
    // The trace identifies the sender by its object's name, so the object needs one.
    object->name = "DoorButton";
    auto* trigger = new TriggerButton();
    trigger->eventToTrigger = "Button: Needs a position";
    trigger->secondEventToTrigger = "";
    object->AddComponent(trigger);
    int read = 0;
    // Get returns null when the payload is of another type. The button sends an int, so asking for
    // a vec2 leaves the count at 0.
    EventSubscription reader(
        "Button: Needs a position",
        +[](const EventData& data, int* count) { *count += data.Get<glm::vec2>() != nullptr ? 1 : 0; },
        &read);

    GuiSpace::PointAtGui({0, 0});
    // The capture has to span the update as well as the click, because the handler runs, and the
    // mismatch is traced, only when the queue is delivered.
    testing::internal::CaptureStderr();
    Press(PressedKey(0, InputKey::Mouse));
    events.Update(0.0f);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(read, 0);
    EXPECT_NE(
        said.find("\"BUTTON: NEEDS A POSITION\" from the TriggerButton of \"DoorButton\" came with a payload "
                  "of type int"),
        std::string::npos)
        << said;
}

TEST_F(GuiButtonTest, AButtonWithoutItsGuiButtonClicksNothing)
{
    auto* object = new GameObject(ObjectState::Active);
    std::unique_ptr<GameObject> owned(object);
    object->AddComponent(new Transform());
    auto* trigger = new TriggerButton();
    trigger->antiButton = true; // would answer any click if it had a button to be outside of
    object->AddComponent(trigger);
    EventCounter queued(trigger->eventToTrigger);
    Press(PressedKey(0, InputKey::Mouse));
    // Without this update a wrongly queued event would still be waiting, and the count of 0 would
    // prove nothing.
    events.Update(0.0f);
    EXPECT_EQ(queued.count, 0);
}

// -- Feedback ---------------------------------------------------------------------------------------

namespace
{

// The real sound system (silent) and what sprites are made from.
class GuiButtonFeedbackTest : public testing::Test
{
protected:
    void SetUp() override
    {
        engine = StartSpriteResources(true);
        space = std::make_unique<GuiSpace>();
    }
    // Taken down in this order because the object's sprite holds resources that belong to the
    // engine, so the object must go first.
    void TearDown() override
    {
        space.reset();
        object.reset();
        engine.reset();
    }

    // Counts the entries kept under the sound's name with the button's suffix. The tests update
    // only the button and never step the engine, so the entries add up and the count is the number
    // of starts so far.
    static size_t Playing(const std::string& event) { return Sound::playing.count(event + "_GuiButton"); }

    std::unique_ptr<Testing::EngineHarness> engine;
    std::unique_ptr<GuiSpace> space;
    std::unique_ptr<GameObject> object;
};

} // namespace

TEST_F(GuiButtonFeedbackTest, HoverAndPressTintTheSpriteAndEachSoundsOnce)
{
    object.reset(MakeButton(false, {0, 0}, {200, 100}));
    auto* sprite = new Sprite();
    object->AddComponent(sprite);
    GuiButton* button = object->GetComponent<GuiButton>();

    struct Step
    {
        const char* what;
        glm::vec2 cursor;
        bool held;
        float alpha;
        size_t selects, presses; // sounds started so far
    };
    // The button is 200 x 100 at the origin, so it answers within 80 units across and 45 up or
    // down. Alpha is 0 away from it, 0.5 under the cursor and 0.75 while held. Sounds start on a
    // change of state: staying or holding adds none, while sliding on with the mouse button
    // already down starts both, taking the counts from 1, 1 to 2, 2.
    const Step steps[] = {
        {"away", {300, 0}, false, 0.0f, 0, 0},
        {"onto the button", {10, 10}, false, 0.5f, 1, 0},
        {"staying", {-20, 5}, false, 0.5f, 1, 0},
        {"pressing", {-20, 5}, true, 0.75f, 1, 1},
        {"holding", {0, 0}, true, 0.75f, 1, 1},
        {"releasing", {0, 0}, false, 0.5f, 1, 1},
        {"leaving", {500, 0}, false, 0.0f, 1, 1},
        {"pressing beside it", {500, 0}, true, 0.0f, 1, 1},
        {"sliding onto it while held", {0, 0}, true, 0.75f, 2, 2},
        {"leaving with the button up", {500, 0}, false, 0.0f, 2, 2},
        {"back again", {0, 0}, false, 0.5f, 3, 2},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        GuiSpace::PointAtWorld(step.cursor);
        FakeMouse::leftDown = step.held;
        button->Update(0.016f);
        EXPECT_EQ(sprite->color, glm::vec4(0.3f, 0.3f, 0.3f, step.alpha));
        EXPECT_EQ(Playing("SFX/SFX_Button_Select"), step.selects);
        EXPECT_EQ(Playing("SFX/SFX_Game_Resume"), step.presses);
    }

    // Without "Change Color" the sprite is left alone and nothing sounds.
    button->changeColor = false;
    sprite->color = glm::vec4(0.0f);
    // The table ended with the cursor on the button, so it is moved off and back on to make a
    // fresh entry, which would have sounded. The count staying at 3 shows that it did not.
    GuiSpace::PointAtWorld({500, 0});
    button->Update(0.016f);
    GuiSpace::PointAtWorld({0, 0});
    button->Update(0.016f);
    EXPECT_EQ(sprite->color, glm::vec4(0.0f));
    EXPECT_EQ(Playing("SFX/SFX_Button_Select"), 3u);
}

TEST_F(GuiButtonFeedbackTest, AButtonUnderAnEditorWindowNeitherLightsNorSounds)
{
    object.reset(MakeButton(false, {0, 0}, {200, 100}));
    auto* sprite = new Sprite();
    object->AddComponent(sprite);
    GuiButton* button = object->GetComponent<GuiButton>();

    struct Step
    {
        const char* what;
        bool editorUnderCursor;
        bool held;
        float alpha;
        size_t selects, presses;
    };
    // The cursor stays over the button all along; only what lies between changes.
    const Step steps[] = {
        {"a dialog over the button", true, false, 0.0f, 0, 0},
        {"a click on the dialog", true, true, 0.0f, 0, 0},
        {"the dialog's button released", true, false, 0.0f, 0, 0},
        {"the dialog gone", false, false, 0.5f, 1, 0},
        {"a dialog back over it", true, false, 0.0f, 1, 0},
    };
    // Set once before the loop. The select sound in the fourth row thus comes from the dialog
    // going away, not from any movement of the cursor, and the click made on the dialog leaves no
    // press behind.
    GuiSpace::PointAtWorld({0, 0});
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        EngineState::editorHoldsMouse = step.editorUnderCursor;
        FakeMouse::leftDown = step.held;
        button->Update(0.016f);
        EXPECT_EQ(sprite->color, glm::vec4(0.3f, 0.3f, 0.3f, step.alpha));
        EXPECT_EQ(Playing("SFX/SFX_Button_Select"), step.selects);
        EXPECT_EQ(Playing("SFX/SFX_Game_Resume"), step.presses);
    }
    // Both flags are static, so they are cleared here to keep them from reaching the next test.
    EngineState::editorHoldsMouse = false;
    FakeMouse::leftDown = false;
}
