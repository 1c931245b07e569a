// The menu bar's question about unsaved changes as a state machine over a table of actions, new scenes
// made on disk through the "Add New Scene" popup, and the scene settings written into a scene's document.

#include <algorithm>
#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessImGui.h"
#include "MenuBarFixture.h"
#include "ScratchGameFolder.h"
#include "data/DropDown.h"
#include "data/JsonObject.h"
#include "data/ModifiableMemberInternal.h"
#include "editor/EWMainMenuBar.h"
#include "editor/EWSceneSettings.h"
#include "editor/Editor.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/Graphics.h"
#include "objects/SceneManager.h"
#include "render/Camera.h"
#include "render/CameraBehavior.h"
#include "render/CameraSystem.h"
#include "tests/support/EventCounter.h"
#include "tests/support/TestDocument.h"

using namespace VLMEngine;
using EditorTest::ScratchGameFolder;
using VLMEngine::Testing::EventCounter;

namespace
{

// Adds to the shared fixture a counter of "Editor saving" events and helpers that work the menu
// bar's windows through simulated input, so tests press the real buttons instead of calling their
// handlers.
class MenuBarToolsTest : public EditorTest::MenuBarFixture
{
protected:
    void SetUp() override
    {
        MenuBarFixture::SetUp();
        // Made after the base SetUp, which runs events.Init(), and destroyed in TearDown before
        // the base runs events.Shutdown(): the counter lives only while the event system is up.
        settingsSaves = std::make_unique<EventCounter>("Editor saving");
    }
    void TearDown() override
    {
        settingsSaves.reset();
        MenuBarFixture::TearDown();
    }

    // Clicks the widget of that id label in the window of that name, found by moving the mouse over the
    // window until it hovers the widget.
    bool ClickIn(const char* windowName, const char* label)
    {
        // Draws once before looking, so the window reflects whatever the test has just set, such
        // as a flag that opens it or a new scene name.
        Frame();
        ImGuiWindow* window = HeadlessImGui::DrawnWindow(windowName);
        if (window == nullptr)
            return false;
        // Dear ImGui forms a widget's id by hashing its label with the window's ID as seed, so
        // this finds widgets placed directly in the window, not those under a further PushID. The
        // callback goes through Frame, so the menu bar is drawn again at every mouse position
        // tried.
        return HeadlessImGui::ClickWidget(window, ImHashStr(label, 0, window->ID),
                                          [&](ImVec2 mouse, bool down) { Frame(mouse, down); });
    }

    void Type(const std::string& text)
    {
        for (char c : text)
            imgui.IO().AddInputCharacter(static_cast<unsigned char>(c));
        Frame(imgui.IO().MousePos);
    }

