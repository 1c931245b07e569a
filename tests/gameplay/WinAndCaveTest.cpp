// The two ways out of a level: the goal's win sequence, stage by stage and frame by frame, and the cave
// exit's two-second fade in the object store, up to the scene request at its end.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TouchRig.h"
#include "gameplay/CaveTransitionOnTouch.h"
#include "gameplay/InkWave.h"
#include "gameplay/WinOnTouch.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{
// A goal 200 units to the right of a player standing on the floor, with the objects the sequence
// looks for: the ink, the glow and the fade.
class WinSequence : public TouchRig
{
protected:
    void SetUp() override
    {
        TouchRig::SetUp();
        AddFloor();
        AddPlayer({0.0f, 32.0f});
        playerSprite = GivePlayerASprite();
        goal = AddBox("Goal", {200.0f, 48.0f}, {64.0f, 64.0f}, new WinOnTouch());
        ink = new InkWave();
        ink->isMoving = true;
        inkObject = AddPicture("InkWave", {0.0f, -1000.0f});
        inkObject->AddComponent(ink);
        glow = AddPicture("EndGlow", {0.0f, 0.0f});
        glow->GetComponent<Transform>()->SetScale({0.0f, 0.0f});
        fade = AddPicture("ScreenFade", {0.0f, 0.0f});
        fade->GetComponent<Sprite>()->alpha = 0.0f;
        Settle();
    }

    // Runs into the goal; the frame of the touch is the sequence's first update.
    void Touch()
    {
        Press(kKeyD);
        for (int frame = 0; frame < 200 && goal->stage == WinOnTouch::Idle; ++frame)
            Frame();
        Release(kKeyD);
        ASSERT_EQ(goal->stage, WinOnTouch::MovingToCenter);
    }

    Sprite* playerSprite = nullptr;
    WinOnTouch* goal = nullptr;
    InkWave* ink = nullptr;
    GameObject* inkObject = nullptr;
    GameObject* glow = nullptr;
    GameObject* fade = nullptr;
};

struct StageCase
{
    const char* name;
    float duration;             // given to all four stages
    std::array<int, 4> changes; // updates after which stages 1, 2, 3 and the end begin
};

class WinStages : public WinSequence, public testing::WithParamInterface<StageCase>
{
};
} // namespace

// The stage timer must exceed a stage's duration, and what it exceeds it by carries over: 0.25 s is
// 16 frames, so the first stage takes 17 updates and the others 16. The shortest durations are
// 0.05 s, so the whole sequence reaches the credits in 13 frames, about 0.2 s.
TEST_P(WinStages, AdvanceOnTheirFramesAndEndInTheCreditsOnce)
{
    const StageCase& c = GetParam();
    for (size_t i = 0; i < 4; ++i)
        goal->SetDuration(i, c.duration);
    EventCounter starting("Win sequence starting");
    EventCounter spin("EndSpin");
    EventCounter spinEnd("EndSpinEnd");
    Touch();
    EXPECT_EQ(starting.count, 1);
    ASSERT_EQ(spin.count, 1);
    EXPECT_EQ(spin.payloads[0], playerObject) << "the player object is the payload";
    EXPECT_EQ(playerObject->GetComponent<Player>(), nullptr) << "the player is taken out of play";
    EXPECT_FALSE(ink->isMoving);
    EXPECT_EQ(playerSprite->GetDrawLayer(), -5);
    EXPECT_EQ(glow->GetComponent<Sprite>()->GetDrawLayer(), -4);

    std::vector<int> changes;
    uint8_t stage = goal->stage;
    for (int update = 2; update <= 200; ++update)
    {
        Frame();
        if (goal->stage != stage)
        {
            changes.push_back(update);
            stage = goal->stage;
        }
    }
    EXPECT_EQ(changes, std::vector<int>(c.changes.begin(), c.changes.end()));
    EXPECT_EQ(goal->stage, WinOnTouch::Finished) << "past the last stage it stays finished";
    EXPECT_EQ(spin.count, 1);
    ASSERT_EQ(spinEnd.count, 1);
    EXPECT_EQ(spinEnd.payloads[0], playerObject);
    EXPECT_EQ(SceneManager::nextScene, "Credits");
    EXPECT_FALSE(SceneManager::sceneChangeRequested);
    EXPECT_EQ(playerObject->position, glm::vec2(200.0f, 48.0f + 600.0f)) << "risen above the goal";

    // A second touch changes nothing.
    auto* newPlayer = new Player();
    playerObject->AddComponent(newPlayer);
    goal->Start(newPlayer);
    EXPECT_EQ(starting.count, 1);
}

