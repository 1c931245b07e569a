// The cameras: positions, the play camera's easing and limits, members in scene files, the per-frame
// update, and the camera-viewable component's focus and parallax.

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "data/JsonObject.h"
#include "data/Serialization.h"
#include "engine/Events.h"
#include "engine/Graphics.h"
#include "gameplay/CollisionEventData.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "render/Camera.h"
#include "render/CameraBehavior.h"
#include "render/CameraSystem.h"
#include "render/CameraViewable.h"
#include "render/GameplayBehavior.h"
#include "tests/support/MemberNamed.h"
#include "tests/support/TestDocument.h"

using namespace VLMEngine;
using VLMEngine::Testing::Document;
using VLMEngine::Testing::MemberNamed;

namespace
{

// Drives the static camera table of CameraSystem through small scenes and compares the resulting
// positions, flags and JSON with values worked out by hand. A typical test installs a
// GameplayBehavior on "Default", posts a collision event that sets the goal of an ease, advances
// time with Update, and reads the position back from the camera. Cameras, aspect and window size
// are static state shared by the tests, so the fixture puts them back around each one. The numbers
// rest on this 16:9 aspect: a view 1080 high is 1920 wide, and half of it is (960, 540).
constexpr float kWide = 16.0f / 9.0f;

// A live event registry, a start-up camera table with the 16:9 aspect, and a fresh table again at the
// end (CameraSystem::Shutdown leaves one behind).
class CameraTest : public testing::Test
{
protected:
    // The registry comes up first, so that it is live when a test installs a behaviour that reacts
    // to events. The aspect is set last and replaces whatever an earlier test left in it.
    void SetUp() override
    {
        events.Init();
        ResetCameras();
        CameraSystem::aspect = kWide;
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the cameras and their behaviours are replaced while the event
        // registry is still running, and the registry goes last.
        ResetCameras();
        CameraSystem::aspect = 0.0f;
        // The window size is static too, and the tests that set it would otherwise pass it on to
        // the next one.
        Graphics::width = 0;
        Graphics::height = 0;
        events.Shutdown();
    }

    // A temporary CameraSystem is enough, because the table is static and Shutdown rebuilds it.
    // References to cameras or behaviours taken before this call must not be used after it.
    static void ResetCameras() { CameraSystem().Shutdown(); }
    // Looked up afresh on each call, since a reset replaces the camera behind the name. A missing
    // name throws from at() instead of adding an empty entry.
    static Camera& Default() { return *CameraSystem::cameras.at("Default"); }
    static Camera& Editor() { return *CameraSystem::cameras.at("Editor"); }

    // "Default" with the play behaviour, a view of `height` and the object `target` to follow.
    static GameplayBehavior& PlayCamera(float height, GameObject* target)
    {
        // The height and target are in place before the behaviour is attached, so it starts from
        // the finished view. The target is not owned: the caller keeps the object alive for as
        // long as the camera follows it.
        Camera& camera = Default();
        camera.height = height;
        camera.target = target;
        camera.ReplaceBehavior(new GameplayBehavior());
        // The cast holds because the line above has just installed this type. The reference is
        // good until the camera's behaviour is replaced or the table is reset.
        return static_cast<GameplayBehavior&>(*camera.behavior);
    }

    // A landing on `obstacle` at `contact`, as the swept collider test posts it.
    static void Land(GameObject& obstacle, glm::vec2 contact, const char* event = "Collision occured")
    {
        // The event data lives on this stack frame and points at the caller's obstacle. The tests
        // read the new goal straight after the call, so they rely on the event being handled
        // before TriggerEvent returns.
        CollisionEventData hit;
        hit.contact = contact;
        hit.obstacle = &obstacle;
        Events::TriggerEvent(event, hit);
    }

