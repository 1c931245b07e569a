// The "Editor" window without a game window: the camera it switches to and flies, the tabs' save, and what
// a scene change does to it.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditorDriver.h"
#include "EditorTestSupport.h"
#include "ScratchGameFolder.h"
#include "editor/EditorSaveReport.h"
#include "engine/FrameTiming.h"
#include "objects/SceneManager.h"
#include "render/CameraViewable.h"
#include "tests/support/EventCounter.h"

using namespace VLMEngine;
using namespace EditorTest;
using VLMEngine::Testing::EventCounter;

namespace
{

// What FakeKeyDown reports as held. It sits outside the fixture because the hook takes a plain
// function pointer, which cannot carry a fixture's state; it therefore outlives a test, and both
// SetUp and TearDown empty it.
std::vector<int> heldKeys;

bool FakeKeyDown(int key)
{
    return std::find(heldKeys.begin(), heldKeys.end(), key) != heldKeys.end();
}

class EditorWindowTest : public EditorStoreTest
{
protected:
    void SetUp() override
    {
        EditorStoreTest::SetUp();
        // The driver comes after the base fixture has filled the stores and set the 1280 x 720
        // window, and TearDown drops it before the stores go, the reverse order.
        driver = std::make_unique<EditorDriver>();
        EWEditor::keyDown = &FakeKeyDown;
        heldKeys.clear();
    }
    void TearDown() override
    {
        driver.reset();
        heldKeys.clear();
        EditorStoreTest::TearDown();
    }

    // A click on the Editor window's title bar gives it the keyboard.
    void FocusEditorWindow()
    {
        // A failed assertion here only leaves this helper, not the test that called it, so a
        // caller must check for itself that the editor got the keyboard.
        ImGuiWindow* window = EditorDriver::Window("Editor");
        ASSERT_NE(window, nullptr);
        driver->Click(ImVec2(window->Pos.x + 100.0f, window->Pos.y + 5.0f));
    }

    std::unique_ptr<EditorDriver> driver;
};

} // namespace

