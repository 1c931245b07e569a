/*
 * Checks the cache of JSON documents, the queued and direct saves, the creation of empty files and
 * the cereal saves against real files in a temporary folder. A document is named by a path text
 * and a folder number: 0 goes with full paths, 1 with names inside the per-user folder. JsonObject
 * works on the cached document, so a test typically changes it in memory, saves, and then compares
 * the bytes on disk. The cache and the save queue belong to no single Serialization object, which
 * is why the fixture has to reset them around each test.
 */
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/JsonObject.h"
#include "data/SaveJsonFile.h"
#include "data/Serialization.h"
#include "data/UserFolder.h"

using namespace VLMEngine;
using DataTest::ReadFile;
using DataTest::WriteFile;
namespace fs = std::filesystem;

namespace
{

// A data folder of its own for each test; the cache starts empty and is emptied again at the end.
class SerializationTest : public testing::Test
{
protected:
    void SetUp() override { DataTest::ResetSerialization(); }
    void TearDown() override { DataTest::ResetSerialization(); }

    // The path text of a data file as the game writes it, with Windows separators after the folder.
    std::string DataPath(const std::string& name) const { return folder.path.string() + "\\Data\\" + name; }
    // Names the same file as DataPath, but with the separators of the platform, so a test can
    // reach the disk without going through the path handling under test.
    fs::path DataFile(const std::string& name) const { return folder.path / "Data" / name; }

    // Counts the direct entries of one folder, without descending. Tests use it to notice a
    // temporary file left behind by a save; the folder must exist, or the iterator throws.
    size_t FilesIn(const fs::path& where) const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(where), fs::directory_iterator{}));
    }

    // Built before SetUp and destroyed after TearDown, so the cache is emptied while the folder
    // still exists.
    DataTest::TempFolder folder;
};

} // namespace

TEST_F(SerializationTest, CommentsAreAcceptedAndBrokenFilesAreNeitherCachedNorForgotten)
{
    // Both comment styles appear, one before the root and one between members, since a reader
    // might accept only one of the places.
    WriteFile(DataFile("commented.json"), "// the first object\n{\"A\": 1, /* between */ \"B\": 2}");
    const JsonObject commented(DataPath("commented.json"), 0);
    ASSERT_NE(commented.value, nullptr);
    EXPECT_EQ(commented.Get<int>("A") + commented.Get<int>("B"), 3);

    // Each text fails in its own way: a trailing comma, an unclosed comment, a second root, a root
    // of the wrong kind, and no content. The error only has to contain the given words, because
    // the message also names the file.
    const struct
    {
        const char* text;
        const char* error; // what the message says; "" when only the root is wrong
    } broken[] = {
        {"{\"A\": 1,}", "Missing a name for object member."},
        {"{\"A\": 1 /* never closed", "Unspecific syntax error."},
        {"{\"A\": 1} {}", "The document root must not follow by other values."},
        {"[1, 2]", "does not hold a JSON object"},
        {"", "is empty"},
    };
    for (const auto& c : broken)
    {
        // The passes share one file name. If a failed read were remembered, the second pass would
        // get the first pass's error and fail.
        WriteFile(DataFile("broken.json"), c.text);
        std::string error;
        EXPECT_EQ(Serialization::FindDocument(DataPath("broken.json"), 0, &error), nullptr) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    }
    // Nothing was cached, so the mended file is read at the next request.
    WriteFile(DataFile("broken.json"), "{\"A\": 5}");
    EXPECT_EQ(JsonObject(DataPath("broken.json"), 0).Get<int>("A"), 5);

    std::string error;
    EXPECT_EQ(Serialization::FindDocument(DataPath("missing.json"), 0, &error), nullptr);
    EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
}