    static std::unique_ptr<GameObject> MakeObject(const std::string& name, glm::vec2 position = {0, 0})
    {
        // The object belongs to the returned pointer and is not added to GameObjectManager, so a
        // test decides when it dies. The Transform goes in before SetPosition, which writes to it.
        auto object = std::make_unique<GameObject>(ObjectState::Active);
        object->name = name;
        object->AddComponent(new Transform());
        object->SetPosition(position);
        return object;
    }

    static std::vector<std::string> MemberNames(CameraBehavior& behavior)
    {
        std::vector<std::string> names;
        // Keeps the order of the member list, because that order is part of what the tests check:
        // loading applies members in the same order.
        for (const ModifiableMemberInternal* member : behavior.GetMembers())
            names.push_back(member->name);
        return names;
    }

    Events events;
};

void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Catches the infinity or NaN that dividing a distance by a speed of zero would give.
void ExpectFinite(glm::vec2 value)
{
    EXPECT_TRUE(std::isfinite(value.x) && std::isfinite(value.y)) << value.x << ", " << value.y;
}

} // namespace

// -- The table and positions --------------------------------------------------------------------

TEST_F(CameraTest, TheTableHoldsDefaultThenEditorWithDefaultCurrent)
{
    ASSERT_EQ(CameraSystem::cameras.size(), 2u);
    EXPECT_EQ(CameraSystem::cameras.begin()->first, "Default");
    EXPECT_EQ(CameraSystem::currentCamera, &Default());
    EXPECT_EQ(BehaviorTypeName(*Default().behavior), "DefaultCameraBehavior");
    // The behaviour points back at its camera, and a replaced table has to set up this link again.
    EXPECT_EQ(Default().behavior->camera, &Default());
    EXPECT_EQ(Default().height, 0.0f);
    // A new camera starts out marked as moved, so tests that watch the mark clear it first.
    EXPECT_EQ(Default().moved, 1);
}

// The target (100, 50) plus the offset (10, -20) gives (110, 30). A fixed axis drops both target
// and offset: with x fixed at -300 the result is (-300, 30), and the other axis is still followed.
// With both axes fixed a null target makes no difference.
TEST_F(CameraTest, PositionIsTargetPlusOffsetWithFixedAxesReplacingIt)
{
    auto player = MakeObject("Player", {100, 50});
    struct Case
    {
        const char* what;
        GameObject* target;
        bool xFixed, yFixed;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {"no target: the offset around the origin", nullptr, false, false, {10, -20}},
        {"a target: its position plus the offset", player.get(), false, false, {110, 30}},
        {"x fixed", player.get(), true, false, {-300, 30}},
        {"y fixed", player.get(), false, true, {110, 700}},
        {"both fixed", nullptr, true, true, {-300, 700}},
    };
    for (const Case& c : cases)
    {
        Camera camera;
        camera.offset = {10, -20};
        camera.target = c.target;
        camera.fixedX = -300;
        camera.fixedY = 700;
        camera.isXFixed = c.xFixed;
        camera.isYFixed = c.yFixed;
        SCOPED_TRACE(c.what);
        ExpectNear(camera.GetPosition(), c.expected);
    }
}

TEST_F(CameraTest, InitFixesTheAspectAndGivesTheGameThePlayCamera)
{
    // 1920 / 1200 gives the aspect 1.6. The height differs from 1080 on purpose: the play camera's
    // view stays 1080 units high whatever the window's height is.
    Graphics::width = 1920;
    Graphics::height = 1200;
    CameraSystem system;
    system.Init();
    EXPECT_FLOAT_EQ(CameraSystem::aspect, 1.6f);
    EXPECT_EQ(Default().height, 1080.0f);
    EXPECT_EQ(BehaviorTypeName(*Default().behavior), "GameplayBehavior");
    EXPECT_EQ(BehaviorTypeName(*Editor().behavior), "DefaultCameraBehavior");
    EXPECT_EQ(Editor().height, 0.0f);
    EXPECT_EQ(CameraSystem::GetCurrentView().height, 1080.0f);
    system.Shutdown();
}

// -- The play camera's easing -------------------------------------------------------------------

