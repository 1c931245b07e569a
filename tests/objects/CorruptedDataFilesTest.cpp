// Every data file the game reads at start-up and on a scene change (the scene list, a scene, the
// archetypes, the texture aliases), damaged in each way a disk or an editor can damage it, run through
// the game's own readers in a scratch run-time tree: each case either loads or fails with a message
// that names the damaged file, and none crashes (the sanitized build runs the same table).

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/Serialization.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/FrameTiming.h"
#include "engine/Graphics.h"
#include "engine/MainLoop.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "render/CameraSystem.h"
#include "render/TextureManager.h"
#include "tests/support/ScratchGameTree.h"

using namespace VLMEngine;
namespace fs = std::filesystem;

namespace
{

void Write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The damages, each made from the good text of a file.
struct Damage
{
    const char* what;
    std::function<std::optional<std::string>(const std::string& good)> make; // none: a folder
};

const std::vector<Damage>& Damages()
{
    static const std::vector<Damage> damages = {
        {"cut short", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        {"cut to one byte", [](const std::string& good) { return good.substr(0, 1); }},
        {"a byte flipped",
         [](const std::string& good)
         {
             std::string text = good;
             text[text.size() / 2] = '\xff';
             return text;
         }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"nested 100000 deep", [](const std::string&) { return std::string(100000, '['); }},
        {"nested 100000 deep in an object",
         [](const std::string&) { return "{\"Deep\": " + std::string(100000, '[') + "}"; }},
        {"a folder in its place", [](const std::string&) { return std::nullopt; }},
    };
    return damages;
}

// A scratch tree laid out as the game's (<tmp>/run is the working directory), with good files.
class CorruptedDataFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        tree = std::make_unique<VLMEngine::Testing::ScratchGameTree>("damage");
        root = tree->root;
        FrameTiming::dt = 0.016f;
        Graphics::width = 1920;
        Graphics::height = 1080;
    }
    void TearDown() override
    {
        Stop();
        tree.reset();
        EngineState::running = true;
        SceneManager::currentScene.clear();
        SceneManager::nextScene.clear();
        SceneManager::sceneList.clear();
        SceneManager::sceneChangeRequested = false;
        Graphics::width = 0;
        Graphics::height = 0;
        CameraSystem::aspect = 0.0f;
    }

    fs::path Data() const { return root / "Resources" / "Data"; }
    fs::path List() const { return Data() / "SceneData" / "SceneList.json"; }
    fs::path Level() const { return Data() / "SceneData" / "Level.json"; }
    fs::path Archetypes() const { return Data() / "Archetypes.json"; }
    fs::path Aliases() const { return Data() / "SceneData" / "Textures.json"; }

    static constexpr const char* kList = R"({"SceneList": ["Logos_Scene", "Level"]})";
    static constexpr const char* kLevel =
        R"({"Level": {"ViewportHeight": 1080, "Editor": {"Height": 1080},
            "GameObjects": {"Object1": {"Name": "Block", "Pos": [1, 2],
                "Components": {"Transform": {"Scale": [64, 32]}}}}}})";
    static constexpr const char* kArchetypes =
        R"({"Archetypes": {"Archetype0": {"Name": "Block", "Pos": [0, 0],
            "Components": {"Transform": {"Scale": [64, 32]}}}}})";
    static constexpr const char* kAliases =
        R"({"TextureAliases": [{"key": "_Default", "value": "easy.png"}]})";

    void WriteGoodTree()
    {
        for (const fs::path& file : {List(), Level(), Archetypes(), Aliases()})
            fs::remove_all(file);
        Write(List(), kList);
        Write(Level(), kLevel);
        Write(Archetypes(), kArchetypes);
        Write(Aliases(), kAliases);
        Write(Data() / "SceneData" / "Logos_Scene.json", R"({"Logos_Scene": {"Editor": {"Height": 1080}}})");
    }

    // Starts the systems that read these files, in the game's order, then loads "Level": the texture
    // aliases, the archetypes, the scene list and the scene file are all read.
    void StartAndLoadLevel()
    {
        // Each made as its turn comes, so that an Init that fails leaves nothing unowned behind.
        const std::function<ISystem*()> makers[] = {
            [] { return new Events(); },
            [] { return new Serialization(); },
            [] { return new GameObjectManager(); },
            [] { return new SceneManager(); },
            [] { return new CameraSystem(); },
        };
        for (const auto& make : makers)
        {
            systems.push_back(make());
            systems.back()->Init();
        }
        TextureManager::LoadAliases();
        SceneManager::SetScene("Level");
        RunFrame(systems);
        RunFrame(systems);
    }
    void Stop()
    {
        ShutdownSystems(systems);
        TextureManager::aliases.clear();
        TextureManager::aliasNames.clear();
    }

    // What the readers said: the error that ended them and what they wrote on standard error.
    std::string RunAndListen(bool& loaded)
    {
        testing::internal::CaptureStderr();
        std::string raised;
        loaded = false;
        try
        {
            StartAndLoadLevel();
            loaded =
                SceneManager::currentScene == "Level" && GameObjectManager::FindObject("Block") != nullptr;
        }
        catch (const std::exception& error)
        {
            raised = error.what();
        }
        Stop();
        return raised + testing::internal::GetCapturedStderr();
    }

    std::unique_ptr<VLMEngine::Testing::ScratchGameTree> tree;
    fs::path root;
    SystemList systems;
};

} // namespace