TEST_F(SerializationTest, DocumentsAreCachedByThePathTextAsGiven)
{
    WriteFile(DataFile("level.json"), "{\"A\": 1}");
    JsonObject first(DataPath("level.json"), 0);
    // Changes the cached document only; the file keeps 1 until something saves it.
    first.Set<int>("A", 2);
    WriteFile(DataFile("level.json"), "{\"A\": 3}"); // later changes on disk are not seen
    // The three values tell the sources apart: 1 is the first content of the file, 3 the later
    // one, and 2 exists only in the cache.
    EXPECT_EQ(JsonObject(DataPath("level.json"), 0).Get<int>("A"), 2);

    // The same file named with forward slashes is another document.
    const std::string forward = (folder.path / "Data/level.json").string();
    // The cache compares the text and not the file it leads to, so this spelling misses the entry
    // above and reads 3 from disk.
    EXPECT_EQ(JsonObject(forward, 0).Get<int>("A"), 3);
    EXPECT_NE(JsonObject(forward, 0).document, first.document);
}

TEST_F(SerializationTest, QueuedSavesWriteTheDocumentAsItIsAtTheUpdate)
{
    WriteFile(DataFile("scene.json"), "{\"Fullscreen\": false, \"Other\": [1, 2]}");
    JsonObject scene(DataPath("scene.json"), 0);
    scene.Set<bool>("Fullscreen", true);
    // The request takes no snapshot. Both the member added and the one removed after it show up in
    // the result, so the document must stay cached until Update.
    Serialization::QueueSave(DataPath("scene.json"), 0);
    scene.Add<float>("MasterVolume", 1.0f); // after the request, before the Update
    Serialization::QueueSave(DataPath("scene.json"), 0);
    scene.Remove("Other");
    // Two requests are waiting by now, and the file is still untouched.
    EXPECT_EQ(ReadFile(DataFile("scene.json")), "{\"Fullscreen\": false, \"Other\": [1, 2]}");

    // A new object carries out requests made through the static QueueSave, so the queue is shared
    // and not part of an instance.
    Serialization system;
    system.Update(0.0f);
    // Saves are indented by four spaces and end with a newline here. "Other" is gone although it
    // was there at both requests.
    EXPECT_EQ(ReadFile(DataFile("scene.json")),
              "{\n    \"Fullscreen\": true,\n    \"MasterVolume\": 1.0\n}\n");

    // The queue is empty now: a later change stays in the cache only.
    scene.Set<bool>("Fullscreen", false);
    system.Update(0.0f);
    // The file still says true from the first Update, while the cache says false.
    EXPECT_NE(ReadFile(DataFile("scene.json")).find("true"), std::string::npos);
}

TEST_F(SerializationTest, FailedWritesReportFailureAndLeaveTheOldFile)
{
    const std::string old = "{\"A\": 1}";
    WriteFile(DataFile("level.json"), old);
    JsonObject level(DataPath("level.json"), 0);
    // Makes cache and disk differ, so an unwanted write could not go unnoticed: the file would
    // hold 2 instead of 1.
    level.Set<int>("A", 2);

    // Nothing cached under the name: nothing is written, not even an empty file.
    EXPECT_FALSE(Serialization::WriteDocument(DataPath("other.json"), DataPath("other.json"), 0));
    EXPECT_FALSE(fs::exists(DataFile("other.json")));

    // A number JSON cannot hold fails the save.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        // The cached document takes the number without complaint; it is the save that refuses it.
        // Remove below clears it again, so that the next pass and the later saves start from a
        // valid document.
        level.Add<float>("Bad", bad);
        EXPECT_FALSE(Serialization::WriteDocument(DataPath("level.json"), DataPath("level.json"), 0));
        // The old text survives whole, so the target must not be opened for truncation before the
        // new text is known to be complete.
        EXPECT_EQ(ReadFile(DataFile("level.json")), old);
        level.Remove("Bad");
    }

    // A folder nobody may write into: the write fails and the old file stays, with no temporary file.
    fs::permissions(DataFile("level.json").parent_path(), fs::perms::owner_read | fs::perms::owner_exec |
                                                              fs::perms::others_read |
                                                              fs::perms::others_exec);
    // Root ignores permission bits, so the write would succeed when the tests run as root. The
    // lambda therefore runs without privileges and reports its findings as one number.
    const int code = DataTest::RunUnprivileged(
        [&]
        {
            testing::internal::CaptureStderr();
            const bool written =
                Serialization::WriteDocument(DataPath("level.json"), DataPath("level.json"), 0);
            const std::string said = testing::internal::GetCapturedStderr();
            return written ? 1 : said.find("level.json") == std::string::npos ? 2 : 0;
        });
    EXPECT_EQ(code, 0) << "1: reported success, 2: no message naming the file";
    EXPECT_EQ(ReadFile(DataFile("level.json")), old);
    // Only level.json is left: the refused save of other.json created nothing, and no failed write
    // left a temporary file.
    EXPECT_EQ(FilesIn(DataFile("level.json").parent_path()), 1u);

    // With the folder writable again the same document is saved.
    fs::permissions(DataFile("level.json").parent_path(), fs::perms::owner_all, fs::perm_options::add);
    // The failures did not harm the cached document: A is still 2, and "Bad" was removed after
    // each attempt.
    EXPECT_TRUE(Serialization::WriteDocument(DataPath("level.json"), DataPath("level.json"), 0));
    EXPECT_EQ(ReadFile(DataFile("level.json")), "{\n    \"A\": 2\n}\n");
}