TEST_F(CameraTest, LandingEasesTowardTheContactPointShiftedByHalfTheView)
{
    auto player = MakeObject("Player");
    auto platform = MakeObject("Platform");
    GameplayBehavior& play = PlayCamera(1080.0f, player.get());

    // The contact (0, 0) plus half the view gives the goal (960, 540). Durations are distance over
    // speed on each axis: at the starting velocity of 100 that is 960 / 100 = 9.6 s and 540 / 100
    // = 5.4 s.
    Land(*platform, {0, 0});
    ExpectNear(play.goal, {960, 540});
    ExpectNear(play.durations, {9.6f, 5.4f});
    // 48 steps of 0.1 s make 4.8 s. The ease is linear, so both axes have covered 4.8 * 100 = 480
    // units although their durations differ. The wider tolerance below absorbs the rounding of the
    // summed steps.
    for (int i = 0; i < 48; ++i)
        play.Update(0.1f);
    // Half of the x ease; the y ease is 4.8 / 5.4 of the way.
    ExpectNear(play.current, {480, 480}, 0.05f);
    ExpectNear(Default().GetPosition(), {480, 480}, 0.05f);

    play.Update(100.0f); // timers stop at their durations
    ExpectNear(Default().GetPosition(), {960, 540});
}

// Each row lands once, updates once and compares the position. With the contact (-960, -540) the
// goal is the origin, so there is no distance to cover. With velocity (0, 540), half a second
// moves y by 270 and leaves x alone. At speed 100000 the goal (960, 540) is reached well within
// the second, so the limits alone decide the last two results.
TEST_F(CameraTest, EasingCasesStayFiniteAndWithinTheirLimits)
{
    struct Case
    {
        const char* what;
        glm::vec2 velocity;
        glm::vec2 contact;
        bool boundaries;
        glm::vec2 minPosition, maxPosition;
        bool maxDistance;
        glm::vec2 maxDistanceValue;
        glm::vec2 targetPosition;
        float seconds;
        glm::vec2 expected;
    };
    // In the last row a maximum distance of 1 allows half a view from the target on each axis. The
    // target at x = -2000 holds the camera at -2000 + 960 = -1040, short of the goal's 960, while
    // y = 540 is just within the limit.
    const Case cases[] = {
        {"landing where the camera already aims: one still second",
         {100, 100},
         {-960, -540},
         false,
         {},
         {},
         false,
         {},
         {0, 0},
         0.5f,
         {0, 0}},
        {"no speed on x: x holds, y eases",
         {0, 540},
         {0, 0},
         false,
         {},
         {},
         false,
         {},
         {0, 0},
         0.5f,
         {0, 270}},
        {"no speed on either axis and a still goal",
         {0, 0},
         {-960, -540},
         false,
         {},
         {},
         false,
         {},
         {0, 0},
         0.5f,
         {0, 0}},
        {"screen boundaries clamp both axes",
         {100000, 100000},
         {0, 0},
         true,
         {-100, -100},
         {500, 300},
         false,
         {},
         {0, 0},
         1.0f,
         {500, 300}},
        {"the maximum distance keeps the view near the target",
         {100000, 100000},
         {0, 0},
         false,
         {},
         {},
         true,
         {1, 1},
         {-2000, 0},
         1.0f,
         {-2000 + 960, 540}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Drops the limits, timers and offset of the previous row. The aspect from SetUp outlives
        // this reset, and the expected half width of 960 depends on that.
        ResetCameras();
        auto player = MakeObject("Player", c.targetPosition);
        auto platform = MakeObject("Platform");
        GameplayBehavior& play = PlayCamera(1080.0f, player.get());
        // The ease starts where the camera looks: the origin.
        Default().offset = -c.targetPosition;
        // PlayCamera attached the behaviour before the offset was known. Attaching again makes it
        // take its starting point from the camera's present position.
        play.Attach(&Default());
        play.velocity = c.velocity;
        play.hasScreenBoundaries = c.boundaries;
        play.minPosition = c.minPosition;
        play.maxPosition = c.maxPosition;
        play.hasMaxDistance = c.maxDistance;
        play.maxDistance = c.maxDistanceValue;

        Land(*platform, c.contact);
        play.Update(c.seconds);
        ExpectFinite(play.current);
        ExpectFinite(Default().offset);
        ExpectNear(Default().GetPosition(), c.expected, 0.01f);
    }
}

// The names show the rule: "platform" matches in either case and anywhere in the name, as do
// "Trunk" and "Standable", while "Ledge" and "Wall" do not match. An archetype's name replaces the
// object's own in both directions: it can make a "Ledge" count and a "Platform" not count.
TEST_F(CameraTest, OnlyLandingSurfacesStartAnEase)
{
    auto player = MakeObject("Player");
    GameplayBehavior& play = PlayCamera(1080.0f, player.get());
    auto archetype = MakeObject("MossyPlatform");
    auto plain = MakeObject("Plain");
    struct Case
    {
        const char* name;
        GameObject* archetype;
        bool surface;
    };
    const Case cases[] = {
        {"Ledge", nullptr, false},
        {"Wall", nullptr, false},
        {"left platform", nullptr, true},
        {"OakTrunk", nullptr, true},
        {"Standable rock", nullptr, true},
        // With an archetype only the archetype's name counts.
        {"Ledge", archetype.get(), true},
        {"Platform", plain.get(), false},
    };
    for (const Case& c : cases)
    {
        auto obstacle = MakeObject(c.name);
        obstacle->archetype = c.archetype;
        EXPECT_EQ(GameplayBehavior::IsLandingSurface(*obstacle), c.surface) << c.name;

        // A goal that no landing here can produce, since the contact (0, 0) would give (960, 540).
        // If it is still there after the event, the landing was ignored. The event is the instant
        // variant, so this covers the second event name as well.
        play.goal = {12345, 12345};
        Land(*obstacle, {0, 0}, "Collision occured (instant)");
        EXPECT_EQ(play.goal != glm::vec2(12345, 12345), c.surface) << c.name;
    }
}

TEST_F(CameraTest, WithoutATargetThePlayCameraStandsStill)
{
    auto platform = MakeObject("Platform");
    GameplayBehavior& play = PlayCamera(1080.0f, nullptr);
    Default().offset = {5, 6};
    Land(*platform, {0, 0});
    // Three seconds would be enough to show movement at the default speed if the landing had
    // started an ease.
    play.Update(3.0f);
    EXPECT_EQ(Default().offset, glm::vec2(5, 6));
}

TEST_F(CameraTest, MaxDistanceIsKeptBetweenTheOffsetFromCenterAndOne)
{
    GameplayBehavior& play = PlayCamera(1080.0f, nullptr);
    // Both ends of the range at once: 0.5 is raised to 1, the offset from center a new behaviour
    // has, and 2 is lowered to 1.
    JsonObject members = Document(R"({"Max Distance From Target": [0.5, 2]})");
    MemberNamed(play, "Max Distance From Target")->Load(&play, members);
    EXPECT_EQ(play.maxDistance, glm::vec2(1, 1));

    play.offsetFromCenter = {0.25f, 0.1f};
    // With the lower bound now (0.25, 0.1), 0.5 lies in range and stays, while 0.05 is raised to
    // 0.1.
    play.SetMaxDistance({0.5f, 0.05f});
    EXPECT_EQ(play.maxDistance, glm::vec2(0.5f, 0.1f));
}

// -- Members and scene files --------------------------------------------------------------------

TEST_F(CameraTest, MemberListsInFileOrder)
{
    // The order carries meaning. "Width" follows "Height" and so overrides it on loading, and
    // "Behavior" closes the shared part, so a change of type comes before the members that belong
    // to one type.
    const std::vector<std::string> base = {
        "Position",   "Height",           "Width",      "X is Fixed", "X Fixed Position",
        "Y is Fixed", "Y Fixed Position", "Tilt Angle", "Offset",     "Behavior"};
    EXPECT_EQ(MemberNames(*Default().behavior), base);
    GameplayBehavior& play = PlayCamera(1080.0f, nullptr);
    std::vector<std::string> gameplay = base;
    for (const char* name : {"Velocity", "Offset From Center", "Has Screen Boundaries", "Max Position",
                             "Min Position", "Has Max Distance", "Max Distance From Target"})
        gameplay.emplace_back(name);
    EXPECT_EQ(MemberNames(play), gameplay);
}

TEST_F(CameraTest, SavingWritesEveryMemberUnderTheCameraName)
{
    GameplayBehavior& play = PlayCamera(1080.0f, nullptr);
    Default().offset = {3, 4};
    Default().tilt = 0.5f;
    play.velocity = {250, 125};
    // The 7 is a stale value that saving must replace with the Editor's actual height of 0.
    JsonObject scene = Document(R"({"Editor": {"Height": 7}})");
    CameraSystem::SaveCameras(scene);

    const JsonObject saved = scene.GetObject("Default");
    EXPECT_FLOAT_EQ(saved.Get<float>("Width"), 1920.0f);
    EXPECT_FLOAT_EQ(saved.Get<float>("Height"), 1080.0f);
    // Without a target or fixed axes the position is simply the offset.
    EXPECT_EQ(saved.Get<glm::vec2>("Position"), glm::vec2(3, 4));
    EXPECT_FLOAT_EQ(saved.Get<float>("Tilt Angle"), 0.5f); // radians
    EXPECT_EQ(saved.Get<std::string>("Behavior"), "GameplayBehavior");
    EXPECT_EQ(saved.Get<glm::vec2>("Velocity"), glm::vec2(250, 125));
    // The member object that was there is overwritten in place.
    EXPECT_FLOAT_EQ(scene.GetObject("Editor").Get<float>("Height"), 0.0f);
    EXPECT_EQ(scene.GetObject("Editor").Get<std::string>("Behavior"), "DefaultCameraBehavior");
}

TEST_F(CameraTest, LoadingAppliesMembersInListOrderSoTheWidthWins)
{
    // Saved with 16:9 at height 1080: loaded with 4:3 the width gives the height.
    GameplayBehavior& play = PlayCamera(1080.0f, nullptr);
    JsonObject saved = Document("{}");
    CameraSystem::SaveCameras(saved);
    CameraSystem::aspect = 4.0f / 3.0f;
    // Moves the live state away from the saved one, current camera included, so the checks below
    // can hold only if loading restores it.
    Default().height = 1.0f;
    Default().offset = {0, 0};
    CameraSystem::currentCamera = &Editor();
    CameraSystem::LoadCameras(saved);
    // The saved height 1080 is applied first, then the width 1920 sets the height again: 1920 / (4
    // / 3) = 1440.
    EXPECT_FLOAT_EQ(Default().height, 1440.0f);
    EXPECT_EQ(CameraSystem::currentCamera, &Default());
    // The saved type is the one the camera already has, so the behaviour is kept and pointers to
    // it stay good.
    EXPECT_EQ(Default().behavior, &play);

    // "Position" is written but not read.
    JsonObject moved = Document(R"({"Default": {"Position": [500, 500], "X is Fixed": true,
                                                "X Fixed Position": 42}})");
    CameraSystem::LoadCameras(moved);
    EXPECT_EQ(Default().GetPosition(), glm::vec2(42, 0));
}

