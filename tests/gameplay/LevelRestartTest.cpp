// The shipped first level with the real scene manager: its controller (a clone of the level-controller
// archetype) plays the level music, a restart after a checkpoint puts the player at the checkpoint and
// the ink 50 below where it stood, and "PlayGame" in the main menu starts the level afresh.

#include <memory>

#include <gtest/gtest.h>

#include "engine/Events.h"
#include "engine/Sound.h"
#include "gameplay/InkWave.h"
#include "gameplay/RespawnRecord.h"
#include "gameplay/SceneController.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "render/CameraSystem.h"
#include "render/MeshManager.h"
#include "render/ShaderManager.h"
#include "render/SpriteSourceManager.h"
#include "render/TextureManager.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SpriteResources.h"

using namespace VLMEngine;

namespace
{

constexpr float kFrame = 0.016f;

class LevelRestart : public testing::Test
{
protected:
    void SetUp() override
    {
        RespawnRecord::hasCheckpoint = false;
        engine = std::make_unique<Testing::EngineHarness>();
        engine->AddSilentSound();
        Testing::AddSpriteResources(*engine);
        engine->Add(std::make_unique<GameObjectManager>());
        engine->Add(std::make_unique<SceneManager>());
        engine->Add(std::make_unique<CameraSystem>());
        engine->StepFrame(kFrame); // the first scene
    }
    void TearDown() override
    {
        engine.reset();
        RespawnRecord::hasCheckpoint = false;
    }

    void Load(const std::string& scene)
    {
        SceneManager::SetScene(scene);
        engine->StepFrame(kFrame);
        if (scene != "Restart")
        {
            ASSERT_EQ(SceneManager::currentScene, scene);
        }
    }
    static GameObject* Find(const char* name)
    {
        GameObject* object = GameObjectManager::FindObject(name);
        EXPECT_NE(object, nullptr) << name;
        return object;
    }

    std::unique_ptr<Testing::EngineHarness> engine;
};

TEST_F(LevelRestart, ARestartAfterACheckpointResumesThereWithTheInkJustBelowWhereItStood)
{
    Load("Section1_Test");
    GameObject* controller = Find("LevelController");
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->GetComponent<SceneController>(), nullptr);
    EXPECT_EQ(Sound::playing.count("Music/Music_Level1_Level Controller"), 1u);
    GameObject* ink = Find("InkWave");
    ASSERT_NE(ink, nullptr);
    ASSERT_NE(ink->GetComponent<InkWave>(), nullptr);

    engine->StepFrames(30, kFrame); // the ink rises
    const glm::vec2 inkThen = ink->position;
    EXPECT_GT(inkThen.y, -2400.0f);
    glm::vec2 checkpoint(400.0f, -220.0f);
    Events::TriggerEvent("Checkpoint", checkpoint);
    engine->StepFrames(30, kFrame);

    Load("Restart");
    EXPECT_EQ(Find("Player")->position, checkpoint);
    EXPECT_EQ(Find("InkWave")->position, inkThen - glm::vec2(0.0f, 50.0f));
    EXPECT_EQ(Sound::playing.count("Music/Music_Level1_Level Controller"), 1u);
}

TEST_F(LevelRestart, PlayGameInTheMenuStartsTheLevelWhereItsFilePutsThePlayer)
{
    Load("Section1_Test");
    glm::vec2 checkpoint(400.0f, -220.0f);
    Events::TriggerEvent("Checkpoint", checkpoint);
    Load("MainMenu");
    EXPECT_FALSE(RespawnRecord::hasCheckpoint);
    Events::TriggerEvent("PlayGame", checkpoint);
    engine->StepFrame(kFrame);
    EXPECT_EQ(SceneManager::currentScene, "MainMenu");
    engine->StepFrame(kFrame);
    EXPECT_EQ(SceneManager::currentScene, "Section1_Test");
    EXPECT_EQ(Find("Player")->position, glm::vec2(0.0f, -252.0f));
    EXPECT_EQ(Find("InkWave")->position, glm::vec2(2000.0f, -2400.0f));
}

// Tense but fair: a player who waits at the start sees the ink come into view within about ten seconds,
// and has several more before it reaches their feet.
TEST_F(LevelRestart, TheInkComesIntoViewSoonButGivesAWaitingPlayerTime)
{
    Load("Section1_Test");
    GameObject* player = Find("Player");
    GameObject* ink = Find("InkWave");
    ASSERT_TRUE(player != nullptr && ink != nullptr);
    float inView = -1.0f, atFeet = -1.0f;
    for (int frame = 1; frame <= 60 * 40 && atFeet < 0.0f; ++frame)
    {
        GameObjectManager().Update(kFrame); // the objects alone: no frame cap to wait for
        const float seconds = frame * kFrame;
        if (inView < 0.0f && ink->position.y > player->position.y - 540.0f)
            inView = seconds;
        if (ink->position.y >= player->position.y - 32.0f)
            atFeet = seconds;
    }
    EXPECT_GT(inView, 5.0f);
    EXPECT_LT(inView, 15.0f);
    EXPECT_GT(atFeet, inView + 6.0f);
    EXPECT_LT(atFeet, 30.0f);
}

} // namespace