    std::unique_ptr<EventCounter> settingsSaves;
};

enum class Action
{
    Edit,            // a member editor changed a value
    Request,         // something asks for scene "There"
    CloseGameWindow, // the window system's close button of the game window
    Save,
    Discard,
    Cancel,
    CloseButton, // the question window's own close button
};

// What must hold right after a step. The two save counts run from the start of the case, not from
// the step before. `running` comes last with a default, so only a row in which the game stops has
// to name it.
struct State
{
    bool unsaved;
    bool asking;
    const char* pending;
    const char* nextScene;
    int editorSaves;
    int settingsSaves;
    bool running = true;
};

struct Step
{
    Action action;
    State after;
};

// Each case is a sequence: a step starts from the state the step before it left, so the order of
// the rows matters. Every field of State is compared after every step, which also catches an
// action that changes something it should leave alone.
TEST_F(MenuBarToolsTest, UnsavedChangesAreKeptUntilSavedOrDiscarded)
{
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
    };
    // In the first case the edit sets the unsaved flag, so the request for "There" is held in
    // pendingScene while nextScene stays "Here"; Save then moves it to nextScene and both counts
    // go from 0 to 1. Closing the window with changes takes the same path under the scene name
    // "Quit", so discarding leaves `running` true and nextScene "Quit". Without changes the close
    // clears `running` at once and nextScene is untouched.
    const std::vector<Case> cases = {
        {"save saves the tabs and the scene settings, then switches",
         {{Action::Edit, {true, false, "", "Here", 0, 0}},
          {Action::Request, {true, true, "There", "Here", 0, 0}},
          {Action::Save, {false, false, "", "There", 1, 1}}}},
        {"discard switches without saving",
         {{Action::Edit, {true, false, "", "Here", 0, 0}},
          {Action::Request, {true, true, "There", "Here", 0, 0}},
          {Action::Discard, {false, false, "", "There", 0, 0}}}},
        {"cancel keeps the scene and the changes, and asks again next time",
         {{Action::Edit, {true, false, "", "Here", 0, 0}},
          {Action::Request, {true, true, "There", "Here", 0, 0}},
          {Action::Cancel, {true, false, "", "Here", 0, 0}},
          {Action::Request, {true, true, "There", "Here", 0, 0}}}},
        {"the close button is cancel",
         {{Action::Edit, {true, false, "", "Here", 0, 0}},
          {Action::Request, {true, true, "There", "Here", 0, 0}},
          {Action::CloseButton, {true, false, "", "Here", 0, 0}},
          {Action::Request, {true, true, "There", "Here", 0, 0}},
          {Action::Save, {false, false, "", "There", 1, 1}}}},
        {"closing the game window asks, and discard quits",
         {{Action::Edit, {true, false, "", "Here", 0, 0}},
          {Action::CloseGameWindow, {true, true, "Quit", "Here", 0, 0}},
          {Action::Discard, {false, false, "", "Quit", 0, 0}}}},
        {"closing the game window asks, and cancel keeps playing",
         {{Action::Edit, {true, false, "", "Here", 0, 0}},
          {Action::CloseGameWindow, {true, true, "Quit", "Here", 0, 0}},
          {Action::Cancel, {true, false, "", "Here", 0, 0}}}},
        {"without changes the game window closes at once, and requests pass",
         {{Action::Request, {false, false, "", "There", 0, 0}},
          {Action::CloseGameWindow, {false, false, "", "There", 0, 0, false}}}},
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The fixture is set up once for the whole table, so each case puts back what the one
        // before changed; the first case, for one, ends with nextScene at "There" and both counts
        // at 1.
        SceneManager::nextScene = "Here";
        EngineState::running = true;
        Editor::visible = false;
        editorWindow->saves = 0;
        settingsSaves->count = 0;
        int step = 0;
        for (const Step& s : c.steps)
        {
            SCOPED_TRACE(testing::Message() << "step " << ++step);
            switch (s.action)
            {
                case Action::Edit:
                {
                    // A placeholder int goes with the event; the step relies only on the event
                    // marking the editor as having unsaved changes.
                    int member = 0;
                    Events::TriggerEvent("ModifiableMember Edited", member);
                    break;
                }
                case Action::Request:
                    SceneManager::SetScene("There");
                    break;
                case Action::CloseGameWindow:
                    // Called directly, as the window system would call it; the test has no game
                    // window, hence the null.
                    Graphics::OnWindowClose(nullptr);
                    break;
                case Action::Save:
                    // A failed ASSERT returns from the test body, so the remaining steps and cases
                    // do not run; TearDown still resets the shared state.
                    ASSERT_TRUE(ClickIn("Unsaved Changes", "Save"));
                    break;
                case Action::Discard:
                    ASSERT_TRUE(ClickIn("Unsaved Changes", "Discard"));
                    break;
                case Action::Cancel:
                    ASSERT_TRUE(ClickIn("Unsaved Changes", "Cancel"));
                    break;
                case Action::CloseButton:
                    // "#CLOSE" is the label Dear ImGui itself hashes for the close button in a
                    // window's title bar.
                    ASSERT_TRUE(ClickIn("Unsaved Changes", "#CLOSE"));
                    break;
            }
            // The edit, request and window close steps draw no frame, so these values must be set
            // by the action itself and not by the next drawing of the menu bar.
            EXPECT_EQ(EngineState::editorUnsavedChanges, s.after.unsaved);
            EXPECT_EQ(EWMainMenuBar::unsavedModalOpen, s.after.asking);
            EXPECT_EQ(EWMainMenuBar::pendingScene, s.after.pending);
            EXPECT_EQ(SceneManager::nextScene, s.after.nextScene);
            EXPECT_EQ(editorWindow->saves, s.after.editorSaves);
            EXPECT_EQ(settingsSaves->count, s.after.settingsSaves);
            EXPECT_EQ(EngineState::running, s.after.running);
            // Visibility starts each case as false and is checked only while the question is open:
            // asking has to bring the editor up, but nothing is demanded of it afterwards.
            if (s.after.asking)
            {
                EXPECT_TRUE(Editor::visible) << "the question is shown with the editor";
            }
        }
        // A case may end with the question still open, as the cancel case does after its second
        // request. Left standing, it would carry over into the next case's first step.
        EngineState::editorUnsavedChanges = false;
        EWMainMenuBar::unsavedModalOpen = false;
        EWMainMenuBar::pendingScene.clear();
    }
}

