// The Texture Maps tab: which dropped files an alias may be pointed at, a drop re-pointing the selected
// alias and retexturing its sheet (never the default one), new aliases, and saving the table only after a
// change.

#include <cfloat>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessImGui.h"
#include "TextureToolsFixture.h"
#include "editor/ETTextureMaps.h"
#include "engine/Events.h"

namespace EditorTest
{
namespace
{

using namespace VLMEngine;

// Drives the tab's logic against an alias table that starts with Rock and Strip. Drops arrive as
// engine events, so their effect depends on the state a test has set up first: an initialised tab,
// its open flag and its selected alias. The results are read back from the shared alias map, the
// sprite sheets and the written table. The alias map and the selected index are static, so they
// are not tied to one tab object. One test also draws the tab in a headless ImGui window and
// clicks an entry of its list.
class TextureMapsTest : public TextureToolsTest
{
protected:
    void Drop(const std::string& path)
    {
        const std::vector<std::string> paths{path};
        Events::TriggerEvent("Input File was given", paths);
    }
};

TEST_F(TextureMapsTest, OnlyImagesInsideTheTexturesFolderAreTaken)
{
    // An accepted path comes back relative to the textures folder, with backslashes and with ..
    // resolved, so Tiles/../rock.png gives rock.png.
    struct Case
    {
        const char* what;
        std::string path;
        const char* file; // empty: refused
    } cases[] = {
        {"an image of the folder", Dropped("Resources/Assets/Textures/rock.png"), "rock.png"},
        {"an image of a sub-folder", Dropped("Resources/Assets/Textures/Tiles/moss.png"), "Tiles\\moss.png"},
        {"a way round through ..", Dropped("Resources/Assets/Textures/Tiles/../rock.png"), "rock.png"},
        {"another folder named Textures", Dropped("elsewhere/Textures/stray.png"), ""},
        {"not an image", Dropped("Resources/Assets/Textures/notes.txt"), ""},
        {"a missing file", Dropped("Resources/Assets/Textures/gone.png"), ""},
        {"the folder itself", Dropped("Resources/Assets/Textures"), ""},
        {"an empty path", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_EQ(ETTextureMaps::TextureFileOf(c.path, &why), c.file);
        // A reason is given exactly when the file is refused: rock.png must leave it empty,
        // stray.png must fill it.
        EXPECT_EQ(why.empty(), c.file[0] != '\0') << why;
    }
}

TEST_F(TextureMapsTest, ADropRepointsTheSelectedAliasAndItsSheet)
{
    ETTextureMaps tab;
    tab.Init();
    // The pointer is kept across the drops because re-pointing changes this sheet in place; its 2
    // rows must survive the new image.
    SpriteSource* sheet = SpriteSourceManager::GetOrCreate("Rock", 4, 2);
    const std::string moss = Dropped("Resources/Assets/Textures/Tiles/moss.png");

    Drop(moss);
    EXPECT_EQ(TextureManager::aliases["Rock"], "rock.png") << "the tab is not shown";
    tab.open = true;
    Drop(moss);
    EXPECT_EQ(TextureManager::aliases["Rock"], "rock.png") << "no alias is selected";
    EXPECT_FALSE(tab.changed);

    tab.selectedAlias = "Rock";
    Drop(Dropped("elsewhere/Textures/stray.png"));
    EXPECT_EQ(TextureManager::aliases["Rock"], "rock.png") << "refused";
    EXPECT_TRUE(tab.changed) << "a drop onto the shown tab marks the table all the same";

    Drop(moss);
    EXPECT_EQ(TextureManager::aliases["Rock"], "Tiles\\moss.png");
    EXPECT_EQ(sheet->textureKey, TextureManager::texturesFolder + "Tiles\\moss.png");
    EXPECT_EQ(sheet->rows, 2u) << "the grid stays";
    EXPECT_EQ(tab.selectedAlias, "Rock");
    // Positions count from 1 in name order, so Rock comes before Strip at 1.
    EXPECT_EQ(ETTextureMaps::selectedIndex, 1);
}

TEST_F(TextureMapsTest, ANewAliasOnTheDefaultImageLeavesTheDefaultSheetAlone)
{
    ETTextureMaps tab;
    tab.Init();
    tab.open = true;
    SpriteSource* defaultSheet = SpriteSourceManager::FindByPath(TextureManager::texturesFolder + "easy.png");
    const std::string defaultKey = defaultSheet->textureKey;

    struct Case
    {
        const char* name;
        bool made;
    } cases[] = {{"", false}, {"Rock", false}, {"Fresh", true}, {"Fresh", false}};
    // The order of the cases matters: the first Fresh creates the alias that makes the second one
    // a duplicate. A success must also clear the problem text left by the refusal before it.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tab.CreateAlias(c.name), c.made);
        EXPECT_EQ(ETTextureMaps::createProblem.empty(), c.made);
    }
    TextureManager::aliases["Blank"] = "";
    EXPECT_TRUE(tab.CreateAlias("Blank")) << "an alias without a file counts as free";
    EXPECT_EQ(TextureManager::aliases["Blank"], "easy.png");

    ASSERT_TRUE(tab.CreateAlias("Fresh2"));
    EXPECT_EQ(tab.selectedAlias, "Fresh2");
    EXPECT_EQ(ETTextureMaps::selectedIndex, ETTextureMaps::PositionOf("Fresh2"));
    EXPECT_EQ(ETTextureMaps::selectedIndex, 3) << "Blank, Fresh, Fresh2, Rock, Strip";

    // Fresh and Fresh2 both start on easy.png, the default sheet's image. Re-pointing Fresh2 must
    // therefore change its own entry only, not the default sheet or Fresh.
    Drop(Dropped("Resources/Assets/Textures/rock.png"));
    EXPECT_EQ(TextureManager::aliases["Fresh2"], "rock.png");
    EXPECT_EQ(defaultSheet->textureKey, defaultKey) << "every sprite without a texture keeps its image";
    EXPECT_EQ(TextureManager::aliases["Fresh"], "easy.png");
}

TEST_F(TextureMapsTest, TheTableIsWrittenOnlyAfterAChange)
{
    ETTextureMaps tab;
    tab.Init();
    const std::string table = "Resources/Data/SceneData/Textures.json";

    tab.Save();
    EXPECT_FALSE(std::filesystem::exists(folder->File(table))) << "nothing changed";

    ASSERT_TRUE(tab.CreateAlias("Fresh"));
    tab.Save();
    ASSERT_TRUE(std::filesystem::exists(folder->File(table)));
    EXPECT_FALSE(tab.changed);

    // With the file removed, its existence after the next save tells whether that save wrote.
    std::filesystem::remove(folder->File(table));
    tab.Save();
    EXPECT_FALSE(std::filesystem::exists(folder->File(table)))
        << "a second save without changes writes nothing";

    // Any alias change marks the table, whoever makes it, and selects the alias.
    TextureManager::SetAlias("Strip", "rock.png");
    // Unlike a drop, this takes effect though the test never opens the tab.
    EXPECT_EQ(tab.selectedAlias, "Strip");
    tab.Save();
    // Emptied first, so the comparison sees what was loaded from the table and not entries still
    // in memory.
    TextureManager::aliases.clear();
    TextureManager::LoadAliases();
    EXPECT_EQ(TextureManager::aliases,
              (std::map<std::string, std::string>{
                  {"Fresh", "easy.png"}, {"Rock", "rock.png"}, {"Strip", "rock.png"}}));
}

} // namespace
} // namespace EditorTest

