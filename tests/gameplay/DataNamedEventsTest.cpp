// Any event name can be typed into data (an animation keyframe's "Event", a button's "Event to trigger",
// what a panel responds to), and such posts carry no payload or one of their own. With the first level
// loaded and every system of the game running, each name the game subscribes to is posted that way: no
// handler may crash or act on what it did not expect, and each name whose handler found the wrong
// payload is said once.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <imgui.h>

#include <gtest/gtest.h>

#include "data/Serialization.h"
#include "editor/Editor.h"
#include "engine/CursorManager.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "gameplay/RespawnRecord.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "render/AfterImageManager.h"
#include "render/AnimationManager.h"
#include "render/CameraSystem.h"
#include "render/FontManager.h"
#include "render/InkWaveSystem.h"
#include "render/ParticleManager.h"
#include "render/RenderManager.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/ScratchGameTree.h"
#include "tests/support/SpriteResources.h"

using namespace VLMEngine;
namespace fs = std::filesystem;

namespace
{

constexpr float kFrame = 0.016f;

// Bigger than any payload the game posts, and like none of them.
struct Foreign
{
    unsigned char bytes[256];
};

// The game's systems, in the game's order, on a copy of its tree (a handler may save the level: the
// editor's save events are among those posted), with the first level loaded.
class DataNamedEventsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        const fs::path resources = fs::canonical(fs::current_path() / ".." / "Resources");
        const fs::path lib = fs::canonical(fs::current_path() / ".." / "lib");
        tree = std::make_unique<Testing::ScratchGameTree>("payloads");
        fs::copy(resources, tree->root / "Resources", fs::copy_options::recursive);
        fs::copy(lib, tree->root / "lib", fs::copy_options::recursive);

        engine = std::make_unique<Testing::EngineHarness>();
        engine->Add(std::make_unique<FontManager>());
        engine->Add(std::make_unique<Serialization>());
        engine->AddSilentSound();
        Testing::AddSpriteResources(*engine);
        engine->Add(std::make_unique<GameObjectManager>());
        engine->Add(std::make_unique<RenderManager>());
        engine->Add(std::make_unique<ParticleManager>());
        engine->Add(std::make_unique<SceneManager>());
        engine->Add(std::make_unique<AnimationManager>());
        engine->Add(std::make_unique<CameraSystem>());
        engine->Add(std::make_unique<AfterImageManager>());
        engine->Add(std::make_unique<InkWaveSystem>());
        engine->Add(std::make_unique<CursorManager>());
        engine->Add(std::make_unique<Editor>());
        ImGui::GetIO().IniFilename = nullptr;

        SceneManager::SetScene("Section1_Test");
        engine->StepFrames(3, kFrame);
        ASSERT_EQ(SceneManager::currentScene, "Section1_Test");
        ASSERT_NE(GameObjectManager::FindObject("Player"), nullptr);
    }
    void TearDown() override
    {
        engine.reset();
        tree.reset();
        Editor::visible = false;
        SceneManager::sceneList.clear();
    }

    std::unique_ptr<Testing::ScratchGameTree> tree;
    std::unique_ptr<Testing::EngineHarness> engine;
};

} // namespace

TEST_F(DataNamedEventsTest, EveryNameTheGameSubscribesToSurvivesNoPayloadAndAForeignOne)
{
    std::vector<std::string> names = Events::SubscribedNames();
    std::sort(names.begin(), names.end());
    // The names the game posts with payloads its handlers read are among them, so the run below is not
    // empty of what matters.
    for (const char* posted :
         {"PLAYER JUMPED", "INPUT: KEY PRESSED", "INPUT: KEY CHANGED", "COLLISION OCCURED",
          "INK WAVE VISUALS TOGGLED", "GAMEOBJECT REMOVED", "CHECKPOINT", "SCENE LOADED"})
        EXPECT_NE(std::find(names.begin(), names.end(), posted), names.end()) << posted;

    const glm::vec2 checkpoint = RespawnRecord::checkpointPosition;
    Foreign foreign;
    std::memset(foreign.bytes, 0xA5, sizeof foreign.bytes);
    const std::string origin = "the test's table";

    // The ways a name from data arrives: with no payload (a keyframe), at once with one of another
    // type, and queued with one (a button).
    struct Post
    {
        const char* how;
        void (*post)(const std::string& name, const Foreign& foreign, const char* origin);
    };
    const Post posts[] = {
        {"no payload", [](const std::string& name, const Foreign&, const char* from)
         { Events::DispatchEvent(name, EventData::Empty(from)); }},
        {"a foreign payload", [](const std::string& name, const Foreign& payload, const char* from)
         { Events::TriggerEvent(name, payload, from); }},
        {"a queued payload of another type",
         [](const std::string& name, const Foreign& payload, const char* from)
         { Events::QueueEvent(name, payload, from); }},
    };

    testing::internal::CaptureStderr();
    for (const Post& post : posts)
    {
        SCOPED_TRACE(post.how);
        for (const std::string& name : names)
            post.post(name, foreign, origin.c_str());
        // Twice, as a looping keyframe or a pressed button posts again: the second time says nothing.
        for (const std::string& name : names)
            post.post(name, foreign, origin.c_str());
        ASSERT_NO_THROW(engine->StepFrames(2, kFrame));
    }
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(RespawnRecord::checkpointPosition, checkpoint)
        << "a checkpoint was taken from a foreign payload";
    for (const std::string& name : names)
    {
        const std::string line = "Ossivane: the event \"" + name + "\" from " + origin + " came with ";
        const size_t first = said.find(line);
        EXPECT_EQ(said.find(line, first == std::string::npos ? 0 : first + 1), std::string::npos)
            << name << " was traced more than once:\n"
            << said;
    }
    EXPECT_NE(
        said.find("Ossivane: the event \"PLAYER JUMPED\" from the test's table came with no payload where a "
                  "handler reads a VLMEngine::PlayerJumpedData"),
        std::string::npos)
        << said;

    // The game goes on: whatever the posts asked for (a pause, a death, another scene) is carried out
    // in the frames that follow.
    EngineState::paused = false;
    ASSERT_NO_THROW(engine->StepFrames(30, kFrame));
}