TEST_F(MenuBarToolsTest, AddNewSceneWritesTheSceneAndTheListToDisk)
{
    ScratchGameFolder folder;
    folder.Write("Resources/Data/SceneData/SceneList.json", R"({"SceneList": ["Here", "There"]})");

    // The popup is opened through its flag, not through the menu; drawing it once fills in the
    // default name.
    EWMainMenuBar::addScenePopupOpen = true;
    Frame();
    EXPECT_EQ(SceneManager::newSceneName, "NewScene");

    // 251 bytes plus the 5 of ".json" make 256, one over the limit, while a name of 250 gives
    // exactly 255.
    const std::string tooLong(251, 'L'); // its file name would pass 255 bytes
    struct Case
    {
        std::string name;
        bool exists;      // else invalid
        const char* says; // what the popup says is wrong with an invalid name
    } refused[] = {{"There", true, ""},
                   {"Two Words", false, "has a space"},
                   {"", false, "is empty"},
                   {"../evil", false, "may not hold \"/\""},
                   {"a/b", false, "may not hold \"/\""},
                   {"..", false, "nor be \".\" or \"..\""},
                   {"Quit", false, "\"Quit\" is a request"},
                   {tooLong, false, "too long: 251 bytes, at most 250"}};
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.name);
        // Written straight into the string the popup edits; ClickIn draws a frame before it
        // presses Create.
        SceneManager::newSceneName = c.name;
        // Whatever the click prints to stderr is captured and dropped, since the checks read the
        // popup's own state. The capture has to end within the iteration because GoogleTest allows
        // only one at a time.
        testing::internal::CaptureStderr();
        ASSERT_TRUE(ClickIn("Add New Scene", "Create"));
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(EWMainMenuBar::addScenePopupOpen);
        // Exactly one of the two messages may show, so a refusal must also clear the other: after
        // "There" exists, "Two Words" has to turn sceneExistsShown off again.
        EXPECT_EQ(EWMainMenuBar::sceneExistsShown, c.exists);
        EXPECT_EQ(EWMainMenuBar::sceneNameInvalidShown, !c.exists);
        EXPECT_NE(EWMainMenuBar::sceneNameProblem.find(c.says), std::string::npos)
            << EWMainMenuBar::sceneNameProblem;
        EXPECT_EQ(SceneManager::sceneList.size(), 2u);
    }

    // The same popup, still open after the refusals, must now accept a valid name, so no earlier
    // complaint may block it.
    SceneManager::newSceneName = "Section2";
    ASSERT_TRUE(ClickIn("Add New Scene", "Create"));
    EXPECT_FALSE(EWMainMenuBar::addScenePopupOpen);
    EXPECT_EQ(SceneManager::newSceneName, "NewScene") << "the next popup starts afresh";
    EXPECT_EQ(SceneManager::sceneList, (std::vector<std::string>{"Here", "There", "Section2"}));
    EXPECT_EQ(SceneManager::nextScene, "Here") << "the editor does not switch to it";
    // Saving only queues the files. They are written out here, and what is held of them is then
    // forgotten, so that the JsonObjects below show what reached the disk.
    ScratchGameFolder::WriteQueued();

    ScratchGameFolder::Forget();
    // The game's own spelling of the path, with backslashes and relative to a sibling folder; it
    // names the same file the scratch folder reads as "Resources/Data/SceneData/Section2.json".
    const JsonObject scene("..\\Resources\\Data\\SceneData\\Section2.json", 0);
    ASSERT_NE(scene.value, nullptr) << folder.Read("Resources/Data/SceneData/Section2.json");
    EXPECT_TRUE(scene.GetObject("Section2").Has("GameObjects"));
    const JsonObject list("..\\Resources\\Data\\SceneData\\SceneList.json", 0);
    EXPECT_EQ(list.Get<JsonObject::StringList>("SceneList"),
              (std::vector<std::string>{"Here", "There", "Section2"}));
}