// A new type replaces the behaviour whose member list is being walked, so the walk has to stop
// there. "Velocity" is therefore passed over on the first load, and the new behaviour keeps its
// (100, 100). On the second load the type already matches, nothing is replaced, and (7, 8)
// arrives.
TEST_F(CameraTest, ALoadedBehaviorChangeEndsThatCamerasLoading)
{
    JsonObject scene = Document(R"({"Default": {"Behavior": "GameplayBehavior", "Velocity": [7, 8]},
                                    "Editor": {"Height": 900}})");
    CameraSystem::LoadCameras(scene);
    ASSERT_EQ(BehaviorTypeName(*Default().behavior), "GameplayBehavior");
    auto& play = static_cast<GameplayBehavior&>(*Default().behavior);
    EXPECT_EQ(play.camera, &Default());
    EXPECT_EQ(play.velocity, glm::vec2(100, 100)); // what its creation gave it
    EXPECT_EQ(Editor().height, 900.0f);            // the next camera still loads

    CameraSystem::LoadCameras(scene);
    EXPECT_EQ(Default().behavior, &play);
    EXPECT_EQ(play.velocity, glm::vec2(7, 8));
}

TEST_F(CameraTest, BehaviorChoicesThatNameNoOtherTypeChangeNothing)
{
    CameraBehavior* before = Default().behavior;
    // A copy, so that selecting in it does not change the shared drop-down.
    DropDown choice = CameraBehaviorDropDown;
    Default().SetBehavior(choice); // nothing selected
    choice.SetChoice("DefaultCameraBehavior");
    Default().SetBehavior(choice); // the type it has
    // Comparing pointers shows that the behaviour was not even replaced by a new one of the same
    // type.
    EXPECT_EQ(Default().behavior, before);

    choice.SetChoice("GameplayBehavior");
    Default().SetBehavior(choice);
    EXPECT_EQ(BehaviorTypeName(*Default().behavior), "GameplayBehavior");
    EXPECT_EQ(MemberNamed(*Default().behavior, "Behavior")->Equals(Default().behavior, Default().behavior),
              true);
}