TEST_F(SerializationTest, CreateJsonFileWritesAnEmptyObjectAndKeepsACachedDocument)
{
    // The folder has to be there first, since CreateJsonFile makes none itself, as the last part
    // of this test shows.
    fs::create_directories(DataFile(""));
    Serialization::CreateJsonFile(DataPath("NewScene.json"));
    EXPECT_EQ(ReadFile(DataFile("NewScene.json")), "{\n}");
    JsonObject created(DataPath("NewScene.json"), 0);
    ASSERT_NE(created.value, nullptr);
    EXPECT_EQ(created.value->MemberCount(), 0u);

    // Lives in the cache only. The second CreateJsonFile call must not replace the cached document
    // with an empty one, or "Kept" would be lost.
    created.Add<int>("Kept", 1);
    Serialization::CreateJsonFile(DataPath("NewScene.json"));
    EXPECT_EQ(JsonObject(DataPath("NewScene.json"), 0).Get<int>("Kept"), 1);

    const std::string nowhere = folder.path.string() + "\\NoSuchFolder\\Scene.json";
    try
    {
        Serialization::CreateJsonFile(nowhere);
        // Reached only when nothing was thrown; without it a silent failure would pass the test.
        ADD_FAILURE() << "no error";
    }
    catch (const std::runtime_error& error)
    {
        // The message repeats the path exactly as it was given, backslashes included.
        EXPECT_EQ(std::string(error.what()), "Could not create file " + nowhere);
    }
}