TEST_F(MenuBarToolsTest, SceneSettingsAreWrittenIntoTheScenesDocument)
{
    ScratchGameFolder folder;
    // The camera and the aspect outlive this test, so every value changed here is remembered first
    // and put back at the end.
    Camera* camera = CameraSystem::GetCamera("Default");
    const float height = camera->height, fixedX = camera->fixedX, fixedY = camera->fixedY;
    const bool xFixed = camera->isXFixed, yFixed = camera->isYFixed;
    const float savedAspect = CameraSystem::aspect;
    // Together with the height of 500 this fixes the width the save must write: 500 * 2 = 1000.
    CameraSystem::aspect = 2.0f;
    camera->height = 500.0f;

    // Which axes are held, and which of the two position keys the saved scene must then have. The
    // last case holds only Y, so the axes are shown to be independent.
    struct Case
    {
        bool xFixed, yFixed;
        bool hasX, hasY;
    } cases[] = {{true, true, true, true}, {false, false, false, false}, {false, true, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.xFixed << c.yFixed);
        // Written anew for each case, or the keys saved by the first case could still be there in
        // the second, which expects none. The colour starts as white so that the black found later
        // must come from the save.
        folder.Write("Resources/Data/SceneData/Here.json", R"({"Here": {"WindowColor": [1, 1, 1],
            "GameObjects": {"Object1": {"Name": "Lamp"}}}})");
        ScratchGameFolder::Forget();
        camera->isXFixed = c.xFixed;
        camera->isYFixed = c.yFixed;
        // Set even when the axis is free, so a missing key follows from the flag and not from an
        // unset position.
        camera->fixedX = 120.0f;
        camera->fixedY = -40.0f;
        bar->sceneSettings.Save();
        ScratchGameFolder::WriteQueued();
        ScratchGameFolder::Forget();

        const JsonObject scene = JsonObject("..\\Resources\\Data\\SceneData\\Here.json", 0).GetObject("Here");
        EXPECT_EQ(scene.Get<glm::vec3>("WindowColor"), glm::vec3(0.0f, 0.0f, 0.0f)) << "no window: black";
        EXPECT_FLOAT_EQ(scene.Get<float>("ViewportHeight"), 500.0f);
        EXPECT_FLOAT_EQ(scene.Get<float>("ViewportWidth"), 1000.0f);
        // An ASSERT, so that the values below are read only when their keys are there.
        ASSERT_EQ(scene.Has("FixedCameraX"), c.hasX);
        ASSERT_EQ(scene.Has("FixedCameraY"), c.hasY);
        if (c.hasX)
        {
            EXPECT_FLOAT_EQ(scene.Get<float>("FixedCameraX"), 120.0f);
        }
        if (c.hasY)
        {
            EXPECT_FLOAT_EQ(scene.Get<float>("FixedCameraY"), -40.0f);
        }
        EXPECT_TRUE(scene.Has("Default")) << "the cameras' members";
        EXPECT_TRUE(scene.GetObject("GameObjects").Has("Object1")) << "the objects are left alone";
    }

    // A document without the scene's object is not touched.
    const std::string other = R"({"Elsewhere": {}})";
    // Save finds no "Here" object to write into. Comparing the raw text afterwards would catch
    // even a mere reformatting of the file.
    folder.Write("Resources/Data/SceneData/Here.json", other);
    ScratchGameFolder::Forget();
    bar->sceneSettings.Save();
    ScratchGameFolder::WriteQueued();
    EXPECT_EQ(folder.Read("Resources/Data/SceneData/Here.json"), other);

    camera->height = height;
    camera->isXFixed = xFixed;
    camera->isYFixed = yFixed;
    camera->fixedX = fixedX;
    camera->fixedY = fixedY;
    CameraSystem::aspect = savedAspect;
}

