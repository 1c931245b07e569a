/*
 * Checks the alias table of TextureManager, which maps alias names to image file names, and how
 * SpriteSourceManager resolves names through it. The fixture starts the event system on top of
 * SheetTest and subscribes a recorder, so a test can compare both the table and the events it
 * caused. The tests go from editing the table through saving and loading it to lookups that must
 * fail or end in a placeholder texture. Table, name list and sprite sources are static state, so
 * tests clear or overwrite them where a leftover entry could hide a mistake.
 */
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/RapidJsonConfig.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "SheetTest.h"
#include "engine/EventSubscription.h"
#include "engine/Events.h"
#include "tests/support/ErrorOf.h"

using namespace VLMEngine;
using namespace VLMEngine::Testing;

namespace
{

// Records the payloads of the alias events: the alias text, or "(null)" for an empty slot.
struct Recorder
{
    std::vector<std::string> changed;
    std::vector<std::string> saved;

    static std::string Read(const EventData& data)
    {
        // The payload is itself a pointer, so Get returns a pointer to that pointer. A null outer
        // pointer means there is no payload of this type, while a null inner one is a payload that
        // names no alias.
        const std::string* const* slot = data.Get<const std::string*>();
        if (slot == nullptr)
            return "(no payload)";
        return *slot ? **slot : "(null)";
    }
    void OnChanged(const EventData& data) { changed.push_back(Read(data)); }
    void OnSaved(const EventData& data) { saved.push_back(Read(data)); }
};

class TextureAliasTest : public SheetTest
{
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        Events().Init();
        // The subscription takes the recorder's address, so the fixture keeps the handles and
        // unsubscribes in TearDown while the recorder still exists.
        handles.push_back(Events::Subscribe("TextureNames changed", &recorder, &Recorder::OnChanged));
        handles.push_back(Events::Subscribe("TextureNames saved", &recorder, &Recorder::OnSaved));
    }
    void TearDown() override
    {
        // Handles are given back while the event system is still up; the base fixture is torn down
        // last, mirroring SetUp.
        for (EventHandle handle : handles)
            Events::Unsubscribe(handle);
        Events().Shutdown();
        SheetTest::TearDown();
    }

    std::filesystem::path AliasFile() const { return DataFolder() / "SceneData" / "Textures.json"; }

    Recorder recorder;
    std::vector<EventHandle> handles;
};

TEST_F(TextureAliasTest, SetAliasKeepsTheNamesSortedAndAnnouncesTheAlias)
{
    TextureManager::SetAlias("rock", "rock-small.png");
    TextureManager::SetAlias("_Default", "easy.png");
    TextureManager::SetAlias("Zebra", "zebra.png");
    // The first bytes are R = 0x52, Z = 0x5A, _ = 0x5F and r = 0x72, so "Rock" goes in front
    // although it is added last.
    TextureManager::SetAlias("Rock", "rock.png");
    // Byte order: capitals, then '_', then small letters.
    EXPECT_EQ(TextureManager::aliasNames, (std::vector<std::string>{"Rock", "Zebra", "_Default", "rock"}));
    EXPECT_EQ(recorder.changed, (std::vector<std::string>{"rock", "_Default", "Zebra", "Rock"}));
    EXPECT_EQ(TextureManager::aliases.at("Rock"), "rock.png");

    // Setting a known alias again replaces its file and must not list the name twice, so the count
    // stays at four.
    TextureManager::SetAlias("Rock", "boulder.png");
    EXPECT_EQ(TextureManager::aliases.at("Rock"), "boulder.png");
    EXPECT_EQ(TextureManager::aliasNames.size(), 4u);
}

TEST_F(TextureAliasTest, SavedTableIsAnArrayOfKeyValuePairsThatReadsBackTheSame)
{
    const std::map<std::string, std::string> table = {
        {"_Default", "easy.png"}, {"Rock", "rock.png"}, {"Moon0", "moons/moon0.png"}, {"Ünïcode", "ü.png"}};
    for (const auto& [alias, file] : table)
        TextureManager::SetAlias(alias, file);
    ASSERT_TRUE(TextureManager::SaveAliases());
    // A save concerns the whole table, so its event carries a null alias, recorded as "(null)".
    EXPECT_EQ(recorder.saved, std::vector<std::string>{"(null)"});

    const std::string text = ReadText(AliasFile());
    rapidjson::Document document;
    document.Parse(text.c_str());
    ASSERT_FALSE(document.HasParseError()) << text;
    ASSERT_TRUE(document.IsObject());
    EXPECT_EQ(document.MemberCount(), 1u);
    ASSERT_TRUE(document.HasMember("TextureAliases") && document["TextureAliases"].IsArray()) << text;
    const auto& entries = document["TextureAliases"];
    ASSERT_EQ(entries.Size(), table.size());
    // std::map iterates in key order, so walking both together also checks the order in the file:
    // Moon0, Rock, _Default, Ünïcode.
    auto expected = table.begin();
    for (const auto& entry : entries.GetArray())
    {
        ASSERT_TRUE(entry.IsObject());
        EXPECT_EQ(entry.MemberCount(), 2u);
        EXPECT_EQ(std::string(entry["key"].GetString()), expected->first);
        EXPECT_EQ(std::string(entry["value"].GetString()), expected->second);
        ++expected;
    }

    // Only the map is cleared. The name list still holds four names, so a load that appended to it
    // would end with eight and fail the size check below.
    TextureManager::aliases.clear();
    recorder.changed.clear();
    TextureManager::LoadAliases();
    EXPECT_EQ(TextureManager::aliases, table);
    EXPECT_EQ(TextureManager::aliasNames.size(), table.size());
    EXPECT_EQ(recorder.changed, std::vector<std::string>{"(null)"});
}