TEST_F(CorruptedDataFilesTest, TheGoodTreeLoadsSilently)
{
    WriteGoodTree();
    bool loaded = false;
    EXPECT_EQ(RunAndListen(loaded), "");
    EXPECT_TRUE(loaded);
}

TEST_F(CorruptedDataFilesTest, EveryDamageOfEveryFileLoadsOrNamesTheFile)
{
    struct File
    {
        fs::path path;
        const char* good;
        const char* name; // as the messages give it
    };
    const File files[] = {
        {List(), kList, "SceneList.json"},
        {Level(), kLevel, "Level.json"},
        {Archetypes(), kArchetypes, "Archetypes.json"},
        {Aliases(), kAliases, "Textures.json"},
    };
    for (const File& file : files)
        for (const Damage& damage : Damages())
        {
            SCOPED_TRACE(file.name + std::string(" ") + damage.what);
            WriteGoodTree();
            fs::remove_all(file.path);
            if (std::optional<std::string> text = damage.make(file.good))
                Write(file.path, *text);
            else
                fs::create_directories(file.path);
            bool loaded = false;
            const std::string said = RunAndListen(loaded);
            // A flipped byte inside a text still loads; whatever does not load names its file.
            EXPECT_TRUE(loaded || said.find(file.name) != std::string::npos) << said;
        }
}

TEST_F(CorruptedDataFilesTest, NumbersBeyondTheFloatRangeAndWrongTypesAreRefusedByFileAndMember)
{
    struct Case
    {
        const char* what;
        fs::path file;
        std::string text;
        const char* says; // besides the file's name
    };
    const Case cases[] = {
        {"a scene position of 1e39", Level(),
         R"({"Level": {"GameObjects": {"Object1": {"Name": "Block", "Pos": [1e39, 0]}}}})",
         "Pos in object Object1 is not actually a glm::vec"},
        {"a scene scale of -1e308", Level(),
         R"({"Level": {"GameObjects": {"Object1": {"Name": "Block", "Components": {"Transform":
             {"Scale": [64, -1e308]}}}}}})",
         "Scale in object Transform is not actually a glm::vec"},
        {"a viewport height of 1e39", Level(), R"({"Level": {"ViewportHeight": 1e39}})",
         "ViewportHeight in object Level is not actually a double"},
        {"an archetype position of 1e39", Archetypes(),
         R"({"Archetypes": {"Archetype0": {"Name": "Block", "Pos": [0, 1e39]}}})",
         "Pos in object Archetype0 is not actually a glm::vec"},
        {"an archetype position that is text", Archetypes(),
         R"({"Archetypes": {"Archetype0": {"Name": "Block", "Pos": "here"}}})",
         "Pos in object Archetype0 is not actually a glm::vec"},
        {"a scene name that is a number", List(), R"({"SceneList": ["Logos_Scene", 1e39]})",
         "entry 1 of its \"SceneList\" is not a scene name"},
        {"a scene list without the first scene", List(), R"({"SceneList": ["Level"]})",
         "does not list the first scene \"Logos_Scene\""},
        {"an empty scene list", List(), R"({"SceneList": []})", "it lists no scene at all"},
        {"an alias file that is a number", Aliases(),
         R"({"TextureAliases": [{"key": "_Default", "value": 1e39}]})",
         "the \"value\" of the alias \"_Default\" (entry 0 of \"TextureAliases\") is not a file name"},
        {"an alias that is no object", Aliases(), R"({"TextureAliases": ["easy.png"]})",
         "entry 0 of \"TextureAliases\" is not an object"},
        {"aliases that are an object", Aliases(), R"({"TextureAliases": {"_Default": "easy.png"}})",
         "its \"TextureAliases\" is not a list of aliases"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteGoodTree();
        Write(c.file, c.text);
        bool loaded = false;
        const std::string said = RunAndListen(loaded);
        EXPECT_FALSE(loaded);
        EXPECT_NE(said.find(c.file.filename().string()), std::string::npos) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
}