// The level plays on while the window is open and the cameras follow the player: a save writes a camera
// setting as the designer left it, whatever the camera holds by then, and leaves the rest as read.
TEST_F(MenuBarToolsTest, ACameraSettingIsSavedAsTheDesignerLeftItThoughPlayChangesItAfter)
{
    ScratchGameFolder folder;
    Camera* camera = CameraSystem::GetCamera("Default");
    const bool xFixed = camera->isXFixed;
    const float height = camera->height;
    // Starts free, so that one click on the checkbox turns it on.
    camera->isXFixed = false;
    const std::string path = "..\\Resources\\Data\\SceneData\\Here.json";
    // Neither "Default" nor "ViewportHeight" is in this file, so finding either one later means
    // the save added it.
    folder.Write("Resources/Data/SceneData/Here.json", R"({"Here": {"WindowColor": [0, 0, 0],
        "GameObjects": {"Object1": {"Name": "Lamp"}}}})");
    ScratchGameFolder::Forget();
    ASSERT_TRUE(JsonObject(path, 0).Has("Here"));
    bool restart = false;
    Events::TriggerEvent("Scene Loaded", restart);

    bar->sceneSettings.open = true;
    std::string label;
    // The widget's label comes from the member itself, looked up by name; if no member has that
    // name the label stays empty and the next check stops the test.
    for (ModifiableMemberInternal* const& member : camera->behavior->GetMembers())
        if (member->name == "X is Fixed")
            label = member->EditLabel(camera->behavior);
    ASSERT_FALSE(label.empty());
    ASSERT_TRUE(ClickIn("Current Scene Settings", label.c_str()));
    // Confirms the click reached the camera before play undoes it below; otherwise the saved value
    // would prove nothing.
    ASSERT_TRUE(camera->isXFixed);

    // Then play: the camera is held otherwise, and its height changes, which nobody edited.
    camera->isXFixed = false;
    camera->height = height + 100.0f;
    bar->sceneSettings.Save();
    ScratchGameFolder::WriteQueued();
    ScratchGameFolder::Forget();
    const JsonObject scene = JsonObject(path, 0).GetObject("Here");
    ASSERT_TRUE(scene.Has("Default"));
    EXPECT_TRUE(scene.GetObject("Default").Get<bool>("X is Fixed")) << "the designer's value";
    EXPECT_FALSE(scene.Has("ViewportHeight")) << "nobody edited it";
    // A key the file did not have yet, added under a name that must outlive the edit it came from.
    EXPECT_TRUE(scene.Has("FixedCameraX"));

    bar->sceneSettings.open = false;
    camera->isXFixed = xFixed;
    camera->height = height;
}

