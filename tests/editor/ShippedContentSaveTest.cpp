// The editor's saves on the game's own content, in a copy of the run-time tree: saving with no edit leaves
// every data file byte for byte as it was, and saving one moved object changes that object's line only.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include "data/SaveJsonFile.h"
#include "data/Serialization.h"
#include "editor/AuthoredScene.h"
#include "editor/EWEditor.h"
#include "editor/EWMainMenuBar.h"
#include "editor/Editor.h"
#include "editor/EditorSaveReport.h"
#include "engine/EngineState.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "render/AnimationManager.h"
#include "render/CameraSystem.h"
#include "render/FontManager.h"
#include "render/RenderManager.h"
#include "render/TextureManager.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/ScratchGameTree.h"
#include "tests/support/SpriteResources.h"

using namespace VLMEngine;
namespace fs = std::filesystem;

namespace
{

std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t feed; (feed = text.find('\n', start)) != std::string::npos; start = feed + 1)
        lines.push_back(text.substr(start, feed - start));
    lines.push_back(text.substr(start));
    return lines;
}

// Where two texts part: the lines of each from the first that differs, a few of them.
std::string FirstDifference(const std::string& was, const std::string& now)
{
    const std::vector<std::string> a = Lines(was), b = Lines(now);
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    std::string shown = "line " + std::to_string(i + 1) + ":\n";
    for (size_t k = i; k < i + 3 && k < a.size(); ++k)
        shown += "- " + a[k] + "\n";
    for (size_t k = i; k < i + 3 && k < b.size(); ++k)
        shown += "+ " + b[k] + "\n";
    return shown;
}

// The game's scene, animation and archetype systems on the real window, in a copy of the run-time tree
// (the saves are written to disk), with the editor's windows that save.
class ShippedContentSaveTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const fs::path source = fs::current_path() / "..";
        tree = std::make_unique<Testing::ScratchGameTree>("shipped");
        fs::copy(source / "Resources", tree->root / "Resources", fs::copy_options::recursive);
        fs::copy(source / "lib", tree->root / "lib", fs::copy_options::recursive);
        for (const auto& entry : fs::recursive_directory_iterator(tree->root / "Resources" / "Data"))
            if (entry.is_regular_file())
                shipped[fs::relative(entry.path(), tree->root).string()] = Read(entry.path());

        harness = std::make_unique<Testing::EngineHarness>();
        harness->Add(std::make_unique<FontManager>());
        Testing::AddSpriteResources(*harness);
        harness->Add(std::make_unique<GameObjectManager>());
        harness->Add(std::make_unique<RenderManager>());
        harness->Add(std::make_unique<SceneManager>());
        harness->Add(std::make_unique<AnimationManager>());
        harness->Add(std::make_unique<CameraSystem>());
        bar = std::make_unique<EWMainMenuBar>();
        editor = std::make_unique<EWEditor>();
        editor->Init();
        Editor::windows = {bar.get(), editor.get()};
    }
    void TearDown() override
    {
        Editor::windows.clear();
        Editor::visible = false;
        editor->Shutdown();
        editor.reset();
        bar.reset();
        harness.reset();
        EngineState::editorUnsavedChanges = false;
        EditorSaveReport::windowOpen = EditorSaveReport::lastSaveFailed = false;
        EditorSaveReport::shown.clear();
        tree.reset();
    }

    void Open(const std::string& scene)
    {
        SceneManager::SetScene(scene);
        harness->StepFrame(0.0f);
        ASSERT_EQ(SceneManager::currentScene, scene);
    }

    // The data files that differ from the shipped ones, by their path in the tree.
    std::vector<std::string> Changed() const
    {
        std::vector<std::string> changed;
        std::map<std::string, std::string> now;
        for (const auto& entry : fs::recursive_directory_iterator(tree->root / "Resources" / "Data"))
            if (entry.is_regular_file())
                now[fs::relative(entry.path(), tree->root).string()] = Read(entry.path());
        for (const auto& [file, text] : now)
            if (shipped.count(file) == 0 || shipped.at(file) != text)
                changed.push_back(file);
        for (const auto& [file, text] : shipped)
            if (now.count(file) == 0)
                changed.push_back(file + " (gone)");
        return changed;
    }

    // Where each changed file first parts from the shipped one.
    std::string Differences() const
    {
        std::string shown;
        for (const std::string& file : Changed())
            if (shipped.count(file) != 0)
                shown += file + ", " + FirstDifference(shipped.at(file), Read(tree->root / file));
        return shown;
    }

    std::unique_ptr<Testing::ScratchGameTree> tree;
    std::map<std::string, std::string> shipped;
    std::unique_ptr<Testing::EngineHarness> harness;
    std::unique_ptr<EWMainMenuBar> bar;
    std::unique_ptr<EWEditor> editor;
};

} // namespace