TEST_F(SerializationTest, CerealSavesWriteOneNamedValueWholeOrNotAtAll)
{
    fs::create_directories(DataFile("SceneData"));
    // The joined text has two separators in a row after "Data". It must still lead to
    // Data/SceneData/SceneList.json.
    const std::string list = folder.path.string() + "\\Data\\" + "\\SceneData\\SceneList.json";
    EXPECT_TRUE(
        SaveJsonFile(FileLocation{list, 0}, "SceneList", std::vector<std::string>{"Logos_Scene", "Level1"}));
    // The value is wrapped in an object under the given name. Unlike the queued save of a scene,
    // this output has no newline at the end.
    EXPECT_EQ(ReadFile(DataFile("SceneData/SceneList.json")),
              "{\n    \"SceneList\": [\n        \"Logos_Scene\",\n        \"Level1\"\n    ]\n}");

    const std::string aliases = DataPath("SceneData\\Textures.json");
    EXPECT_TRUE(SaveJsonFile(FileLocation{aliases, 0}, "TextureAliases",
                             std::map<std::string, std::string>{{"_Default", "easy.png"}}));
    // Reads the cereal output back through the cache, which shows that the two ways of handling
    // files agree on the format.
    const JsonObject table(aliases, 0);
    ASSERT_NE(table.value, nullptr);
    const rapidjson::Value& entries = table.value->FindMember("TextureAliases")->value;
    // Cereal writes a map as an array of objects with "key" and "value", not as an object with one
    // member per key, so readers have to walk the entries.
    ASSERT_TRUE(entries.IsArray());
    EXPECT_STREQ(entries[0]["key"].GetString(), "_Default");
    EXPECT_STREQ(entries[0]["value"].GetString(), "easy.png");

    // Neither a value JSON cannot hold nor a folder that does not exist writes anything.
    const std::string before = ReadFile(DataFile("SceneData/SceneList.json"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveJsonFile(FileLocation{list, 0}, "SceneList", std::vector<float>{std::nanf("")}));
    // The infinity stands between two valid numbers, so the failure comes when part of the list
    // has already been handled. The file must not end up with that part.
    EXPECT_FALSE(SaveJsonFile(FileLocation{list, 0}, "SceneList", std::vector<double>{1.0, HUGE_VAL, 2.0}));
    EXPECT_FALSE(SaveJsonFile(FileLocation{DataPath("Nowhere\\List.json"), 0}, "SceneList", 1));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile(DataFile("SceneData/SceneList.json")), before);
    EXPECT_NE(said.find("SceneList.json"), std::string::npos) << said;
    EXPECT_NE(said.find("List.json"), std::string::npos) << said;
    // SceneList.json and Textures.json; the three failed saves added no file.
    EXPECT_EQ(FilesIn(DataFile("SceneData")), 2u);
}

TEST_F(SerializationTest, PerUserFilesLiveInTheirOwnFolder)
{
    DataTest::TempFolder config;
    // Does not exist yet, so the first use of the per-user folder has to create it together with
    // its parent.
    const fs::path xdg = config.path / "fresh";
    const DataTest::ScopedEnv fresh("XDG_CONFIG_HOME", xdg.c_str());

    const JsonObject settings("Settings.json", 1); // a missing file is an empty object
    ASSERT_NE(settings.value, nullptr);
    EXPECT_EQ(settings.value->MemberCount(), 0u);
    // Asking for the settings makes the folder but not the file; that appears only with a save.
    EXPECT_TRUE(fs::is_directory(xdg / "Wendlow"));
    EXPECT_FALSE(fs::exists(xdg / "Wendlow/Settings.json"));

    EXPECT_TRUE(Serialization::WriteDocument("Settings.json", "Settings.json", 1));
    // An empty object is written on one line, in contrast to the "{\n}" that CreateJsonFile puts
    // into a new file.
    EXPECT_EQ(ReadFile(xdg / "Wendlow/Settings.json"), "{}");

    // XDG_CONFIG_HOME counts only when it is absolute; else the folder is HOME's ".config".
    const fs::path home = config.path / "home";
    // Unset, empty and relative values all fall back to HOME. The expected folders end with a
    // slash, and since the comparison is by text, the result has to end with one too.
    const struct
    {
        const char* xdg;
        fs::path folder;
    } cases[] = {{nullptr, home / ".config/Wendlow/"},
                 {"", home / ".config/Wendlow/"},
                 {"relative", home / ".config/Wendlow/"},
                 {xdg.c_str(), xdg / "Wendlow/"}};
    const DataTest::ScopedEnv homeVariable("HOME", home.c_str());
    for (const auto& c : cases)
    {
        // Set anew in each pass, on top of the value from the start of the test; a null pointer
        // stands for an unset variable.
        const DataTest::ScopedEnv variable("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(GetUserDataFolder(), c.folder.string()) << (c.xdg ? c.xdg : "(unset)");
    }
    EXPECT_TRUE(fs::is_directory(home / ".config")); // created, as the folder the game's own goes into
    // The relative value was not used as a folder below the working directory either.
    EXPECT_FALSE(fs::exists("relative"));
}