const StageCase kStages[] = {
    {"QuarterSeconds", 0.25f, {17, 33, 49, 65}},
    {"AtTheShortest", 0.0f, {4, 7, 10, 13}},
};
INSTANTIATE_TEST_SUITE_P(Win, WinStages, testing::ValuesIn(kStages),
                         [](const testing::TestParamInfo<StageCase>& info) { return info.param.name; });

// What each stage does to the player, the glow, the ink, the fade and the view, with stages of 0.25 s.
TEST_F(WinSequence, BringsThePlayerUpGrowsTheGlowAndFadesToWhite)
{
    for (size_t i = 0; i < 4; ++i)
        goal->SetDuration(i, 0.25f);
    goal->maximumGlowSize = 1000.0f;
    Touch();
    const glm::vec2 start = goal->start;
    EXPECT_EQ(start.x, playerObject->position.x) << "the first update eases from the start";

    Frame(7);
    const glm::vec2 before = playerObject->position;
    Frame(); // halfway through the first stage: k = 1/2, 3/4 of the way to the centre
    const glm::vec2 center = goal->GetOwner()->position + goal->centerOffset;
    EXPECT_GT(playerObject->position.x, start.x);
    EXPECT_LT(playerObject->position.x, center.x);
    EXPECT_EQ(camera->offset, before) << "the view centres on the player, as it was when the frame began";

    Frame(8); // the first update of stage 1 brings it to the centre
    ASSERT_EQ(goal->stage, WinOnTouch::AtCenter);
    EXPECT_EQ(playerObject->position.x, 200.0f);

    const glm::vec2 inkBefore = inkObject->position;
    Frame(16 + 8); // halfway through the glow
    ASSERT_EQ(goal->stage, WinOnTouch::GlowExpanding);
    const float scale = glow->GetComponent<Transform>()->GetScale().x;
    EXPECT_GT(scale, 0.0f);
    EXPECT_LT(scale, 1000.0f);
    EXPECT_EQ(glow->position, playerObject->position);
    EXPECT_LT(inkObject->position.x, inkBefore.x);
    EXPECT_LT(inkObject->position.y, inkBefore.y);

    Frame(8 + 8); // halfway through the fade
    ASSERT_EQ(goal->stage, WinOnTouch::FadingToWhite);
    EXPECT_EQ(glow->GetComponent<Transform>()->GetScale(), glm::vec2(1000.0f, 1000.0f));
    const Sprite* fadeSprite = fade->GetComponent<Sprite>();
    EXPECT_EQ(fadeSprite->color, glm::vec4(1.0f));
    EXPECT_NEAR(fadeSprite->alpha, 0.5f, 1.0f / 16.0f);
    EXPECT_EQ(fade->position, playerObject->position);

    Frame(40);
    EXPECT_EQ(goal->stage, WinOnTouch::Finished);
    EXPECT_EQ(fadeSprite->alpha, 1.0f);
}

TEST_F(WinSequence, GoesOnWithoutTheObjectsItLooksFor)
{
    GameObjectManager::FindObject("EndGlow")->alive = false;
    GameObjectManager::FindObject("ScreenFade")->alive = false;
    Frame();
    for (size_t i = 0; i < 4; ++i)
        goal->SetDuration(i, 0.05f);
    Touch();
    inkObject->alive = false; // goes while the sequence runs
    Frame(40);
    EXPECT_EQ(goal->stage, WinOnTouch::Finished);
    EXPECT_EQ(goal->inkWaveObject, nullptr);

    std::unique_ptr<WinOnTouch> copy(goal->Clone());
    EXPECT_EQ(copy->playerObject, nullptr) << "a copy forgets the objects found";
    EXPECT_EQ(copy->GetDuration(0), 0.05f);
}

// -- The cave exit ------------------------------------------------------------------------------