TEST_F(ShippedContentSaveTest, SavingWithoutAnEditLeavesEveryFileAsItWas)
{
    const std::vector<std::string> scenes = SceneManager::sceneList;
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes)
    {
        SCOPED_TRACE(scene);
        Open(scene);
        ASSERT_TRUE(EWMainMenuBar::SaveAll())
            << (EditorSaveReport::shown.empty() ? "" : EditorSaveReport::shown[0]);
        EXPECT_EQ(Changed(), std::vector<std::string>{}) << Differences();
    }
    // The two tables written through cereal: the texture aliases (saved by the editor when one changed)
    // and the scene list (saved when a scene is added).
    ASSERT_TRUE(TextureManager::SaveAliases());
    ASSERT_TRUE(SaveJsonFile(FileLocation{SceneManager::sceneListPath, 0}, "SceneList", SceneManager::sceneList));
    EXPECT_EQ(Changed(), std::vector<std::string>{}) << Differences();
}

TEST_F(ShippedContentSaveTest, SavingAMovedObjectChangesItsLineOnly)
{
    Open("Section1_Test");
    GameObject* ground = GameObjectManager::FindObject("Ground1");
    ASSERT_NE(ground, nullptr);
    ground->SetPosition(glm::vec2(ground->position.x + 0.1f, ground->position.y));
    AuthoredScene::NoteEdit(ground, AuthoredScene::Part::Position);
    ASSERT_TRUE(EWMainMenuBar::SaveAll());

    const std::string file = "Resources/Data/SceneData/Section1_Test.json";
    EXPECT_EQ(Changed(), std::vector<std::string>{file});
    const std::vector<std::string> before = Lines(shipped.at(file)), after = Lines(Read(tree->root / file));
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::string> changed;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            changed.push_back(after[i]);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_NE(changed[0].find("\"Ground1\""), std::string::npos) << changed[0];
    // The shortest text of the moved float, the untouched coordinate as it was.
    EXPECT_NE(changed[0].find("\"Pos\": [-767.9, -412]"), std::string::npos) << changed[0];
}

TEST(ShippedContentForm, EveryDataFileTheEditorSavesIsInTheSavedForm)
{
    // Cereal writes the scene list and the texture aliases in its own form; the editor's writers the rest.
    const fs::path data = fs::current_path() / ".." / "Resources" / "Data";
    std::vector<fs::path> files = {data / "Archetypes.json", data / "Animations.json"};
    for (const auto& entry : fs::directory_iterator(data / "SceneData"))
        if (entry.path().extension() == ".json" && entry.path().filename() != "SceneList.json" &&
            entry.path().filename() != "Textures.json")
            files.push_back(entry.path());
    for (const fs::path& file : files)
    {
        SCOPED_TRACE(file.string());
        const std::string text = Read(file);
        std::string why;
        const rapidjson::Document* document =
            Serialization::ParseDocument("form " + file.string(), text, &why);
        ASSERT_NE(document, nullptr) << why;
        std::string saved;
        ASSERT_TRUE(Serialization::PrintDocument(*document, saved));
        EXPECT_TRUE(saved == text) << "not in the saved form; build/ossivane_format_data " << file.string()
                                   << " rewrites it\n"
                                   << FirstDifference(text, saved);
    }
}