TEST_F(CameraTest, ACameraMemberThatIsNotAnObjectIsReported)
{
    JsonObject scene = Document(R"({"Default": 5})");
    try
    {
        CameraSystem::LoadCameras(scene);
        FAIL() << "no error";
    }
    catch (const std::runtime_error& error)
    {
        // The message names both the member and the object that holds it, so a broken scene file
        // can be traced.
        EXPECT_EQ(std::string(error.what()),
                  "Default in object " + scene.name + " is not actually an object");
    }
}

TEST_F(CameraTest, FixedSwitchesAndLimitsShowTheirValuesOnlyWhileSet)
{
    GameplayBehavior& play = PlayCamera(1080.0f, nullptr);
    struct Case
    {
        const char* flag;
        const char* shown;
    };
    for (const Case& c :
         {Case{"X is Fixed", "X Fixed Position"}, Case{"Y is Fixed", "Y Fixed Position"},
          Case{"Has Screen Boundaries", "Max Position"}, Case{"Has Screen Boundaries", "Min Position"},
          Case{"Has Max Distance", "Max Distance From Target"}})
    {
        // On comes before off, so the dependent member has to be hidden again after it was shown.
        for (bool on : {true, false})
        {
            JsonObject values =
                Document(std::string("{\"") + c.flag + "\": " + (on ? "true" : "false") + "}");
            MemberNamed(play, c.flag)->Load(&play, values);
            JsonObject out = Document("{}");
            // Loading the flag is not enough for this check: visibility follows when the flag's
            // value is read, and saving reads it.
            MemberNamed(play, c.flag)->Save(&play, out); // reading the flag sets the visibility
            EXPECT_EQ(MemberNamed(play, c.shown)->visible, on) << c.flag;
        }
    }
}

