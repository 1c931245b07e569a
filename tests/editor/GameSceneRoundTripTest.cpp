// The game's own scenes through the scene writer: each scene of the list, loaded as the game loads it, saved
// by the Inspector into its cached document and loaded again from there, holds the same objects with the
// same members. Nothing is written to disk: the save queue is never flushed here.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include "EditorTestSupport.h"
#include "data/JsonObject.h"
#include "data/MemberList.h"
#include "data/Serialization.h"
#include "editor/AuthoredScene.h"
#include "editor/ETInspector.h"
#include "engine/EngineState.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "objects/Transform.h"
#include "render/CameraSystem.h"
#include "render/FontManager.h"
#include "render/MeshManager.h"
#include "render/RenderManager.h"
#include "render/ShaderManager.h"
#include "render/SpriteSourceManager.h"
#include "render/TextureManager.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SpriteResources.h"

using namespace VLMEngine;

namespace
{

// The systems that read scenes, in the game's order, on the real window; not Serialization, whose update
// would write the queued saves into the game's data.
class GameSceneRoundTripTest : public testing::Test
{
protected:
    void SetUp() override
    {
        harness = std::make_unique<VLMEngine::Testing::EngineHarness>();
        harness->Add(std::make_unique<FontManager>());
        VLMEngine::Testing::AddSpriteResources(*harness);
        harness->Add(std::make_unique<GameObjectManager>());
        harness->Add(std::make_unique<RenderManager>());
        harness->Add(std::make_unique<SceneManager>());
        harness->Add(std::make_unique<CameraSystem>());
        inspector = std::make_unique<ETInspector>();
    }
    void TearDown() override
    {
        inspector.reset();
        harness.reset();
        AuthoredScene::Clear();
        SceneManager::sceneList.clear();
        // The saves queued here are dropped with the edited documents.
        Serialization serialization;
        serialization.Shutdown();
    }

    static std::vector<std::string> DescribeScene()
    {
        std::vector<std::string> lines;
        for (const auto& entry : GameObjectManager::sceneObjects)
            lines.push_back(EditorTest::DescribeObject(*entry.second));
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    void Frame() { harness->StepFrame(0.0f); }

    std::unique_ptr<VLMEngine::Testing::EngineHarness> harness;
    std::unique_ptr<ETInspector> inspector;
};

} // namespace

TEST_F(GameSceneRoundTripTest, EverySceneReadsBackFromItsSaveMemberForMember)
{
    const std::vector<std::string> scenes = SceneManager::sceneList;
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes)
    {
        SCOPED_TRACE(scene);
        SceneManager::SetScene(scene);
        Frame();
        ASSERT_EQ(SceneManager::currentScene, scene);
        const std::vector<std::string> loaded = DescribeScene();
        ASSERT_FALSE(loaded.empty());

        inspector->Save();
        const JsonObject saved =
            JsonObject(SceneManager::ScenePath(scene), 0).GetObject(scene).GetObject("GameObjects");
        EXPECT_EQ(saved.value->MemberCount(), loaded.size());
        SceneManager::SetScene("Restart");
        Frame();
        EXPECT_EQ(DescribeScene(), loaded);
        EXPECT_FALSE(EngineState::editorUnsavedChanges);
    }
}
