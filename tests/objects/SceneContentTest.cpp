// The game's own scenes, read from the run-time tree as the game reads them: every scene of the list
// loads, and the names the code looks up are there.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include "data/Serialization.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/Graphics.h"
#include "engine/MainLoop.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "platform/FilePath.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"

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

// The whole engine on its real window, as the game starts.
class SceneContentTest : public testing::Test
{
protected:
    void SetUp() override { CreateSystems(systems); }
    void TearDown() override
    {
        ShutdownSystems(systems);
        EngineState::running = true;
        EngineState::paused = false;
        SceneManager::currentScene.clear();
        SceneManager::nextScene.clear();
        SceneManager::sceneList.clear();
        SceneManager::sceneChangeRequested = false;
        Graphics::fullscreen = true;
    }

    SystemList systems;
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
        ASSERT_NO_THROW(RunFrame(systems));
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
        RunFrame(systems);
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