TEST_F(CameraTest, OffsetMemberMarksTheCameraMoved)
{
    Default().moved = 0;
    JsonObject values = Document(R"({"Offset": [1, 2]})");
    MemberNamed(*Default().behavior, "Offset")->Load(Default().behavior, values);
    EXPECT_EQ(Default().offset, glm::vec2(1, 2));
    EXPECT_EQ(Default().moved, 1);
}

// -- The frame ----------------------------------------------------------------------------------

TEST_F(CameraTest, UpdateNotesTargetMovesRunsBehavioursAndClearsTheMark)
{
    Graphics::width = 1920;
    Graphics::height = 1080;
    auto player = MakeObject("Player", {0, 0});
    auto platform = MakeObject("Platform");
    GameplayBehavior& play = PlayCamera(1080.0f, player.get());
    Land(*platform, {0, 0});

    CameraSystem system;
    // Clears the marks left by the setup, so the first update sees a still target and a still
    // camera.
    player->GetComponent<Transform>()->dirty = false;
    Default().moved = 0;
    system.Update(0.0f);
    EXPECT_EQ(Default().moved, 0);

    player->SetPosition(glm::vec2(10, 0)); // marks its Transform dirty
    // 9.6 s is exactly the x duration; y finished after 5.4 s and holds. The goal was fixed at the
    // landing, so the target's step to x = 10 does not shift the result: the offset makes up the
    // difference.
    system.Update(9.6f);
    EXPECT_EQ(Default().moved, 0); // cleared once the frame's matrices are built
    ExpectNear(play.current, {960, 540});
    ExpectNear(CameraSystem::GetCurrentView().position, {960, 540});
}