namespace EditorTest
{
namespace
{

// The alias table is read from a file: an alias with an empty name is still an entry of the list (the
// first, by name), and choosing it selects it.
TEST_F(TextureMapsTest, AnAliasWithAnEmptyNameIsAnEntryOfTheList)
{
    TextureManager::aliases[""] = "rock.png";
    HeadlessImGui imgui;
    ETTextureMaps tab;
    tab.Init();
    tab.selectedAlias = "Rock";
    // The empty name sorts first, which moves Rock from position 1 to 2.
    ETTextureMaps::selectedIndex = 2;
    const auto frame = [&](ImVec2 mouse, bool down)
    {
        imgui.IO().MousePos = mouse;
        imgui.IO().MouseDown[0] = down;
        imgui.FrameInWindow([&] { tab.Draw(); });
    };
    // A first frame with the mouse nowhere creates the windows, so the list can be found before
    // anything is clicked.
    frame(ImVec2(-FLT_MAX, -FLT_MAX), false);
    ImGuiWindow* list = nullptr;
    // ImGui names a child window after its parent, a slash and its own name, hence the search for
    // a part of the name.
    for (ImGuiWindow* window : GImGui->Windows)
        if (window->Active && std::string(window->Name).find("/Texture Maps") != std::string::npos)
            list = window;
    ASSERT_NE(list, nullptr);
    // ImGui hashes a label with its window's ID as the seed. The entry has no visible name, so ##1
    // is its whole label.
    ASSERT_TRUE(HeadlessImGui::ClickWidget(list, ImHashStr("##1", 0, list->ID), frame));
    EXPECT_EQ(tab.selectedAlias, "");
    EXPECT_EQ(ETTextureMaps::selectedIndex, 1);
    tab.Shutdown();
    // The index is static and outlives this tab, so it is put back even when an expectation above
    // failed.
    ETTextureMaps::selectedIndex = 1;
}

} // namespace
} // namespace EditorTest