TEST_F(EditorWindowTest, WASDFlyTheEditorCameraOnGameTime)
{
    driver->Frame();
    FocusEditorWindow();
    ASSERT_TRUE(EngineState::editorOwnsInput);

    struct Case
    {
        const char* what;
        std::vector<int> keys;
        bool paused;
        // Equals a speed of 700 units per second: 700 * 0.1 = 70. Each axis is moved on its own,
        // so W and D together give 70 on both, not a diagonal shortened to 70.
        glm::vec2 motion; // per frame of 0.1 s
    } cases[] = {
        {"W", {87}, false, {0.0f, 70.0f}},
        {"S", {83}, false, {0.0f, -70.0f}},
        {"A", {65}, false, {-70.0f, 0.0f}},
        {"D", {68}, false, {70.0f, 0.0f}},
        {"W and D", {87, 68}, false, {70.0f, 70.0f}},
        {"W and S cancel", {87, 83}, false, {0.0f, 0.0f}},
        {"A and D cancel", {65, 68}, false, {0.0f, 0.0f}},
        {"W while paused", {87}, true, {0.0f, 0.0f}},
        {"S while paused", {83}, true, {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        heldKeys = c.keys;
        EngineState::paused = c.paused;
        FrameTiming::dt = 0.1f;
        // The camera is not put back between cases, so each one is measured from where the last
        // left it.
        const glm::vec2 before = EWEditor::EditorCameraObject->position;
        // ImGui's position for "no mouse", so nothing is hovered while the keys are tried.
        driver->Frame(ImVec2(-FLT_MAX, -FLT_MAX));
        const glm::vec2 moved = EWEditor::EditorCameraObject->position - before;
        EXPECT_NEAR(moved.x, c.motion.x, 1e-3f);
        EXPECT_NEAR(moved.y, c.motion.y, 1e-3f);
    }

    // Typing into a text field moves nothing either.
    GameObject* object = FromArchetype("Post");
    driver->Frame();
    // ImGui shows only the part of a label before "##" but builds the item's identity from the
    // whole, so the id keeps entries of equal name apart.
    driver->ClickOn("/Level objects", object->name + "##" + std::to_string(object->id), 20.0f);
    ASSERT_TRUE(driver->ClickOn("/Object Properties", "Name##gameObject"));
    heldKeys = {87};
    // Home puts the caret before the text, so the typed letter must give "wPost" wherever the
    // click had left the caret.
    driver->Tap(ImGuiKey_Home);
    const glm::vec2 typing = EWEditor::EditorCameraObject->position;
    driver->Type("w");
    EXPECT_EQ(object->name, "wPost");
    EXPECT_EQ(EWEditor::EditorCameraObject->position, typing);

    // Without the keyboard (the game was clicked) the keys move nothing.
    EngineState::paused = false;
    heldKeys = {87};
    // A point near the lower right corner of the 1280 x 720 window, where the click lands on no
    // editor window and so takes the keyboard from them.
    driver->Click(ImVec2(1200.0f, 700.0f));
    EXPECT_FALSE(EngineState::editorOwnsInput);
    const glm::vec2 before = EWEditor::EditorCameraObject->position;
    driver->Frame();
    EXPECT_EQ(EWEditor::EditorCameraObject->position, before);
    // The frame time is shared by the whole program; left at 0.1 it would carry into later tests.
    FrameTiming::dt = 0.0f;
}

TEST_F(EditorWindowTest, OpenFliesTheEditorCameraClosedFollowsThePlayer)
{
    GameObject* player = FromArchetype("Lamp"); // it has a CameraViewable
    player->name = "Player";
    auto* viewable = player->GetComponent<CameraViewable>();
    // Cleared first, so that finding it set at the end shows that closing the window did it.
    viewable->isCameraFocus = false;

    driver->Frame();
    EXPECT_EQ(CameraSystem::currentCamera, CameraSystem::GetCamera("Editor"));
    EXPECT_EQ(CameraSystem::currentCamera->target, EWEditor::EditorCameraObject);
    std::vector<std::string> titles;
    for (const EditorWindow* tab : EWEditor::tabs)
        titles.push_back(tab->title);
    ASSERT_EQ(titles,
              (std::vector<std::string>{"Inspector", "Animation Editor", "Texture Maps", "Archetypes"}));
    EXPECT_TRUE(EWEditor::tabs[0]->open) << "the selected tab is open";
    EXPECT_FALSE(EWEditor::tabs[1]->open) << "the others are not";

    // A double click on an entry brings the editor camera to the object.
    player->SetPosition(-300.0f, 125.0f);
    ImGuiWindow* list = EditorDriver::Window("/Level objects");
    const std::optional<ImVec2> entry = driver->Locate(list, "Player##" + std::to_string(player->id), 20.0f);
    ASSERT_TRUE(entry);
    // ImGui joins two presses into a double click only if the second follows within this time. It
    // is raised just for this step and returned to zero, so that quick single clicks elsewhere
    // never merge.
    driver->imgui.IO().MouseDoubleClickTime = 0.3f;
    driver->Click(*entry);
    // The second press and its release, at the same spot as the full click before them; together
    // they make the double click.
    driver->Frame(*entry, true);
    driver->Frame(*entry, false);
    driver->imgui.IO().MouseDoubleClickTime = 0.0f;
    EXPECT_EQ(EWEditor::EditorCameraObject->position, glm::vec2(-300.0f, 125.0f));

    driver->window->open = false;
    // Clearing the flag does nothing by itself: the hand-over to the default camera, the player as
    // its target and the closing of the tab are checked after a frame has seen it.
    driver->Frame();
    EXPECT_EQ(CameraSystem::currentCamera, CameraSystem::GetCamera("Default"));
    EXPECT_EQ(CameraSystem::currentCamera->target, player);
    EXPECT_TRUE(viewable->isCameraFocus);
    EXPECT_FALSE(EWEditor::tabs[0]->open);
}

TEST_F(EditorWindowTest, SavingRunsTheTabsBetweenItsEventsAndLeavesNothingUnsaved)
{
    std::vector<std::string> order;
    // Makes a callback that appends its word to the order list. The word is captured by value
    // because it is a parameter, gone once this returns; the list is captured by reference so both
    // callbacks fill the same one.
    auto note = [&](const char* what) { return [&order, what](const EventData&) { order.push_back(what); }; };
    struct Listener
    {
        std::function<void(const EventData&)> call;
        void On(const EventData& data) { call(data); }
    } start{note("start")}, end{note("end")};
    // The subscriptions hold pointers to the two listeners, so they are declared after them and
    // destroyed before them.
    EventSubscription onStart("Editor Save Start", &start, &Listener::On);
    EventSubscription onEnd("Editor Save End", &end, &Listener::On);
    SceneManager::currentScene = "Quit"; // no scene document: the inspector writes nothing
    // The tabs' files are written at once, so they go to a game folder of the test's own.
    ScratchGameFolder folder;
    folder.Write("Resources/Data/Archetypes.json", "{}");
    folder.Write("Resources/Data/Animations.json", "{}");

    EngineState::editorUnsavedChanges = true;
    int nothing = 0;
    Events::TriggerEvent("Make Editor Save", nothing);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "end"}));
    EXPECT_FALSE(EngineState::editorUnsavedChanges);
    SceneManager::currentScene.clear();
}