// -- Camera-viewable objects --------------------------------------------------------------------

TEST_F(CameraTest, TheFocusIsFollowedWhileActiveAndReleasedWhenUnset)
{
    auto player = MakeObject("Player");
    auto* viewable = new CameraViewable();
    // The flag is written directly, before the component has an owner. The camera takes the target
    // when AddComponent initialises the component.
    viewable->isCameraFocus = true;
    player->AddComponent(viewable); // Init: the owner is Active
    EXPECT_EQ(Default().target, player.get());

    JsonObject off = Document(R"({"IsCameraFocus": false})");
    // Members are picked by position here: index 1 is the one stored as "IsCameraFocus".
    viewable->GetMembers()[1]->Load(viewable, off);
    EXPECT_EQ(Default().target, nullptr);
    EXPECT_FALSE(viewable->GetIsCameraFocus());

    auto archetype = MakeObject("Archetype");
    // The state has to change before the component is added, or its start on an Active object
    // could take the focus.
    archetype->SetState(ObjectState::Archetype);
    auto* resting = new CameraViewable();
    archetype->AddComponent(resting);
    resting->SetIsCameraFocus(true);
    EXPECT_EQ(Default().target, nullptr); // not Active: the flag only
    EXPECT_TRUE(resting->GetIsCameraFocus());

    // The clone inherits the flag and is Active, so it takes the focus the archetype could not.
    std::unique_ptr<GameObject> clone(archetype->CloneAs(ObjectState::Active));
    EXPECT_EQ(Default().target, clone.get());
    EXPECT_TRUE(clone->GetComponent<CameraViewable>()->GetIsCameraFocus());
}

TEST_F(CameraTest, DeletingTheFollowedObjectLeavesNoCameraFollowingIt)
{
    auto player = MakeObject("Player", {300, 300});
    auto* viewable = new CameraViewable();
    viewable->isCameraFocus = true;
    // The editor was open when the object started: the editor's camera took the focus; then the play
    // camera was given it too.
    CameraSystem::currentCamera = &Editor();
    player->AddComponent(viewable);
    CameraSystem::currentCamera = &Default();
    // Taking the focus affects the camera that is current at that moment, so a second state change
    // after the switch gives "Default" the same target and leaves the Editor's in place.
    viewable->OnStateChanged(ObjectState::Active);
    ASSERT_EQ(Editor().target, player.get());
    ASSERT_EQ(Default().target, player.get());

    Default().offset = {1, 2};
    // Deleting the object has to clear it from all cameras and not just the current one, or
    // "Editor" would keep a dangling target. Without a target the position falls back to the
    // offset (1, 2).
    player.reset();
    EXPECT_EQ(Default().target, nullptr);
    EXPECT_EQ(Editor().target, nullptr);
    EXPECT_EQ(Default().GetPosition(), glm::vec2(1, 2));
}

