/*
 * Drives the main loop's frame, loop and shutdown functions with fake systems and checks the exact
 * order of the calls they make. Each fake appends a line of text to one shared journal, and a test
 * compares the whole journal with the expected list, so a missing, extra or misplaced call fails
 * it. The fakes can also run a hook during their update, which is how a test changes the frame
 * time, the pause flag or the scene halfway through a pass. The fixture resets that global state
 * before each test and deletes the fakes afterwards. The last test works without the fixture and
 * checks the real list of systems.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineState.h"
#include "engine/FrameTiming.h"
#include "engine/MainLoop.h"
#include "objects/SceneManager.h"

using namespace VLMEngine;

namespace
{

// Global rather than a member of the recorders, because their destructors write to it and the
// entries must outlive them.
std::vector<std::string> journal;

// A stand-in system that writes every call it receives into the journal.
class Recorder : public ISystem
{
public:
    Recorder(const char* name, bool runsWhilePaused = true) : ISystem(name), runsWhilePaused(runsWhilePaused)
    {
    }
    // The base part still exists while this body runs, so the name can still be read here.
    ~Recorder() override { journal.push_back(std::string("~") + GetName()); }

    void Init() override { journal.push_back(std::string("Init ") + GetName()); }
    void Update(float dt) override
    {
        // Written before the hook runs, so the entry holds the time as passed in. std::to_string
        // gives six decimals: 0.5 becomes "0.500000".
        journal.push_back(std::string("Update ") + GetName() + " " + std::to_string(dt));
        if (onUpdate)
            onUpdate();
    }
    void Draw() override { journal.push_back(std::string("Draw ") + GetName()); }
    void Shutdown() override { journal.push_back(std::string("Shutdown ") + GetName()); }
    bool RunsWhilePaused() override { return runsWhilePaused; }

    // A plain function pointer, so a lambda assigned here can't capture and has to work through
    // globals. Null means no hook.
    void (*onUpdate)() = nullptr;

private:
    bool runsWhilePaused;
};

class MainLoopTest : public testing::Test
{
protected:
    void SetUp() override
    {
        journal.clear();
        EngineState::running = true;
        EngineState::paused = false;
        FrameTiming::dt = 0.5f;
        SceneManager::currentScene.clear();
    }
    // The list owns its recorders, and this deletes them even when an assertion ended the test
    // early. Lines journaled here are dropped by the next SetUp.
    void TearDown() override
    {
        ShutdownSystems(systems);
        EngineState::paused = false;
        SceneManager::currentScene.clear();
    }

    SystemList systems;
};

} // namespace

TEST_F(MainLoopTest, UpdatesThenDrawsInOrderWithTheFrameTimeFetchedPerSystem)
{
    auto* first = new Recorder("1");
    auto* clock = new Recorder("clock"); // stands where FramerateController stands
    // Fails if the frame time is read once before the pass: "3" would then get 0.5 instead of
    // 0.25.
    clock->onUpdate = [] { FrameTiming::dt = 0.25f; };
    auto* last = new Recorder("3");
    systems = {first, clock, last};

    EXPECT_TRUE(RunFrame(systems));
    // The system before the clock sees the previous frame's time, the one after it the new time.
    EXPECT_EQ(journal, (std::vector<std::string>{"Update 1 0.500000", "Update clock 0.500000",
                                                 "Update 3 0.250000", "Draw 1", "Draw clock", "Draw 3"}));
}

TEST_F(MainLoopTest, PauseTakenMidPassZeroesTheTimeOfLaterSystems)
{
    auto* before = new Recorder("before");
    auto* pauser = new Recorder("pauser");
    // The pauser has already received 0.5 when it sets the flag, so only the systems behind it are
    // affected.
    pauser->onUpdate = [] { EngineState::paused = true; };
    auto* after = new Recorder("after");
    auto* skipped = new Recorder("skipped", /*runsWhilePaused=*/false);
    systems = {before, pauser, after, skipped};

    RunFrame(systems);
    // A system that does not run while paused gets no Update, but still its Draw.
    EXPECT_EQ(journal, (std::vector<std::string>{"Update before 0.500000", "Update pauser 0.500000",
                                                 "Update after 0.000000", "Draw before", "Draw pauser",
                                                 "Draw after", "Draw skipped"}));
}

TEST_F(MainLoopTest, StopTest)
{
    struct Case
    {
        const char* scene;
        bool clearRunning;
        bool continues;
    } cases[] = {
        {"MainMenu", false, true},
        {"Quit", false, false},
        {"quit", false, true}, // only the exact name stops the loop
        {"MainMenu", true, false},
    };
    auto* system = new Recorder("s");
    systems = {system};
    for (const Case& c : cases)
    {
        // One recorder serves all cases, so the flag and the hook are set afresh; the "Quit" case
        // leaves running false.
        EngineState::running = true;
        SceneManager::currentScene = c.scene;
        system->onUpdate = nullptr;
        // Cleared during Update, not before the frame, so the result must reflect a stop requested
        // within that same frame.
        if (c.clearRunning)
            system->onUpdate = [] { EngineState::running = false; };
        EXPECT_EQ(RunFrame(systems), c.continues) << c.scene;
        EXPECT_EQ(EngineState::running, c.continues) << c.scene;
    }
}

TEST_F(MainLoopTest, QuitEndsTheLoopAfterTheFrameThatSetsIt)
{
    auto* scenes = new Recorder("scenes");
    scenes->onUpdate = [] { SceneManager::currentScene = "Quit"; };
    systems = {scenes};
    // Returns only once the loop stops, so a missed "Quit" shows up as a hang, not as a failed
    // comparison.
    RunMainLoop(systems);
    EXPECT_FALSE(EngineState::running);
    EXPECT_EQ(journal, (std::vector<std::string>{"Update scenes 0.500000", "Draw scenes"}));
}

TEST_F(MainLoopTest, ShutdownRunsInReverseDeletingEachRightAfterItsShutdown)
{
    systems = {new Recorder("1"), new Recorder("2"), new Recorder("3")};
    ShutdownSystems(systems);
    // An emptied list also keeps TearDown from deleting the same recorders twice.
    EXPECT_TRUE(systems.empty());
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Shutdown 3", "~3", "Shutdown 2", "~2", "Shutdown 1", "~1"}));
}

TEST(CreateSystems, MakesTheTwentyTwoSystemsInOrderWithTheirDisplayNames)
{
    SystemList systems;
    CreateSystems(systems);
    const std::vector<std::string> expected = {"Trace",
                                               "Graphics",
                                               "Events",
                                               "Frame Rate Controller",
                                               "FontManager",
                                               "Serialization",
                                               "Input",
                                               "Sound",
                                               "MeshManager",
                                               "Shader Manager",
                                               "TextureManager",
                                               "SpriteSourceManager",
                                               "GameObjectManager",
                                               "RenderManager",
                                               "ParticleManager",
                                               "Scene Manager",
                                               "AnimationManager",
                                               "CameraSystem",
                                               "AfterImageManager",
                                               "InkWaveSystem",
                                               "CursorManager",
                                               "Editor"};
    std::vector<std::string> names;
    for (ISystem* system : systems)
    {
        names.push_back(system->GetName());
        EXPECT_EQ(system->GetNameLength(), names.back().size());
    }
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(EngineState::running);
    // No fixture cleans up here. The checks above are EXPECT, not ASSERT, so a mismatch still
    // reaches this call.
    ShutdownSystems(systems);
}