TEST_F(MenuBarToolsTest, SwitchingACamerasBehaviourLeavesTheOldOneAlone)
{
    Camera* camera = CameraSystem::GetCamera("Default");
    // Kept as a name because the behaviour object itself is replaced below; the name is enough to
    // choose it again at the end.
    const std::string before = BehaviorTypeName(*camera->behavior);
    // Members of the gameplay behaviour follow its "Behavior" choice: switching away from it is what
    // leaves members of a freed behaviour still to be drawn.
    DropDown gameplay = camera->behavior->GetBehaviorChoice();
    gameplay.SetChoice("GameplayBehavior");
    camera->SetBehavior(gameplay);
    ASSERT_EQ(BehaviorTypeName(*camera->behavior), "GameplayBehavior");
    const std::string other = "DefaultCameraBehavior";
    bar->sceneSettings.open = true;
    // Asks the behaviour the camera has at the time of the call, and gives an empty label when it
    // has no "Behavior" member.
    const auto behaviorLabel = [&]
    {
        for (ModifiableMemberInternal* const& member : camera->behavior->GetMembers())
            if (member->name == "Behavior")
                return member->EditLabel(camera->behavior);
        return std::string();
    };
    const std::string label = behaviorLabel();
    ASSERT_FALSE(label.empty());
    ASSERT_TRUE(ClickIn("Current Scene Settings", label.c_str()));

    // The list of the open combo box: each option under its number.
    Frame();
    // A popup's first frame is laid out hidden, so a second one is drawn before its position and
    // size are used.
    Frame();
    ImGuiWindow* list = nullptr;
    // Combo lists are windows named "##Combo_" and a number. Windows stay in this array after they
    // close, so only one drawn in the current frame counts.
    for (ImGuiWindow* candidate : GImGui->Windows)
        if (candidate->Active && std::string(candidate->Name).find("##Combo_") != std::string::npos)
            list = candidate;
    ASSERT_NE(list, nullptr);
    const DropDown options = camera->behavior->GetBehaviorChoice();
    const auto index = static_cast<int>(std::find(options.options.begin(), options.options.end(), other) -
                                        options.options.begin());
    // The id is built in two steps, as PushID(int) followed by the label would: the option's
    // number is hashed with the list's ID, and the result seeds the hash of the text. The number
    // must be an int, since its bytes are what is hashed.
    const ImGuiID id = ImHashStr(other.c_str(), 0, ImHashData(&index, sizeof(index), list->ID));
    bool chosen = false;
    // Moves down the list 2 pixels at a time until the wanted option is hovered: for a list at y
    // 100 and 60 high, the stops are 101, 103 and so on to 159. An option that is not offered
    // never matches, and `chosen` stays false.
    for (float y = list->Pos.y + 1.0f; y < list->Pos.y + list->Size.y && !chosen; y += 2.0f)
    {
        Frame(ImVec2(list->Pos.x + 10.0f, y));
        if (GImGui->HoveredId == id)
        {
            Frame(ImVec2(list->Pos.x + 10.0f, y), true);
            Frame(ImVec2(list->Pos.x + 10.0f, y), false);
            chosen = true;
        }
    }
    ASSERT_TRUE(chosen);
    // The new behaviour's members are drawn from the next frame on; the freed one's never again.
    EXPECT_EQ(BehaviorTypeName(*camera->behavior), other);
    Frame();
    EXPECT_FALSE(EngineState::editorUnsavedChanges) << "camera edits do not mark the editor";

    // Fetched from the behaviour now in place; the earlier choice came from one that has been
    // replaced.
    DropDown back = camera->behavior->GetBehaviorChoice();
    back.SetChoice(before);
    camera->SetBehavior(back);
    bar->sceneSettings.open = false;
}

} // namespace
