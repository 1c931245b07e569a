// Scene changes driven in-process, frame by frame with a fixed frame time, in a scratch run-time tree:
// the first scene, requests, restart and quit, the scene settings, broken files and new scenes.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/JsonObject.h"
#include "data/NeoMember.h"
#include "data/Serialization.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/FrameTiming.h"
#include "engine/FramerateController.h"
#include "engine/Graphics.h"
#include "engine/MainLoop.h"
#include "objects/ComponentRegistry.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/RunUnprivileged.h"
#include "tests/support/ScratchGameTree.h"

using namespace VLMEngine;
using VLMEngine::Testing::ErrorOf;
namespace fs = std::filesystem;

namespace
{

// A quarter second is exact in binary floating point, so adding frame times brings no rounding:
// three frames give exactly 0.75.
constexpr float kFrame = 0.25f;

// Global because the event handlers are static functions and cannot reach a fixture's members. It
// outlives a single test, so SetUp empties it, and tests clear it again to drop the entries of
// earlier frames.
std::vector<std::string> journal;

// Counts its updates and the time they were given; registered for the scratch archetypes.
class Ticker : public Component
{
public:
    Ticker() : Component(ComponentTypeName<Ticker>()) {}
    // The copy takes the counters along with the rest, so a clone starts from its source's ticks
    // and seconds. A source that has never been updated gives clones that start at zero.
    Ticker* Clone() const override { return new Ticker(*this); }
    void Update(float dt) override
    {
        ++ticks;
        seconds += dt;
    }
    int ticks = 0;
    float seconds = 0.0f;
};

// Reads the raw bytes with no newline translation, so two readings can be compared byte for byte.
// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates missing parent folders and replaces what the file held. The temporary stream closes at
// the end of its statement, so the text is on disk before the caller goes on. A failed write is
// not reported here.
void Write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A scratch tree laid out as the game's (<tmp>/run is the working directory, <tmp>/Resources/Data the
// data), the engine's systems that scenes need in the game's order, and a journal of the scene events.
class SceneTest : public testing::Test
{
protected:
    // Prepares the files and the global state but starts no system. A test can therefore still
    // replace an archetype, list or scene file before it calls Start, which is when the scene list
    // is read.
    void SetUp() override
    {
        tree = std::make_unique<VLMEngine::Testing::ScratchGameTree>("scenes");
        root = tree->root;

        journal.clear();
        FrameTiming::dt = kFrame;
        Graphics::width = 1920;
        Graphics::height = 1080;
        WriteArchetypes(R"({"Archetypes": {}})");
        WriteList(R"({"SceneList": ["Logos_Scene", "MainMenu", "Level"]})");
        WriteScene("Logos_Scene", R"({"WindowColor": [0.1, 0.1, 0.2], "ViewportHeight": 1080,
            "Editor": {"Height": 1080},
            "GameObjects": {"Object1": {"Name": "TeamLogo"}, "Object2": {"Name": "LogoController"}}})");
        WriteScene("MainMenu", R"({"GameObjects": {"Object1": {"Name": "Title", "Pos": [0, 300]}}})");
        WriteScene("Level", R"({"GameObjects": {"Object1": {"Name": "Player", "Pos": [1, 2]}}})");
    }
    // The engine keeps its state in statics that outlive the fixture, so whatever a test changed
    // is put back here. Otherwise a Quit, a pause or a leftover scene name would carry over into
    // the next test of the process.
    void TearDown() override
    {
        // The systems end first, while the scratch tree they were started in still exists.
        Stop();
        tree.reset();
        EngineState::running = true;
        EngineState::paused = false;
        EngineState::editorUnsavedChanges = false;
        SceneManager::currentScene.clear();
        SceneManager::nextScene.clear();
        SceneManager::newSceneName.clear();
        SceneManager::sceneList.clear();
        SceneManager::sceneChangeRequested = false;
        Graphics::width = 0;
        Graphics::height = 0;
        CameraSystem::aspect = 0.0f;
    }

    // -- The run-time tree ------------------------------------------------------------------------

    fs::path Data() const { return root / "Resources" / "Data"; }
    fs::path SceneFile(const std::string& name) const { return Data() / "SceneData" / (name + ".json"); }
    fs::path ListFile() const { return Data() / "SceneData" / "SceneList.json"; }
    void WriteArchetypes(const std::string& text) const { Write(Data() / "Archetypes.json", text); }
    void WriteList(const std::string& text) const { Write(ListFile(), text); }
    // Wraps the body in an object whose single member has the scene's name: "Level" with the body
    // {} gives {"Level": {}}. The name goes in unescaped, so it must hold no quote or backslash.
    void WriteScene(const std::string& name, const std::string& body) const
    {
        Write(SceneFile(name), "{\"" + name + "\": " + body + "}");
    }

    // -- The engine -------------------------------------------------------------------------------

    // Starts the systems in the game's order; the scratch component type is known to the archetypes.
    void Start()
    {
        systems.push_back(new Events());
        systems.push_back(new Serialization());
        systems.push_back(new GameObjectManager());
        systems.push_back(new SceneManager());
        systems.push_back(new CameraSystem());
        // The type must be known before the Init loop, because archetypes that name "Ticker" are
        // turned into objects during start-up.
        GameObjectManager::RegisterComponent<Ticker>();
        // Init runs only after all five systems are constructed and in the list. If one of them
        // throws, the list still holds the whole set for Stop to shut down.
        for (ISystem* system : systems)
            system->Init();
        // Subscribing comes after the Init loop, so the journal holds nothing sent during
        // start-up. The first entries come from the first frame.
        Events::Subscribe("SceneManager Is Changing", &OnChanging);
        Events::Subscribe("Scene Loaded", &OnLoaded);
        Events::Subscribe("GameObject removed", &OnRemoved);
        Events::Subscribe("Editor Has Unsaved Changes", &OnUnsaved);
    }
    // Some tests stop the systems themselves and TearDown then does it once more, so a second call
    // on a list already shut down has to be harmless.
    void Stop() { ShutdownSystems(systems); }

    // One frame of the main loop; false once the loop would end.
    bool Frame() { return RunFrame(systems); }

    // Reads the scene names from the statics at the moment of the event. An entry such as
    // "changing 'Logos_Scene' -> 'MainMenu' (0)" thus also proves that the current scene had not
    // been switched yet when the event was sent.
    static void OnChanging(const EventData& data)
    {
        journal.push_back("changing '" + SceneManager::currentScene + "' -> '" + SceneManager::nextScene +
                          "' (" + std::to_string(*data.Get<int>()) + ")");
    }
    // The event's flag tells a restart from a plain load: true gives "loaded 'Level' restart",
    // false gives "loaded 'Level'". The scene name is already the new one by then.
    static void OnLoaded(const EventData& data)
    {
        journal.push_back("loaded '" + SceneManager::currentScene +
                          (*data.Get<bool>() ? "' restart" : "'"));
    }
    // The event carries a pointer to the object pointer. The name is copied into the journal at
    // once, so the entry stays readable after the object is gone.
    static void OnRemoved(const EventData& data)
    {
        journal.push_back("removed " + (*data.Get<GameObject*>())->name);
    }
    static void OnUnsaved(const EventData& data)
    {
        journal.push_back("unsaved " + *data.Get<std::string>());
    }

    // Lists names in the iteration order of the scene's objects, which the tests compare with the
    // order in the scene file. Persistent objects do not appear, as they are kept outside this
    // container.
    static std::vector<std::string> SceneNames()
    {
        std::vector<std::string> names;
        for (const auto& entry : GameObjectManager::sceneObjects)
            names.push_back(entry.second->name);
        return names;
    }
    // The result is dereferenced unchecked, so this may be called only after Start, once the
    // camera system holds a camera of that name.
    static Camera& Default() { return *CameraSystem::GetCamera("Default"); }

    // Held by pointer so that SetUp and TearDown decide when the tree is made and removed, rather
    // than the fixture's construction and destruction.
    std::unique_ptr<VLMEngine::Testing::ScratchGameTree> tree;
    fs::path root;
    SystemList systems;
};

} // namespace

// -- Requests and changes -----------------------------------------------------------------------

TEST_F(SceneTest, TheFirstFrameLoadsTheLogoScene)
{
    Start();
    EXPECT_EQ(SceneManager::currentScene, "");
    // Start-up only files the request for the first scene; the change itself is left to the first
    // frame.
    EXPECT_EQ(SceneManager::nextScene, "Logos_Scene");
    EXPECT_TRUE(SceneNames().empty()); // nothing loads before the first frame

    EXPECT_TRUE(Frame());
    EXPECT_EQ(SceneManager::currentScene, "Logos_Scene");
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"TeamLogo", "LogoController"}));
    // The first load goes through the same change as later ones, with an empty name as the old
    // scene. No "removed" entry appears because there is nothing to clear yet.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"changing '' -> 'Logos_Scene' (0)", "loaded 'Logos_Scene'"}));
    // The scene's "Editor" member is no game object but holds settings for the camera of that
    // name.
    EXPECT_EQ(CameraSystem::GetCamera("Editor")->height, 1080.0f);
}

TEST_F(SceneTest, AChangeAnnouncesItselfClearsTheOldSceneAndLoadsTheNew)
{
    Start();
    Frame();
    journal.clear();
    SceneManager::SetScene("MainMenu");
    EXPECT_TRUE(SceneManager::sceneChangeRequested);
    Frame();
    // The whole journal is compared, so the order counts: the announcement, then the old objects
    // in the order they were listed, then the load. A further event of these kinds would fail the
    // test too.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"changing 'Logos_Scene' -> 'MainMenu' (0)", "removed TeamLogo",
                                        "removed LogoController", "loaded 'MainMenu'"}));
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Title"}));
    EXPECT_EQ(GameObjectManager::FindObject("Title")->position, glm::vec2(0, 300));
}

TEST_F(SceneTest, RequestingTheCurrentSceneDoesNothing)
{
    Start();
    Frame();
    // The address is kept to show afterwards that the very same object is still there. A reload
    // would build a new object under the same name.
    GameObject* logo = GameObjectManager::FindObject("TeamLogo");
    journal.clear();
    SceneManager::SetScene("Logos_Scene");
    Frame();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(GameObjectManager::FindObject("TeamLogo"), logo);
}

TEST_F(SceneTest, OfTwoRequestsInOneFrameTheLaterWins)
{
    Start();
    Frame();
    journal.clear();
    SceneManager::SetScene("Level");
    SceneManager::SetScene("MainMenu");
    Frame();
    EXPECT_EQ(SceneManager::currentScene, "MainMenu");
    EXPECT_EQ(journal.back(), "loaded 'MainMenu'");
    // The last entry alone would not show that the scene was loaded just once, hence the count.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "loaded 'MainMenu'"), 1);
}

TEST_F(SceneTest, AnInvalidNameChangesNothingButTheRequestFlag)
{
    Start();
    Frame();
    journal.clear();
    // "mainmenu" and "QUIT" differ from accepted names only in letter case, so names are matched
    // case by case. The flag is lowered before each request so that every name has to raise it
    // again.
    for (const char* name : {"Nowhere", "mainmenu", "", "QUIT"})
    {
        SceneManager::sceneChangeRequested = false;
        SceneManager::SetScene(name);
        EXPECT_TRUE(SceneManager::sceneChangeRequested) << name;
        EXPECT_EQ(SceneManager::nextScene, "Logos_Scene") << name;
    }
    // The request flag is still up here, but the next scene equals the current one, so the frame
    // changes nothing and the loop goes on.
    EXPECT_TRUE(Frame());
    EXPECT_TRUE(journal.empty());
}

TEST_F(SceneTest, RestartReloadsTheCachedDocumentEditsIncluded)
{
    Start();
    // Asked for before the first frame, this replaces the pending "Logos_Scene", so "Level" is the
    // first scene to load and the logo scene is skipped.
    SceneManager::SetScene("Level");
    Frame();

    // An edit of the cached document counts; the file on disk is not read again.
    JsonObject scene(SceneManager::ScenePath("Level"), 0);
    // The wrapper refers to the cached document rather than to a copy, so setting "Pos" through
    // the nested objects alters what the restart will read. The player moves from (1, 2) to (5,
    // 6).
    scene.GetObject("Level").GetObject("GameObjects").GetObject("Object1").Set<glm::vec2>("Pos", {5, 6});
    Write(SceneFile("Level"), "not even JSON");

    journal.clear();
    SceneManager::SetScene("Restart");
    // "Restart" stands in the next scene like a real name until the frame handles it. Only then is
    // it replaced by the scene that is running, as the checks after the frame show.
    EXPECT_EQ(SceneManager::nextScene, "Restart");
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"changing 'Level' -> 'Restart' (0)", "removed Player",
                                                 "loaded 'Level' restart"}));
    EXPECT_EQ(SceneManager::currentScene, "Level");
    EXPECT_EQ(SceneManager::nextScene, "Level");
    GameObject* after = GameObjectManager::FindObject("Player");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->position, glm::vec2(5, 6));
}

TEST_F(SceneTest, QuitClearsTheSceneAndEndsTheLoopAfterThatFrame)
{
    Start();
    EXPECT_TRUE(Frame());
    journal.clear();
    SceneManager::SetScene("Quit");
    // The frame that carries out the quit already returns false, yet it finishes the change: the
    // old objects are gone and "Quit" is announced as loaded.
    EXPECT_FALSE(Frame());
    EXPECT_FALSE(EngineState::running);
    EXPECT_EQ(SceneManager::currentScene, "Quit");
    EXPECT_TRUE(SceneNames().empty());
    EXPECT_EQ(journal.back(), "loaded 'Quit'");
}

TEST_F(SceneTest, RequestsInOneFrameLetTheLaterWinButNeverUndoAQuit)
{
    struct Case
    {
        std::vector<std::string> requests; // in one frame, after the logo scene has loaded
        const char* scene;                 // current after that frame
        const char* said;                  // on standard error; null: nothing
    };
    // A refused request leaves an earlier valid one standing: after "Level" and then "Nowhere" the
    // frame loads "Level". A pending "Quit", on the other hand, is not replaced by the valid
    // requests that follow it.
    const Case cases[] = {
        {{"MainMenu", "Level"}, "Level", nullptr},
        {{"Level", "Quit"}, "Quit", nullptr},
        // Shift+Esc asks for "Quit"; the credits' Esc, released in the same frame, asks for the menu.
        {{"Quit", "MainMenu"}, "Quit", nullptr},
        {{"Quit", "Restart"}, "Quit", nullptr},
        {{"Quit", "Quit"}, "Quit", nullptr},
        {{"Nowhere"}, "Logos_Scene", "the tester asked for the scene \"Nowhere\", which the scene list"},
        {{"Level", "Nowhere"}, "Level", "\"Nowhere\""},
        {{""}, "Logos_Scene", "the tester asked for a scene but names none"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.requests.back());
        Start();
        ASSERT_TRUE(Frame());
        // Only the requests are captured, so messages from start-up or from the frames cannot
        // satisfy or spoil the check.
        testing::internal::CaptureStderr();
        for (const std::string& request : c.requests)
            SceneManager::SetScene(request, "the tester");
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(SceneManager::sceneChangeRequested);
        // The loop may end only in the cases whose final scene is "Quit"; in the others the frame
        // must return true.
        EXPECT_EQ(Frame(), std::string(c.scene) != "Quit");
        EXPECT_EQ(SceneManager::currentScene, c.scene);
        if (c.said == nullptr)
            EXPECT_EQ(said, "");
        else
        {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            // A message about an unknown name must also point to the list file. An empty name has
            // nothing to look up there, so its message is not held to that.
            if (!c.requests.back().empty())
                EXPECT_NE(said.find("SceneList.json"), std::string::npos) << said;
        }
        Stop();
        // TearDown runs once for the whole test, so each round resets by hand what the next Start
        // relies on. Without this the round after a quit would begin with the loop ended and
        // "Quit" as the current scene.
        systems.clear();
        EngineState::running = true;
        SceneManager::currentScene.clear();
        SceneManager::nextScene.clear();
        SceneManager::sceneChangeRequested = false;
    }
}

TEST_F(SceneTest, UnsavedEditorChangesRefuseTheRequest)
{
    Start();
    Frame();
    journal.clear();
    SceneManager::sceneChangeRequested = false;
    EngineState::editorUnsavedChanges = true;
    SceneManager::SetScene("MainMenu");
    // The refusal is announced with the name of the scene asked for. Unlike an unknown name, it
    // leaves the request flag down, as the checks below show.
    EXPECT_EQ(journal, (std::vector<std::string>{"unsaved MainMenu"}));
    EXPECT_EQ(SceneManager::nextScene, "Logos_Scene");
    EXPECT_FALSE(SceneManager::sceneChangeRequested);
    Frame();
    EXPECT_EQ(SceneManager::currentScene, "Logos_Scene");
}

TEST_F(SceneTest, EveryChangeUnpausesAndResetsTheCamera)
{
    Start();
    Frame();
    FramerateController::SetPaused(true);
    Default().isXFixed = true;
    Default().isYFixed = true;
    CameraSystem::currentCamera = CameraSystem::GetCamera("Editor");
    // "MainMenu" has no camera settings, so the values checked after the frame come from the
    // change itself and not from the scene file.
    SceneManager::SetScene("MainMenu");
    Frame();
    EXPECT_FALSE(EngineState::paused);
    EXPECT_FALSE(Default().isXFixed);
    EXPECT_FALSE(Default().isYFixed);
    EXPECT_EQ(CameraSystem::currentCamera, &Default());
}

TEST_F(SceneTest, TheViewportFollowsTheSceneSettingsAgainstTheAspect)
{
    struct Case
    {
        const char* what;
        const char* settings;
        float height;
        bool xFixed;
        glm::vec2 fixed;
    };
    // The screen is 1920 by 1200, an aspect of 1.6. A width is turned into a height by dividing:
    // 1920 / 1.6 = 1200 and 960 / 1.6 = 600. Fixed positions are stored even when their switches
    // stay off.
    const Case cases[] = {
        {"height", R"("ViewportHeight": 900)", 900, false, {0, 0}},
        {"width by the 16:10 aspect", R"("ViewportWidth": 1920)", 1200, false, {0, 0}},
        {"the width wins over the height",
         R"("ViewportHeight": 1080, "ViewportWidth": 1920)",
         1200,
         false,
         {0, 0}},
        {"the camera's own members come last",
         R"("ViewportHeight": 1080, "Default": {"Width": 960})",
         600,
         false,
         {0, 0}},
        {"fixed positions without their switches",
         R"("FixedCameraX": 120, "FixedCameraY": -40)",
         1080,
         false,
         {120, -40}},
        {"a switch from the camera's members",
         R"("FixedCameraX": 120, "Default": {"X is Fixed": true})",
         1080,
         true,
         {120, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Graphics::width = 1920;
        Graphics::height = 1200;
        // The settings are bare members without braces, so the first case writes {"Level":
        // {"ViewportHeight": 900}}.
        WriteScene("Level", std::string("{") + c.settings + "}");
        Start();
        // Known starting values for each round: a case that names no height expects 1080, and one
        // that leaves out a fixed position expects 0 for it.
        Default().fixedX = 0;
        Default().fixedY = 0;
        Default().height = 1080;
        SceneManager::SetScene("Level");
        Frame();
        EXPECT_FLOAT_EQ(Default().height, c.height);
        EXPECT_EQ(Default().isXFixed, c.xFixed);
        EXPECT_EQ(glm::vec2(Default().fixedX, Default().fixedY), c.fixed);
        // The view in use has to show the new height within the same frame, not only the camera it
        // is taken from.
        EXPECT_FLOAT_EQ(CameraSystem::GetCurrentView().height, c.height);
        // A running engine keeps loaded documents cached, so each round gets fresh systems to read
        // the rewritten scene file.
        Stop();
    }
}

TEST_F(SceneTest, PersistentObjectsOutliveEveryScene)
{
    WriteArchetypes(R"({"Archetypes": {
        "Archetype0": {"Name": "PeachCounter", "Pos": [0, 0], "Components": {"Ticker": {}}},
        "Archetype1": {"Name": "PeachCounterPeach", "Pos": [0, 0], "Components": {"Ticker": {}}}}})");
    Start();
    // The objects exist right after start-up, before any frame or scene. The counter has slot 0
    // and the peach slot 1.
    GameObject* counter = SceneManager::persistentObjects[0];
    GameObject* peach = SceneManager::persistentObjects[1];
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(peach, nullptr);
    EXPECT_EQ(counter->state, ObjectState::Active);
    EXPECT_EQ(counter->archetype, nullptr);

    Frame();
    SceneManager::SetScene("MainMenu");
    Frame();
    SceneManager::SetScene("Quit");
    Frame();
    EXPECT_EQ(SceneManager::persistentObjects[0], counter);
    for (GameObject* object : {counter, peach})
    {
        // Three frames ran: the logo scene, the menu and the quit. An update is counted in each,
        // including the frame that ends the loop, which makes 3 * 0.25 = 0.75 seconds.
        EXPECT_EQ(object->GetComponent<Ticker>()->ticks, 3);
        EXPECT_FLOAT_EQ(object->GetComponent<Ticker>()->seconds, 3 * kFrame);
        // A change clears the scene's objects, so a persistent one listed among them would be
        // removed with the old scene.
        for (const auto& entry : GameObjectManager::sceneObjects)
            EXPECT_NE(entry.second, object);
    }
    Stop(); // deletes them (the leak checker would see them otherwise)
    // Shutdown also empties the slots, so no pointer to a deleted object is left for a later
    // start.
    EXPECT_EQ(SceneManager::persistentObjects[0], nullptr);
}

TEST_F(SceneTest, WithoutTheCounterArchetypesThereAreNoPersistentObjects)
{
    // SetUp writes an archetype file with no entries. Start-up and the frame must then cope with
    // both slots being null.
    Start();
    EXPECT_EQ(SceneManager::persistentObjects[0], nullptr);
    EXPECT_EQ(SceneManager::persistentObjects[1], nullptr);
    EXPECT_TRUE(Frame());
}

// -- The scene list -----------------------------------------------------------------------------

TEST_F(SceneTest, AMissingSceneListEndsStartUpNamingIt)
{
    // No scene could ever load: an empty window for ever would tell the player nothing.
    fs::remove(ListFile());
    // The failure comes from the scene manager's Init, so the camera system after it is never
    // initialised. TearDown still shuts down the full list, half-started as it is.
    const std::string error = ErrorOf([&] { Start(); });
    // The path is matched as the engine spells it, with Windows separators and two in a row before
    // "SceneData". The path of a scene file, checked in a later test, has just one there.
    EXPECT_NE(error.find("..\\Resources\\Data\\\\SceneData\\SceneList.json"), std::string::npos) << error;
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
    EXPECT_NE(error.find("\"Logos_Scene\""), std::string::npos) << error;
}

TEST_F(SceneTest, ABrokenSceneListIsReportedByNameAndCause)
{
    struct Case
    {
        const char* text;
        const char* cause;
    };
    // The cases go from text that does not parse to entries of the wrong type. Entries are counted
    // from zero, so in ["Logos_Scene", 3] the number is entry 1.
    const Case cases[] = {
        {R"({"SceneList": ["Logos_Scene",)", "is not valid JSON"},
        {"", "is not valid JSON: The document is empty"},
        {R"(["Logos_Scene"])", "does not hold a JSON object"},
        {R"({"Scenes": ["Logos_Scene"]})", "has no \"SceneList\""},
        {R"({"SceneList": "Logos_Scene"})", "\"SceneList\" is not a list of scene names"},
        {R"({"SceneList": ["Logos_Scene", 3]})", "entry 1 of its \"SceneList\" is not a scene name"},
    };
    for (const Case& c : cases)
    {
        WriteList(c.text);
        // The list is read by the scene manager's own Init, so a bare manager is enough and no
        // other system is started. A new one is made for each text.
        SceneManager manager;
        const std::string error = ErrorOf([&] { manager.Init(); });
        EXPECT_NE(error.find("..\\Resources\\Data\\\\SceneData\\SceneList.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
    }
}

TEST_F(SceneTest, AListedNameThatLeavesTheSceneFolderCannotBeLoaded)
{
    // In the raw string the two backslashes are a JSON escape for one, so the name listed is
    // Sub\Scene with a single separator.
    WriteList(R"({"SceneList": ["Logos_Scene", "../Archetypes", "Sub\\Scene"]})");
    testing::internal::CaptureStderr();
    // Unlike a broken list, a bad name in a good list does not stop the start-up: it is reported
    // and then refused as a scene.
    Start();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("\"../Archetypes\", which is not a plain file name"), std::string::npos) << said;
    EXPECT_NE(said.find("\"Sub\\Scene\""), std::string::npos) << said;
    EXPECT_FALSE(SceneManager::IsValidScene("../Archetypes"));
    EXPECT_FALSE(SceneManager::IsValidScene("Sub\\Scene"));
    EXPECT_EQ(SceneManager::sceneList.size(), 3u); // kept as written, for the editor's rewrite
}

// -- Broken scene files -------------------------------------------------------------------------

TEST_F(SceneTest, ABrokenSceneFileIsReportedByFileAndCause)
{
    struct Case
    {
        const char* what;
        const char* file; // null: no file
        const char* cause;
    };
    const Case cases[] = {
        {"missing", nullptr, "cannot open"},
        {"not JSON", R"({"Level": {)", "is not valid JSON"},
        {"no scene member", R"({"Other": {}})", "has no member \"Level\" holding the scene"},
        {"a scene member that is no object", R"({"Level": 3})", "is not actually an object"},
        {"an unknown archetype", R"({"Level": {"GameObjects": {"Object1": {"Archetype": "Nope"}}}})",
         "Archetype \"Nope\" not found!"},
        {"a camera member of the wrong type", R"({"Level": {"Default": {"Height": "tall"}}})",
         "Height in object Default is not actually a"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Removes what SetUp or the round before left, so the case without text really finds no
        // file.
        fs::remove(SceneFile("Level"));
        if (c.file != nullptr)
            Write(SceneFile("Level"), c.file);
        Start();
        // Loads the logo scene first, so the error caught below can only come from the change to
        // "Level".
        Frame();
        SceneManager::SetScene("Level");
        const std::string error = ErrorOf([&] { Frame(); });
        EXPECT_NE(error.find("..\\Resources\\Data\\SceneData\\Level.json"), std::string::npos) << error;
        EXPECT_NE(error.find("\"Level\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
        Stop();
    }
}

// -- New scenes ---------------------------------------------------------------------------------

TEST_F(SceneTest, ANewSceneIsListedOnDiskAndLoadsEmpty)
{
    Start();
    Frame();
    SceneManager::newSceneName = "NewScene";
    EXPECT_TRUE(SceneManager::CreateScene());
    EXPECT_TRUE(SceneManager::IsValidScene("NewScene"));
    EXPECT_EQ(SceneManager::sceneList.back(), "NewScene");

    // Both files as they are on disk once the frame has written the queued save.
    Frame();
    // The disk text is parsed under a made-up document name. Reading it through the real path
    // could return the cached document and would prove nothing about the file.
    ASSERT_NE(Serialization::ParseDocument("list on disk", Text(ListFile())), nullptr);
    EXPECT_EQ(JsonObject("list on disk", 0).Get<JsonObject::StringList>("SceneList"),
              (JsonObject::StringList{"Logos_Scene", "MainMenu", "Level", "NewScene"}));
    ASSERT_NE(Serialization::ParseDocument("scene on disk", Text(SceneFile("NewScene"))), nullptr);
    EXPECT_TRUE(JsonObject("scene on disk", 0).GetObject("NewScene").Has("GameObjects"));

    journal.clear();
    SceneManager::SetScene("NewScene");
    Frame();
    EXPECT_EQ(SceneManager::currentScene, "NewScene");
    EXPECT_TRUE(SceneNames().empty());
    EXPECT_EQ(journal.back(), "loaded 'NewScene'");
}

TEST_F(SceneTest, UnsafeOrTakenNamesCreateNothing)
{
    Start();
    const std::string listBefore = Text(ListFile());
    const std::string menuBefore = Text(SceneFile("MainMenu"));
    // Counts the folder's entries, so a stray file of whatever name shows up, not only the names
    // tried here.
    const auto filesBefore =
        std::distance(fs::directory_iterator(Data() / "SceneData"), fs::directory_iterator());
    struct Case
    {
        const char* name;
        const char* cause;
    };
    // "Quit" and "Restart" are refused because a scene of that name could never be asked for:
    // SetScene takes them as commands.
    const Case cases[] = {
        {"", "plain file name"},
        {"../Escaped", "plain file name"},
        {"Sub/Scene", "plain file name"},
        {"Sub\\Scene", "plain file name"},
        {"..", "plain file name"},
        {"/tmp/Absolute", "plain file name"},
        {"Quit", "a request"},
        {"Restart", "a request"},
        {"MainMenu", "exists already"},
        // Only the letter case differs from a file of the folder: creating it would empty that file.
        {"mainmenu", "exists already"},
        // One byte more than a file name may have, with ".json".
        {"LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL"
         "LLL"
         "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL"
         "L"
         "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL",
         "may have at most 255"},
    };
    for (const Case& c : cases)
    {
        SceneManager::newSceneName = c.name;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(SceneManager::CreateScene()) << c.name;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(std::string("\"") + c.name + "\" was not created"), std::string::npos) << said;
        EXPECT_NE(said.find(c.cause), std::string::npos) << said;
    }
    // Runs a frame so that a save queued by mistake would reach the disk before the files are
    // compared.
    Frame();
    EXPECT_EQ(SceneManager::sceneList, (std::vector<std::string>{"Logos_Scene", "MainMenu", "Level"}));
    EXPECT_EQ(Text(ListFile()), listBefore);
    EXPECT_EQ(Text(SceneFile("MainMenu")), menuBefore);
    EXPECT_EQ(std::distance(fs::directory_iterator(Data() / "SceneData"), fs::directory_iterator()),
              filesBefore);
    EXPECT_FALSE(fs::exists(root / "Escaped.json"));
}

TEST_F(SceneTest, NamesUpToTheFileNameLimitAndUnlistedLeftoversMakeWholeScenes)
{
    Start();
    // A file of the name that the list does not hold: what a creation cut short leaves behind.
    Write(SceneFile("Leftover"), "{}");
    struct Case
    {
        // With the five bytes of ".json" the long names make file names of 248 and 255 bytes, the
        // second exactly at the limit.
        std::string name;
    } cases[] = {{"Leftover"}, {std::string(243, 'S')}, {std::string(250, 'T')}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name.size());
        SceneManager::newSceneName = c.name;
        std::string problem;
        EXPECT_TRUE(SceneManager::CreateScene(&problem)) << problem;
        EXPECT_EQ(SceneManager::sceneList.back(), c.name);
        // Complete on disk at once, with no frame to write anything queued.
        ASSERT_NE(Serialization::ParseDocument("new scene " + c.name, Text(SceneFile(c.name))), nullptr);
        EXPECT_TRUE(JsonObject("new scene " + c.name, 0).GetObject(c.name).Has("GameObjects"));
        // The document names include the scene's name, so a round cannot be answered with the text
        // parsed in an earlier one.
        ASSERT_NE(Serialization::ParseDocument("list " + c.name, Text(ListFile())), nullptr);
        EXPECT_EQ(JsonObject("list " + c.name, 0).Get<JsonObject::StringList>("SceneList").back(), c.name);
    }
    // No temporary file is left beside them.
    for (const auto& entry : fs::directory_iterator(Data() / "SceneData"))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

TEST_F(SceneTest, ASceneWhoseFileCannotBeCreatedIsNotListed)
{
    Start();
    const std::string listBefore = Text(ListFile());
    // Others may reach the tree, but not write into the scene folder.
    for (const fs::path& folder : {root, root / "run", root / "Resources", Data()})
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(Data() / "SceneData", fs::perms::owner_read | fs::perms::owner_exec |
                                              fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
    // Root ignores permission bits, so the attempt has to run without privileges for the read-only
    // folder to matter. The code tells the outcomes apart: 1 means the scene was created, 2 that
    // it was listed although creation failed, 0 that both were refused.
    const int code = Testing::RunUnprivileged(
        []
        {
            SceneManager::newSceneName = "NewScene";
            if (SceneManager::CreateScene())
                return 1;
            if (SceneManager::IsValidScene("NewScene") || SceneManager::sceneList.size() != 3)
                return 2;
            return 0;
        });
    // Write access is given back so that the scratch tree can be deleted afterwards.
    fs::permissions(Data() / "SceneData", fs::perms::owner_all);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(fs::exists(SceneFile("NewScene")));
    EXPECT_EQ(Text(ListFile()), listBefore);
}

TEST_F(SceneTest, AListThatCannotBeRewrittenKeepsTheNewSceneForThisRunOnly)
{
    Start();
    // Something that is no file stands where the list is: the list cannot be replaced.
    fs::remove(ListFile());
    // The list was already read by Start, so the names in memory are unaffected. The inner folder
    // keeps the directory from being empty, so a plain remove cannot clear it away either.
    fs::create_directories(ListFile() / "in the way");
    SceneManager::newSceneName = "NewScene";
    testing::internal::CaptureStderr();
    // False here does not mean that nothing was made: the scene file exists and the name is valid
    // in memory, and only the list on disk lacks it.
    EXPECT_FALSE(SceneManager::CreateScene());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("\"NewScene\" is listed for this run only"), std::string::npos) << said;
    EXPECT_TRUE(fs::is_directory(ListFile() / "in the way"));
    // The scene's file was written whole before the list was tried.
    ASSERT_NE(Serialization::ParseDocument("new scene", Text(SceneFile("NewScene"))), nullptr);
    EXPECT_TRUE(JsonObject("new scene", 0).GetObject("NewScene").Has("GameObjects"));
    EXPECT_TRUE(SceneManager::IsValidScene("NewScene"));
    // The new scene can be entered in this run even though the saved list does not know it.
    SceneManager::SetScene("NewScene");
    Frame();
    EXPECT_EQ(SceneManager::currentScene, "NewScene");
}