namespace
{
class CaveExit : public TouchRig
{
protected:
    void SetUp() override
    {
        TouchRig::SetUp();
        AddFloor();
        AddPlayer({0.0f, 32.0f});
        exit = AddBox("CaveExit", {200.0f, 64.0f}, {64.0f, 128.0f}, new CaveTransitionOnTouch());
        exit->sceneToSwapTo = "Credits";
        exit->colorToFade = {0.25f, 0.5f, 0.75f};
        fade = AddPicture("ScreenFade", {0.0f, 0.0f})->GetComponent<Sprite>();
        fade->alpha = 0.0f;
        camera->height = 1080.0f;
        camera->offset = {5.0f, 6.0f};
        camera->isXFixed = true;
        Settle();
    }
    // Runs into the exit; true once the fade has started.
    bool Touch()
    {
        Press(kKeyD);
        for (int frame = 0; frame < 200 && CaveTransitionRequest::current.IsIdle(); ++frame)
            Frame();
        return !CaveTransitionRequest::current.IsIdle();
    }

    CaveTransitionOnTouch* exit = nullptr;
    Sprite* fade = nullptr;
};
} // namespace

// Two seconds are 128 frames. The frame that reaches 2.0 still runs the objects; the next one asks for
// the scene.
TEST_F(CaveExit, FadesForTwoSecondsZoomingOnTheExitThenAsksForItsScene)
{
    ASSERT_TRUE(Touch());
    const CaveTransitionRequest& request = CaveTransitionRequest::current;
    EXPECT_EQ(request.sceneName, "Credits");
    EXPECT_EQ(request.focus, glm::vec2(200.0f, 64.0f));
    EXPECT_EQ(request.timer, 0.0f);

    const glm::vec2 held = Position();
    Frame(64); // halfway
    EXPECT_EQ(Position(), held) << "the scene stands still during the fade";
    EXPECT_EQ(request.timer, 1.0f);
    EXPECT_FLOAT_EQ(camera->height, (1.0f - 0.95f * 0.5f) * 1080.0f);
    EXPECT_EQ(camera->offset, glm::vec2(200.0f, 64.0f)) << "on the focus; the camera follows nothing";
    EXPECT_FALSE(camera->isXFixed);
    EXPECT_EQ(fade->color, glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(fade->alpha, 0.5f);

    // A second exit touched now changes nothing.
    EXPECT_FALSE(CaveTransitionRequest::current.Start("Section1_Test", {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f}));
    EXPECT_EQ(request.sceneName, "Credits");

    Frame(63);
    EXPECT_EQ(Position(), held);
    EXPECT_TRUE(SceneManager::nextScene.empty());
    Frame(); // reaches 2.0: the objects run once more and the request is due
    EXPECT_TRUE(request.IsIdle());
    EXPECT_TRUE(GameObjectManager::sceneSwapPending);
    EXPECT_FLOAT_EQ(camera->height, 0.05f * 1080.0f);
    EXPECT_EQ(fade->alpha, 1.0f);
    EXPECT_TRUE(SceneManager::nextScene.empty());
    Frame();
    EXPECT_EQ(SceneManager::nextScene, "Credits");
    EXPECT_FALSE(GameObjectManager::sceneSwapPending);
}

TEST_F(CaveExit, KeepsTheSceneNameItWasGivenWhenTheExitChangesOrGoes)
{
    ASSERT_TRUE(Touch());
    exit->sceneToSwapTo = "Section1_Test";
    exit->GetOwner()->alive = false;
    Frame(130);
    EXPECT_EQ(SceneManager::nextScene, "Credits");
}

// A change that the scene manager does not take leaves the game playable: the view and the screen come
// back and the player moves again.
struct RefusedCase
{
    const char* name;
    const char* scene;
    bool editorUnsaved;
};

class RefusedCaveScene : public CaveExit, public testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedCaveScene, GivesTheViewAndTheScreenBack)
{
    const RefusedCase& c = GetParam();
    exit->sceneToSwapTo = c.scene;
    ASSERT_TRUE(Touch());
    Release(kKeyD);
    EngineState::editorUnsavedChanges = c.editorUnsaved;
    Frame(129);
    EXPECT_TRUE(SceneManager::nextScene.empty());
    EXPECT_EQ(camera->height, 1080.0f);
    EXPECT_EQ(camera->offset, glm::vec2(5.0f, 6.0f));
    EXPECT_TRUE(camera->isXFixed);
    EXPECT_EQ(fade->alpha, 0.0f);

    EngineState::editorUnsavedChanges = false;
    const glm::vec2 before = Position();
    Press(kKeyA);
    Frame(40);
    EXPECT_LT(Position().x, before.x);
}

const RefusedCase kRefused[] = {
    {"WhileTheEditorHoldsChanges", "Credits", true},
    {"ForANameThatIsNoScene", "[ Not set ]", false},
};
INSTANTIATE_TEST_SUITE_P(Cave, RefusedCaveScene, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });
