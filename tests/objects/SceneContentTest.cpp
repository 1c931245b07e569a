// The game's own scenes, read from the run-time tree as the game reads them: every scene of the list
// loads, and the names the code looks up are there.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include "data/Serialization.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "platform/FilePath.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/FontManager.h"
#include "render/MeshManager.h"
#include "render/RenderManager.h"
#include "render/ShaderManager.h"
#include "render/SpriteSourceManager.h"
#include "render/TextureManager.h"
#include "tests/support/EngineHarness.h"

using namespace VLMEngine;

namespace
{

const std::vector<std::string> kScenes = {"Logos_Scene", "MainMenu", "Section1_Test", "WinMenu", "Credits"};

rapidjson::Document Parse(const std::string& pathText)
{
    std::ifstream in(ToFileSystemPath(pathText), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    EXPECT_FALSE(document.HasParseError()) << pathText;
    return document;
}

// Every value of a member called `key`, anywhere below `value`.
void Collect(const rapidjson::Value& value, const char* key, std::vector<std::string>& found)
{
    if (value.IsObject())
    {
        for (const auto& member : value.GetObject())
        {
            if (std::string(member.name.GetString()) == key && member.value.IsString())
                found.emplace_back(member.value.GetString());
            Collect(member.value, key, found);
        }
    }
    else if (value.IsArray())
    {
        for (const auto& element : value.GetArray())
            Collect(element, key, found);
    }
}

// The systems that read and draw scenes, in the game's order, on the real window.
class SceneContentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        harness = std::make_unique<VLMEngine::Testing::EngineHarness>();
        harness->Add(std::make_unique<FontManager>());
        harness->Add(std::make_unique<Serialization>());
        harness->Add(std::make_unique<MeshManager>());
        harness->Add(std::make_unique<ShaderManager>());
        harness->Add(std::make_unique<TextureManager>());
        harness->Add(std::make_unique<SpriteSourceManager>());
        harness->Add(std::make_unique<GameObjectManager>());
        harness->Add(std::make_unique<RenderManager>());
        harness->Add(std::make_unique<SceneManager>());
        harness->Add(std::make_unique<CameraSystem>());
    }
    void TearDown() override
    {
        harness.reset();
        SceneManager::sceneList.clear();
    }

    void Frame() { harness->StepFrame(0.016f); }

    std::unique_ptr<VLMEngine::Testing::EngineHarness> harness;
};

} // namespace

TEST_F(SceneContentTest, TheListHoldsTheGamesScenesStartingWithTheLogo)
{
    EXPECT_EQ(SceneManager::sceneList, kScenes);
    EXPECT_EQ(SceneManager::nextScene, "Logos_Scene");
}

TEST_F(SceneContentTest, EverySceneLoadsAndGivesBothCamerasAHeight)
{
    for (const std::string& name : kScenes)
    {
        SCOPED_TRACE(name);
        Camera& editor = *CameraSystem::GetCamera("Editor");
        editor.height = 0.0f;
        SceneManager::SetScene(name);
        ASSERT_NO_THROW(Frame());
        EXPECT_EQ(SceneManager::currentScene, name);
        EXPECT_GT(editor.height, 0.0f);
        EXPECT_EQ(CameraSystem::GetCamera("Default")->height, 1080.0f);
        EXPECT_FALSE(GameObjectManager::sceneObjects.empty());
    }
}

TEST_F(SceneContentTest, TheObjectsTheCodeLooksUpAreThere)
{
    struct Case
    {
        const char* scene;
        const char* object;
    };
    for (const Case& c :
         {Case{"Logos_Scene", "TeamLogo"}, Case{"Section1_Test", "Player"}, Case{"Credits", "Moon"}})
    {
        SceneManager::SetScene(c.scene);
        Frame();
        EXPECT_NE(GameObjectManager::FindObject(c.object), nullptr) << c.scene << ": " << c.object;
    }
}

TEST_F(SceneContentTest, EveryTextureTheScenesNameHasAnAlias)
{
    const rapidjson::Document aliases = Parse("..\\Resources\\Data\\SceneData\\Textures.json");
    std::set<std::string> known;
    for (const auto& entry : aliases["TextureAliases"].GetArray())
        known.insert(entry["key"].GetString());

    std::vector<std::string> named;
    Collect(Parse("..\\Resources\\Data\\Archetypes.json"), "Texture", named);
    for (const std::string& scene : kScenes)
        Collect(Parse(SceneManager::ScenePath(scene)), "Texture", named);
    EXPECT_FALSE(named.empty());
    for (const std::string& alias : named)
        EXPECT_EQ(known.count(alias), 1u) << alias;
}