TEST_F(EditorWindowTest, AFailedSaveKeepsTheMarkNamesFileAndCauseAndQuittingStillAsks)
{
    // A folder in place of a file: the save's rename cannot replace it, even for a user who may write
    // anywhere.
    struct Case
    {
        const char* what;
        const char* folderInPlaceOf; // relative to the game folder; null: nothing fails
        const char* named;           // what the failure must name
    } cases[] = {{"every file written", nullptr, nullptr},
                 {"the archetypes file", "Resources/Data/Archetypes.json", "Archetypes.json"},
                 {"the animations file", "Resources/Data/Animations.json", "Animations.json"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so the directory one case puts in a file's place cannot fail
        // the next one's save.
        ScratchGameFolder folder;
        folder.Write("Resources/Data/Archetypes.json", "{}");
        folder.Write("Resources/Data/Animations.json", "{}");
        SceneManager::currentScene = "Quit"; // no scene document: the inspector writes nothing
        // The documents are loaded before the file goes, as in a session where the designer edited them.
        JsonObject("..\\Resources\\Data\\Archetypes.json", 0);
        JsonObject("..\\Resources\\Data\\Animations.json", 0);
        if (c.folderInPlaceOf)
        {
            std::filesystem::remove(folder.File(c.folderInPlaceOf));
            // The inner folder also keeps the directory from being empty.
            std::filesystem::create_directories(folder.File(c.folderInPlaceOf) / "taken");
        }

        EngineState::editorUnsavedChanges = true;
        int nothing = 0;
        // A failing save may write to the error stream; capturing it keeps that out of the test's
        // output, and the text is dropped.
        testing::internal::CaptureStderr();
        Events::TriggerEvent("Make Editor Save", nothing);
        testing::internal::GetCapturedStderr();

        // One comparison serves both outcomes: with a null path the mark must be gone, with a path
        // it must have stayed.
        EXPECT_EQ(EngineState::editorUnsavedChanges, c.folderInPlaceOf != nullptr);
        EXPECT_EQ(EditorSaveReport::windowOpen, c.folderInPlaceOf != nullptr);
        if (c.folderInPlaceOf)
        {
            // Both files are saved but only one is blocked, so exactly one failure is listed. This
            // has to stop the test when it fails, as the next lines read the first entry.
            ASSERT_EQ(EditorSaveReport::shown.size(), 1u);
            EXPECT_NE(EditorSaveReport::shown[0].find(c.named), std::string::npos)
                << EditorSaveReport::shown[0];
            EXPECT_NE(EditorSaveReport::shown[0].find("Is a directory"), std::string::npos)
                << EditorSaveReport::shown[0];
            // The window is drawn over the game, and a request to quit is held for the question.
            driver->imgui.Frame([] { EditorSaveReport::Draw(); });
            EXPECT_NE(HeadlessImGui::DrawnWindow("Save Failed"), nullptr);
            EventCounter asked("Editor Has Unsaved Changes");
            // A marker: had the request to quit gone through, "Here" would have been replaced.
            SceneManager::nextScene = "Here";
            SceneManager::SetScene("Quit");
            EXPECT_EQ(asked.count, 1);
            EXPECT_EQ(SceneManager::nextScene, "Here");
        }
        // The report and scene names are static, so a failure left here would be counted in the
        // next case.
        EditorSaveReport::windowOpen = false;
        EditorSaveReport::shown.clear();
        SceneManager::currentScene.clear();
        SceneManager::nextScene.clear();
        EngineState::editorUnsavedChanges = false;
    }
}

TEST_F(EditorWindowTest, ASceneChangeClosesTheWindowAndForgetsTheSelection)
{
    EventCounter selection("Editor: Selected GameObject Changed");
    EWEditor::EditorCameraObject->SetPosition(50.0f, 60.0f);

    struct Case
    {
        const char* what;
        bool editorHadKeyboard;
        glm::vec2 camera;
    } cases[] = {{"the game had the keyboard", false, {50.0f, 60.0f}},
                 {"an editor window had the keyboard", true, {0.0f, 0.0f}}};
    // The order of the cases matters: the first must leave the camera at (50, 60), the second
    // sends it to the origin, and nothing moves it back in between.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        driver->window->open = true;
        EngineState::editorOwnsInput = c.editorHadKeyboard;
        // The counter runs on through both cases, so each checks for exactly one more event than
        // before.
        const int before = selection.count;
        int nothing = 0;
        Events::TriggerEvent("SceneManager Is Changing", nothing);
        EXPECT_FALSE(driver->window->open);
        EXPECT_EQ(selection.count, before + 1);
        EXPECT_EQ(EWEditor::EditorCameraObject->position, c.camera);
    }
}