TEST_F(TextureAliasTest, MissingFileGivesAnEmptyTable)
{
    TextureManager::SetAlias("Stale", "stale.png");
    recorder.changed.clear();
    TextureManager::LoadAliases();
    EXPECT_TRUE(TextureManager::aliases.empty());
    EXPECT_TRUE(TextureManager::aliasNames.empty());
    EXPECT_EQ(recorder.changed, std::vector<std::string>{"(null)"});
}

TEST_F(TextureAliasTest, FileThatIsNotAnAliasTableIsRefusedByName)
{
    // In order: text that does not parse, an object without the expected member, a member that is
    // not an array, and an entry whose key is not a string.
    for (const std::string text : {"not json at all", "{\"SomethingElse\": []}", "{\"TextureAliases\": 5}",
                                   "{\"TextureAliases\": [{\"key\": 1, \"value\": \"a.png\"}]}"})
    {
        SCOPED_TRACE(text);
        WriteText(AliasFile(), text);
        // Puts an entry back each round, so the empty table below shows that a refused load also
        // drops what was there.
        TextureManager::SetAlias("Stale", "stale.png");
        const std::string message = ErrorOf<std::runtime_error>([] { TextureManager::LoadAliases(); });
        EXPECT_NE(message.find(TextureManager::aliasFile), std::string::npos) << message;
        EXPECT_TRUE(TextureManager::aliases.empty());
        EXPECT_TRUE(TextureManager::aliasNames.empty());
    }
}

TEST_F(TextureAliasTest, FailedSaveIsReportedAndKeepsTheOldFile)
{
    // A folder where the file should be: the write cannot replace it.
    std::filesystem::create_directory(AliasFile());
    TextureManager::SetAlias("Rock", "rock.png");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(TextureManager::SaveAliases());
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("Textures.json"), std::string::npos) << message;
    // The saved event stands for a finished write, so a failed one must not send it.
    EXPECT_TRUE(recorder.saved.empty());
    EXPECT_TRUE(std::filesystem::is_directory(AliasFile()));
}

TEST_F(TextureAliasTest, AliasNotInTheTableIsOutOfRangeAndChangesNothing)
{
    TextureManager::SetAlias("_Default", "easy.png");
    const auto before = TextureManager::aliases;
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // two would have different types and the braced list could not be deduced.
    for (auto lookup :
         {+[] { SpriteSourceManager::Get("Nope"); }, +[] { SpriteSourceManager::GetOrCreate("Nope", 1, 1); }})
    {
        const std::string message = ErrorOf<std::out_of_range>(lookup);
        EXPECT_NE(message.find("\"Nope\""), std::string::npos) << message;
        EXPECT_NE(message.find(TextureManager::aliasFile), std::string::npos) << message;
    }
    // Comparing the whole table catches a lookup that inserts the missing key, as operator[] on a
    // map would.
    EXPECT_EQ(TextureManager::aliases, before);
    EXPECT_TRUE(SpriteSourceManager::sources.empty());
}

TEST_F(TextureAliasTest, FileNamesThatLeaveTheTexturesFolderAreNeverOpened)
{
    // A real image outside the textures folder, reachable through "..".
    const std::vector<Rgba> pixels(4, green);
    WritePng(Root() / "Resources" / "secret.png", 2, 2, pixels);
    const std::string outside = (Root() / "Resources" / "secret.png").string();

    // The first and third names lead to the same file, since "sub/.." cancels out and two steps up
    // remain. The absolute path needs no "..", and the empty name gives no file at all.
    for (const std::string& file :
         std::vector<std::string>{"../../secret.png", outside, "sub/../../../secret.png", ""})
    {
        SCOPED_TRACE(file);
        TextureManager::SetAlias("Escape", file);
        testing::internal::CaptureStderr();
        SpriteSource* sheet = SpriteSourceManager::GetOrCreate("Escape", 1, 1);
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find("\"Escape\""), std::string::npos) << message;
        EXPECT_NE(message.find("\"" + file + "\""), std::string::npos) << message;
        EXPECT_TRUE(TextureManager::textures.at(sheet->textureKey)->placeholder);
        // The entry stays in the table, so saving the table loses nothing.
        EXPECT_EQ(TextureManager::aliases.at("Escape"), file);
        // Every round reuses the alias "Escape", so the source made for this file name has to go
        // before the next one is tried.
        SpriteSourceManager().Shutdown();
    }

    // Subfolders inside the textures folder are fine.
    std::filesystem::create_directory(TexturesFolder() / "sheets");
    WritePng(TexturesFolder() / "sheets" / "ok.png", 2, 2, pixels);
    TextureManager::SetAlias("Inside", "sheets/ok.png");
    SpriteSource* inside = SpriteSourceManager::GetOrCreate("Inside", 1, 1);
    // The counterpart to the loop: a name with a folder in it must load the real image, so
    // refusing every name with a slash would fail here.
    EXPECT_FALSE(TextureManager::textures.at(inside->textureKey)->placeholder);
}

} // namespace
