// The credits: the camera's pan and zoom with and without a scene request left standing, a zoom of
// no length, Escape; the text that waits for the camera, fades in, rises, speeds up with Space, fades
// the screen and leaves for the menu; and the moon the collected peaches earn.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DrawnPlayerRig.h"
#include "gameplay/CreditsCameraMovement.h"
#include "gameplay/CreditsTextMovement.h"
#include "gameplay/PeachCounter.h"
#include "objects/SceneManager.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/Sprite.h"
#include "render/SpriteSource.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{
constexpr int32_t kEscape = 256;

// The "Default" camera as a test found it, put back afterwards.
class CameraKeeper
{
public:
    CameraKeeper() : camera(CameraSystem::GetCamera("Default"))
    {
        height = camera->height;
        offset = camera->offset;
        target = camera->target;
        camera->height = 1000.0f;
        camera->offset = {0.0f, 0.0f};
        camera->target = nullptr;
    }
    ~CameraKeeper()
    {
        camera->height = height;
        camera->offset = offset;
        camera->target = target;
    }
    Camera* camera;

private:
    float height;
    glm::vec2 offset;
    GameObject* target;
};

// On the drawn rig: the text and the screen fade are sprites.
class CreditsRig : public DrawnPlayerRig
{
protected:
    void SetUp() override
    {
        DrawnPlayerRig::SetUp();
        savedScenes = SceneManager::sceneList;
        SceneManager::sceneList = {"MainMenu"};
    }
    void TearDown() override
    {
        SceneManager::sceneList = savedScenes;
        SceneManagerReset();
        CreditsTextMovement::speedUpHeld = &CreditsTextMovement::SpaceHeldOnWindow;
        DrawnPlayerRig::TearDown();
    }

    static GameObject* AddObject(const std::string& name, glm::vec2 position, Component* component = nullptr)
    {
        auto* object = new GameObject(ObjectState::Active);
        object->name = name;
        object->AddComponent(new Transform());
        object->SetPosition(position);
        if (component != nullptr)
            object->AddComponent(component);
        GameObjectManager::AddObject(object);
        return object;
    }

    // A camera object: wait 1 s, pan from 1000 down to -1000 in 2 s, pause 0.5 s, zoom 0.5 s to
    // (200, -1200) and half the view.
    CreditsCameraMovement* AddCamera()
    {
        auto* movement = new CreditsCameraMovement();
        movement->SetStartingHeight(1000.0f);
        movement->SetEndingHeight(-1000.0f);
        movement->SetWaitTime(1.0f);
        movement->SetDuration(2.0f);
        movement->SetTimeAfterPanning(0.5f);
        movement->SetZoomTime(0.5f);
        movement->SetZoomPosition({200.0f, -1200.0f});
        movement->SetZoomScale(0.5f);
        cameraObject = AddObject("CreditsCamera", {0.0f, 0.0f}, movement);
        return movement;
    }
    void Run(float seconds) { Frame(static_cast<int>(seconds * 64.0f + 0.5f)); }

    CameraKeeper keeper;
    GameObject* cameraObject = nullptr;
    std::vector<std::string> savedScenes;
};

