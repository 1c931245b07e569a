// The game's own scenes, read from the run-time tree as the game reads them: every scene of the list
// loads, and the names the code looks up are there.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include "data/Serialization.h"
#include "engine/Graphics.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "objects/Transform.h"
#include "platform/FilePath.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/FontManager.h"
#include "render/MeshManager.h"
#include "render/RenderManager.h"
#include "render/ShaderManager.h"
#include "render/SpriteSourceManager.h"
#include "render/Text.h"
#include "render/TextureManager.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SpriteResources.h"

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

// `object` and its children, at any depth.
void CollectTree(GameObject* object, std::vector<GameObject*>& found)
{
    found.push_back(object);
    if (const Transform* transform = object->GetComponent<Transform>())
        for (GameObject* child : transform->children)
            CollectTree(child, found);
}

// The top-level object above `object` (itself for a root).
GameObject* RootOf(GameObject* object)
{
    for (;;)
    {
        const Transform* transform = object->GetComponent<Transform>();
        if (transform == nullptr || transform->parent == nullptr)
            return object;
        object = transform->parent;
    }
}

// The names of the scene's top-level objects that slide in and out on an event (their file gives
// them a TriggerMovement), whatever the registry holds.
std::set<std::string> SlidingObjects(const std::string& scene)
{
    std::set<std::string> names;
    const rapidjson::Document file = Parse(SceneManager::ScenePath(scene));
    for (const auto& entry : file[scene.c_str()]["GameObjects"].GetObject())
    {
        const auto components = entry.value.FindMember("Components");
        if (components != entry.value.MemberEnd() && components->value.HasMember("TriggerMovement") &&
            entry.value.HasMember("Name"))
            names.insert(entry.value["Name"].GetString());
    }
    return names;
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
        VLMEngine::Testing::AddSpriteResources(*harness);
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

// The names repeated among the members of every object below `value`, each with where it is.
void CollectRepeatedKeys(const rapidjson::Value& value, const std::string& where,
                         std::vector<std::string>& found)
{
    if (value.IsObject())
    {
        std::set<std::string> seen;
        for (const auto& member : value.GetObject())
        {
            const std::string name = member.name.GetString();
            if (!seen.insert(name).second)
                found.push_back(where + "/" + name);
            CollectRepeatedKeys(member.value, where + "/" + name, found);
        }
    }
    else if (value.IsArray())
        for (const auto& element : value.GetArray())
            CollectRepeatedKeys(element, where, found);
}

TEST_F(SceneContentTest, NoEntryNameIsRepeated)
{
    // The readers find an entry by its key, so a second "Object12" (as merged files can end up with)
    // would never be read.
    std::vector<std::string> repeated;
    CollectRepeatedKeys(Parse("..\\Resources\\Data\\Archetypes.json"), "Archetypes.json", repeated);
    for (const std::string& scene : kScenes)
        CollectRepeatedKeys(Parse(SceneManager::ScenePath(scene)), scene, repeated);
    EXPECT_TRUE(repeated.empty()) << ::testing::PrintToString(repeated);
}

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

TEST_F(SceneContentTest, EveryTextIsDrawnAndGuiTextStaysInsideANarrowWindow)
{
    // Texts drawn in GUI space follow the window's height, so they are widest, as a part of the
    // window, on the narrowest screen the game is played on (1280 x 1024).
    const float narrowAspect = 1280.0f / 1024.0f;
    const Font& font = FontManager::fonts.at("Velmora");
    int texts = 0;
    for (const std::string& name : kScenes)
    {
        SceneManager::SetScene(name);
        Frame();
        const std::set<std::string> sliding = SlidingObjects(name);
        std::vector<GameObject*> objects;
        for (const auto& [layer, object] : GameObjectManager::sceneObjects)
            CollectTree(object, objects);
        for (GameObject* object : objects)
        {
            Text* text = object->GetComponent<Text>();
            if (text == nullptr)
                continue;
            ++texts;
            SCOPED_TRACE(name + ": " + object->name + " \"" + text->content + "\"");
            // Only objects with a Sprite are drawn, and their texts with them.
            EXPECT_TRUE(std::any_of(RenderManager::drawList.begin(), RenderManager::drawList.end(),
                                    [&](const auto& entry) { return entry.second == object; }));
            Transform* transform = object->GetComponent<Transform>();
            ASSERT_NE(transform, nullptr);
            if (!transform->IsGuiObject())
                continue;
            // The shadow of GUI text lies a whole window away: it would only cost a draw.
            EXPECT_FALSE(text->shadow);
            // Rising credits start below the window on purpose, and so do panels that slide in.
            if (object->GetComponentByName("CreditsTextMovement") != nullptr)
                continue;
            if (sliding.count(RootOf(object)->name) != 0)
                continue;

            if (transform->dirty)
                transform->RecalculateMatrix();
            const glm::vec2 anchor = glm::vec2(transform->matrix[3]) + text->offset;
            const float aspect = Graphics::aspect;
            Graphics::aspect = narrowAspect;
            const auto lines = font.LayOut(text->scale, text->content, anchor, text->horizontalDrawPosition,
                                           text->verticalDrawPosition, text->maximumLineLength, true);
            const glm::vec2 pixel = Font::PixelScale(text->scale);
            Graphics::aspect = aspect;
            const float capTop = static_cast<float>(font.glyphs['H'].top) * pixel.y;
            const float descent = static_cast<float>(font.glyphs['g'].rows - font.glyphs['g'].top) * pixel.y;
            for (const Font::PlacedLine& line : lines)
            {
                SCOPED_TRACE(line.text);
                EXPECT_GE(line.position.x, -0.5f);
                EXPECT_LE(line.position.x + line.width, 0.5f);
                EXPECT_GE(line.position.y - descent, -0.5f);
                EXPECT_LE(line.position.y + capTop, 0.5f);
            }
        }
    }
    EXPECT_GT(texts, 0);
}

// The logo scene runs for seventeen seconds, most of them dark: a quiet line names the keys that skip
// it, light enough to read on the window's colour and dimmer than the studio's own line.
TEST_F(SceneContentTest, TheLogoSceneSaysHowToSkipIt)
{
    const rapidjson::Document file = Parse(SceneManager::ScenePath("Logos_Scene"));
    const rapidjson::Value& window = file["Logos_Scene"]["WindowColor"];
    const auto brightness = [](float r, float g, float b) { return 0.2126f * r + 0.7152f * g + 0.0722f * b; };
    const float dark = brightness(window[0].GetFloat(), window[1].GetFloat(), window[2].GetFloat());

    SceneManager::SetScene("Logos_Scene");
    Frame();
    const Text* hint = nullptr;
    const Text* studio = nullptr;
    for (const auto& [layer, object] : GameObjectManager::sceneObjects)
        if (const Text* text = object->GetComponent<Text>())
        {
            (text->content.find("skip") != std::string::npos ? hint : studio) = text;
            if (text == hint)
            {
                EXPECT_TRUE(object->GetComponent<Transform>()->IsGuiObject());
                EXPECT_EQ(object->GetComponentByName("LogoFadeBehavior"), nullptr) << "shown the whole time";
                EXPECT_TRUE(std::any_of(RenderManager::drawList.begin(), RenderManager::drawList.end(),
                                        [&](const auto& entry) { return entry.second == object; }));
            }
        }
    ASSERT_NE(hint, nullptr) << "no text in the logo scene says how to skip it";
    ASSERT_NE(studio, nullptr);
    for (const char* key : {"Space", "Enter", "click"})
        EXPECT_NE(hint->content.find(key), std::string::npos) << key;
    const float light = brightness(hint->color.r, hint->color.g, hint->color.b);
    EXPECT_GT(light - dark, 0.35f) << "reads on the dark screen";
    EXPECT_LT(light, brightness(studio->color.r, studio->color.g, studio->color.b));
    EXPECT_LT(hint->scale, studio->scale);
    EXPECT_EQ(hint->color.a, 1.0f);
}

// The sky behind the main menu and the credits keeps its glinting stars to the sides: the middle
// band, where the menu's title and buttons and the rising credit lines stand, holds only the small
// dots, so no glint peeks out round a line of text or a button's edge. A glint's arm is a run of
// bright pixels longer than any dot is wide.
TEST_F(SceneContentTest, TheSkysGlintsKeepClearOfTheMiddleWhereTextAndButtonsStand)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    const std::string path = "../Resources/Assets/Textures/sky.png";
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << path;
    const auto bright = [&](int x, int y)
    {
        const unsigned char* p = pixels + (static_cast<size_t>(y) * width + x) * 4;
        return p[0] > 150 && p[1] > 150 && p[2] > 170;
    };
    // Whole rows first: the glints are there at all, or the check below proves nothing.
    const auto longestRun = [&](int from, int to)
    {
        int longest = 0;
        for (int y = 0; y < height; ++y)
            for (int x = from, run = 0; x < to; ++x)
            {
                run = bright(x, y) ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        return longest;
    };
    const int dotWidth = 5;
    EXPECT_GT(longestRun(0, width), dotWidth) << "no glint anywhere in the sky";
    EXPECT_LE(longestRun(width * 3 / 10, width * 7 / 10), dotWidth) << "a glint in the middle";
    stbi_image_free(pixels);
}