TEST_F(CameraTest, TheFocusReportsItsMovesAndParallaxObjectsFollowTheCamera)
{
    auto player = MakeObject("Player", {100, 0});
    auto* focus = new CameraViewable();
    focus->isCameraFocus = true;
    player->AddComponent(focus);

    auto hills = MakeObject("Hills", {0, 0});
    auto* parallax = new CameraViewable();
    parallax->SetParalaxScale({0.5f, 0.25f});
    hills->AddComponent(parallax);
    EXPECT_TRUE(parallax->parallax);

    // With the hills at the origin, the drawn position is the camera's position times the scale.
    // The camera at (300, 80) with scale (0.5, 0.25) gives (150, 20).
    Transform& hillsTransform = *hills->GetComponent<Transform>();
    hillsTransform.RecalculateMatrix();
    // Drawn pulled toward the camera (at the player, 100, 0) by the scale on each axis.
    EXPECT_FLOAT_EQ(hillsTransform.matrix[3].x, 50.0f);
    EXPECT_FLOAT_EQ(hillsTransform.matrix[3].y, 0.0f);

    // The focus moved this frame: the camera is marked, and the parallax object recomputes.
    Default().moved = 0;
    player->SetPosition(glm::vec2(300, 80));
    // The focus must update before the parallax object, which reads the mark that the focus sets
    // on the camera.
    focus->Update(0.0f);
    EXPECT_EQ(Default().moved, 1);
    parallax->Update(0.0f);
    EXPECT_TRUE(hillsTransform.dirty);
    hillsTransform.RecalculateMatrix();
    EXPECT_FLOAT_EQ(hillsTransform.matrix[3].x, 150.0f);
    EXPECT_FLOAT_EQ(hillsTransform.matrix[3].y, 20.0f);

    // A still camera leaves the parallax object alone.
    player->GetComponent<Transform>()->dirty = false;
    focus->Update(0.0f);
    // The focus writes the mark both ways: a still Transform sets it back to 0. The parallax
    // object then stays clean, as its last RecalculateMatrix left it.
    EXPECT_EQ(Default().moved, 0);
    parallax->Update(0.0f);
    EXPECT_FALSE(hillsTransform.dirty);

    // A GUI object has no parallax.
    hillsTransform.SetIsGuiObject(true);
    hills->SetPosition(glm::vec2(0.1f, 0.1f));
    hillsTransform.RecalculateMatrix();
    EXPECT_FLOAT_EQ(hillsTransform.matrix[3].x, 0.1f);
}

TEST_F(CameraTest, CloningKeepsScaleAndFocusWithoutAnOwner)
{
    CameraViewable original;
    // One axis other than zero is enough to turn parallax on; it goes off when both are zero, as
    // the end of the test shows.
    original.SetParalaxScale({0.3f, 0.0f});
    original.isCameraFocus = true;
    std::unique_ptr<CameraViewable> copy(original.Clone());
    EXPECT_EQ(copy->GetParalaxScale(), glm::vec2(0.3f, 0.0f));
    EXPECT_TRUE(copy->parallax);
    EXPECT_TRUE(copy->GetIsCameraFocus());
    EXPECT_EQ(copy->GetOwner(), nullptr);
    original.SetParalaxScale({0, 0});
    EXPECT_FALSE(original.parallax);
}

TEST_F(CameraTest, ObjectsReleasedAfterShutdownFindLiveCameras)
{
    auto player = MakeObject("Player");
    auto* viewable = new CameraViewable();
    viewable->isCameraFocus = true;
    player->AddComponent(viewable);
    // Shutdown leaves a new table with no targets while the player still exists, which is the
    // order in which objects may outlive the camera system.
    CameraSystem().Shutdown();
    EXPECT_EQ(Default().target, nullptr);
    player.reset(); // its release walks the fresh table
    EXPECT_EQ(CameraSystem::currentCamera, &Default());
}