bool Finite(glm::vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

// -- The camera ---------------------------------------------------------------------------------

struct TravelCase
{
    const char* name;
    float seconds; // of frames after the first update
    glm::vec2 expectedPosition;
    float expectedHeight;
    bool ended; // "Reached end of credits" was posted
};

class TheTravel : public CreditsRig, public testing::WithParamInterface<TravelCase>
{
};

TEST_P(TheTravel, WaitsPansPausesAndZooms)
{
    const TravelCase& c = GetParam();
    EventCounter ended("Reached end of credits");
    AddCamera();
    Frame(); // the first update starts the clock at 0
    Run(c.seconds);
    EXPECT_NEAR(cameraObject->position.x, c.expectedPosition.x, 1e-2f);
    EXPECT_NEAR(cameraObject->position.y, c.expectedPosition.y, 1e-2f);
    EXPECT_NEAR(keeper.camera->height, c.expectedHeight, 1e-2f);
    EXPECT_EQ(ended.count, c.ended ? 1 : 0);
    // The camera looks at the object all along.
    EXPECT_EQ(keeper.camera->offset, cameraObject->position);
}

const TravelCase kTravel[] = {
    {"Waiting", 0.5f, {0.0f, 1000.0f}, 1000.0f, false},
    {"AQuarterIntoThePan", 1.5f, {0.0f, 1000.0f - 2000.0f * 0.125f}, 1000.0f, false},
    {"HalfWayDown", 2.0f, {0.0f, 0.0f}, 1000.0f, false},
    {"PanEnded", 3.0f + 1.0f / 64.0f, {0.0f, -1000.0f}, 1000.0f, false},
    {"Pausing", 3.25f, {0.0f, -1000.0f}, 1000.0f, false},
    {"HalfWayIntoTheZoom", 3.75f, {100.0f, -1100.0f}, 750.0f, false},
    {"Zoomed", 4.0f, {200.0f, -1200.0f}, 500.0f, true},
    {"LongAfter", 10.0f, {200.0f, -1200.0f}, 500.0f, true},
};
INSTANTIATE_TEST_SUITE_P(Credits, TheTravel, testing::ValuesIn(kTravel),
                         [](const testing::TestParamInfo<TravelCase>& info) { return info.param.name; });

// Come in from a menu's request (the win sequence clears the flag, a button does not): the first
// update ends the pan, the second the zoom; the ink is put out of sight.
TEST_F(CreditsRig, ASceneRequestLeftStandingSkipsTheTravel)
{
    EventCounter ended("Reached end of credits");
    GameObject* ink = AddObject("InkWave", {0.0f, -300.0f});
    AddCamera();
    SceneManager::sceneChangeRequested = true;
    Frame();
    EXPECT_EQ(cameraObject->position, glm::vec2(0.0f, -1000.0f));
    EXPECT_EQ(ended.count, 0);
    EXPECT_LT(ink->position.y, -100000.0f);
    Frame();
    EXPECT_NEAR(cameraObject->position.x, 200.0f, 1e-3f);
    EXPECT_NEAR(cameraObject->position.y, -1200.0f, 1e-3f);
    EXPECT_NEAR(keeper.camera->height, 500.0f, 1e-3f);
    EXPECT_EQ(ended.count, 1);
    Frame(10);
    EXPECT_EQ(ended.count, 1) << "posted once";
}

// A zoom of no length divided by 0: the position was not a number and the zoom never ended.
TEST_F(CreditsRig, AZoomTimeOfZeroEndsTheZoomAtOnce)
{
    EventCounter ended("Reached end of credits");
    CreditsCameraMovement* movement = AddCamera();
    movement->SetZoomTime(0.0f);
    Frame();
    for (int frame = 0; frame < 64 * 4; ++frame)
    {
        Frame();
        ASSERT_TRUE(Finite(cameraObject->position)) << "frame " << frame;
        ASSERT_TRUE(std::isfinite(keeper.camera->height)) << "frame " << frame;
    }
    EXPECT_EQ(ended.count, 1);
    EXPECT_TRUE(movement->zoomDone);
    EXPECT_EQ(cameraObject->position, glm::vec2(200.0f, -1200.0f));
    EXPECT_NEAR(keeper.camera->height, 500.0f, 1e-3f);
}

TEST_F(CreditsRig, TheDurationIsKeptAboveAMinimum)
{
    CreditsCameraMovement* movement = AddCamera();
    movement->SetDuration(0.0f);
    EXPECT_EQ(movement->GetDuration(), 0.05f);
}

TEST_F(CreditsRig, EscapeWithoutModifiersLeavesForTheMenu)
{
    AddCamera();
    Key(kEscape, true, kShift);
    EXPECT_FALSE(SceneManager::sceneChangeRequested);
    Key(kEscape, true, 0, InputKey::Gamepad);
    EXPECT_FALSE(SceneManager::sceneChangeRequested);
    cameraObject->SetState(ObjectState::Inactive);
    Key(kEscape, true);
    EXPECT_FALSE(SceneManager::sceneChangeRequested) << "an inactive camera object";
    cameraObject->SetState(ObjectState::Active);
    Key(kEscape, false); // the release asks as well
    EXPECT_TRUE(SceneManager::sceneChangeRequested);
    EXPECT_EQ(SceneManager::nextScene, "MainMenu");
}

// -- The text -----------------------------------------------------------------------------------

namespace
{
class TextRig : public CreditsRig
{
protected:
    // The text at y -600 rising 10 a second; the menu after 4 s of rising, the last 1 s fading.
    CreditsTextMovement* AddText()
    {
        auto* movement = new CreditsTextMovement();
        movement->SetSpeed(10.0f);
        movement->SetTimeBeforeMenu(4.0f);
        movement->SetFadeTime(1.0f);
        text = AddObject("CreditsText", {0.0f, -600.0f}, movement);
        return movement;
    }
    static void ReachEnd() { Events::DispatchEvent(Events::FoldName("Reached end of credits"), EventData{}); }

    GameObject* text = nullptr;
};
} // namespace

TEST_F(TextRig, TheTextWaitsForTheCameraThenRisesAndReportsItsVelocity)
{
    CreditsTextMovement* movement = AddText();
    glm::vec2 velocity(1.0f, 1.0f);
    Run(2.0f);
    EXPECT_EQ(text->position, glm::vec2(0.0f, -600.0f));
    EXPECT_EQ(movement->timer, 0.0f);
    movement->GetVelocity(velocity);
    EXPECT_EQ(velocity, glm::vec2(0.0f, 0.0f));

    ReachEnd();
    Run(1.0f);
    EXPECT_NEAR(text->position.y, -590.0f, 1e-3f);
    EXPECT_NEAR(movement->timer, 1.0f, 1e-4f);
    movement->GetVelocity(velocity);
    EXPECT_EQ(velocity, glm::vec2(0.0f, 10.0f));
}

TEST_F(TextRig, TheEndOfTheCreditsIsIgnoredByAnInactiveText)
{
    CreditsTextMovement* movement = AddText();
    text->SetState(ObjectState::Inactive);
    ReachEnd();
    EXPECT_FALSE(movement->started);
}

struct TimingCase
{
    const char* name;
    bool space;
    float secondsToMenu;
    float risen;
};

class TheTiming : public TextRig, public testing::WithParamInterface<TimingCase>
{
};

// Four seconds of rising, the last one fading the screen at the camera, then the menu; with Space
// held everything goes four times as fast.
TEST_P(TheTiming, FadesTheScreenAtTheCameraAndLeavesForTheMenu)
{
    const TimingCase& c = GetParam();
    CreditsTextMovement::speedUpHeld = c.space ? +[] { return true; } : +[] { return false; };
    AddText();
    AddCamera();
    GameObject* fade = AddObject("ScreenFade", {0.0f, 0.0f});
    auto* fadeSprite = new Sprite();
    fadeSprite->alpha = 0.0f;
    fade->AddComponent(fadeSprite);
    SceneManager::sceneChangeRequested = true; // the camera skips its travel
    Frame(2);
    SceneManager::sceneChangeRequested = false;

    int frames = 0;
    float halfFadeAlpha = -1.0f;
    while (!SceneManager::sceneChangeRequested && frames < 64 * 10)
    {
        Frame();
        ++frames;
        if (frames == static_cast<int>(c.secondsToMenu * 64.0f * 7.0f / 8.0f))
            halfFadeAlpha = fadeSprite->alpha;
        if (frames < static_cast<int>(c.secondsToMenu * 64.0f * 3.0f / 4.0f) - 1)
        {
            ASSERT_EQ(fadeSprite->alpha, 0.0f) << "frame " << frames;
        }
    }
    EXPECT_NEAR(frames / 64.0f, c.secondsToMenu, 2.0f / 64.0f);
    EXPECT_EQ(SceneManager::nextScene, "MainMenu");
    EXPECT_NEAR(halfFadeAlpha, 0.5f, 0.05f);
    EXPECT_NEAR(fadeSprite->alpha, 1.0f, 0.05f);
    EXPECT_EQ(fadeSprite->color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(fade->position, cameraObject->position);
    // The same 40 units either way: Space shortens the time, not the way.
    EXPECT_NEAR(text->position.y + 600.0f, c.risen, 1.0f);
}

const TimingCase kTiming[] = {{"AtItsOwnPace", false, 4.0f, 40.0f}, {"WithSpaceHeld", true, 1.0f, 40.0f}};
INSTANTIATE_TEST_SUITE_P(Credits, TheTiming, testing::ValuesIn(kTiming),
                         [](const testing::TestParamInfo<TimingCase>& info) { return info.param.name; });

// A fade time of 0 divided by 0: the fade's alpha was not a number.
TEST_F(TextRig, AFadeTimeOfZeroBlacksTheScreenOutAtTheSwitch)
{
    CreditsTextMovement* movement = AddText();
    movement->SetFadeTime(0.0f);
    AddCamera();
    GameObject* fade = AddObject("ScreenFade", {0.0f, 0.0f});
    auto* fadeSprite = new Sprite();
    fadeSprite->alpha = 0.0f;
    fade->AddComponent(fadeSprite);
    Frame();
    ReachEnd();
    Run(3.0f);
    EXPECT_EQ(fadeSprite->alpha, 0.0f);
    Run(1.0f + 2.0f / 64.0f);
    EXPECT_EQ(fadeSprite->alpha, 1.0f);
    EXPECT_TRUE(SceneManager::sceneChangeRequested);
}

TEST_F(TextRig, TheTextFadesInOverItsFirstSecondOfRising)
{
    CreditsTextMovement* movement = AddText();
    auto* sprite = new Sprite();
    text->AddComponent(sprite);
    Frame();
    EXPECT_EQ(sprite->alpha, 0.0f);
    ReachEnd();
    Run(0.5f);
    EXPECT_NEAR(sprite->alpha, 0.5f, 2.0f / 64.0f);
    Run(1.0f);
    EXPECT_EQ(sprite->alpha, 1.0f);
    (void)movement;
}

// -- The moon -----------------------------------------------------------------------------------

struct MoonCase
{
    int32_t peaches;
    const char* moon;
};

class TheMoon : public testing::TestWithParam<MoonCase>
{
};

TEST_P(TheMoon, FollowsThePeachesCollected)
{
    EXPECT_STREQ(CreditsTextMovement::MoonFor(GetParam().peaches), GetParam().moon);
}

// Only all fifteen earn the full moon; more than that (a counter gone wrong) does not.
const MoonCase kMoons[] = {{0, "Moon0"},  {6, "Moon0"},  {7, "Moon1"},  {11, "Moon1"}, {12, "Moon2"},
                           {14, "Moon2"}, {15, "Moon3"}, {16, "Moon2"}, {-1, "Moon0"}};
INSTANTIATE_TEST_SUITE_P(Peaches, TheMoon, testing::ValuesIn(kMoons));

class MoonScene : public DrawnPlayerRig
{
protected:
    void TearDown() override
    {
        PeachCounter::total = 0;
        DrawnPlayerRig::TearDown();
    }
};

TEST_F(MoonScene, TheFirstUpdateOfTheTextPutsTheEarnedMoonOnTheMoonObject)
{
    auto* moon = new GameObject(ObjectState::Active);
    moon->name = "Moon";
    moon->AddComponent(new Transform());
    auto* sprite = new Sprite(0, ShaderId::BasicColor, false, false, 95, "_Default");
    moon->AddComponent(sprite);
    GameObjectManager::AddObject(moon);
    auto* text = new GameObject(ObjectState::Active);
    text->name = "CreditsText";
    text->AddComponent(new CreditsTextMovement());
    GameObjectManager::AddObject(text);

    PeachCounter::total = 15;
    Frame();
    EXPECT_EQ(sprite->source->name, "Moon3");
    // Only the first update chooses.
    PeachCounter::total = 3;
    Frame();
    EXPECT_EQ(sprite->source->name, "Moon3");
}
