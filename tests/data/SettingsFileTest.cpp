/*
 * Checks how the settings are read from and written to the per-user Settings.json, with a fake
 * window and fake sound buses in place of the real ones. ReadSettings takes the file through the
 * document cache to the setters of the target, which record each call; WriteSettings takes the
 * state of the getters back into the cached document, and an Update puts it on disk. The tests
 * compare the recorded calls, the messages on stderr and the exact text of the file. Target, cache
 * and fake state are shared by the process, so the fixture sets them up afresh and puts the old
 * target back.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include "data/Serialization.h"
#include "engine/Settings.h"

using namespace VLMEngine;
using DataTest::ReadFile;
using DataTest::WriteFile;
namespace fs = std::filesystem;

namespace
{

// Stands in for the window and the sound buses; records what the settings applied.
struct FakeTarget
{
    // The target is made of static functions, which have no object to keep state in, so the state
    // is static too and has to be reset in SetUp.
    static inline bool fullscreen = true;
    static inline std::map<std::string, float> buses;
    // Holds the calls in order; tests compare the whole list, so an extra, missing or reordered
    // call fails them.
    static inline std::vector<std::string> applied;

    static bool GetFullscreen() { return fullscreen; }
    static void SetFullscreen(bool on)
    {
        fullscreen = on;
        applied.push_back(on ? "Fullscreen on" : "Fullscreen off");
    }
    static float GetBusVolume(const std::string& bus)
    {
        const auto found = buses.find(bus);
        // Real volumes lie between 0 and 1, so -1 can mark a bus that does not exist. Writing the
        // settings leaves out the volume of such a bus.
        return found == buses.end() ? -1.0f : found->second;
    }
    static int SetBusVolume(const std::string& bus, float volume)
    {
        // Recorded before the lookup, so an attempt on a missing bus is visible as well.
        // std::to_string gives six decimals: 0.5 becomes "0.500000".
        applied.push_back("bus '" + bus + "' " + std::to_string(volume));
        // Uses find because the index operator would create the missing bus and hide the error.
        const auto found = buses.find(bus);
        if (found == buses.end())
            return 1;
        found->second = volume;
        return 0;
    }
};

// A per-user folder of its own ("<tmp>/config", not yet created) and the fake window and buses.
class SettingsFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        DataTest::ResetSerialization();
        // GetSettingsTarget gives access to the shared target itself. The old one must be kept
        // before the next statement overwrites it, so that TearDown can restore it for other
        // tests.
        saved = GetSettingsTarget();
        GetSettingsTarget() = SettingsTarget{&FakeTarget::GetFullscreen, &FakeTarget::SetFullscreen,
                                             &FakeTarget::GetBusVolume, &FakeTarget::SetBusVolume};
        FakeTarget::fullscreen = true;
        FakeTarget::buses = {{"", 1.0f}, {"SFX", 0.5f}, {"Music", 0.25f}};
        FakeTarget::applied.clear();
    }
    void TearDown() override
    {
        GetSettingsTarget() = saved;
        DataTest::ResetSerialization();
    }

    // A new run of the game: nothing cached, the settings read again.
    std::string Restart()
    {
        // Without this, ReadSettings would get the document cached by the previous run and never
        // see what the test wrote to disk. The fake window and buses keep their values; only the
        // record is cleared.
        DataTest::ResetSerialization();
        FakeTarget::applied.clear();
        testing::internal::CaptureStderr();
        ReadSettings();
        return testing::internal::GetCapturedStderr();
    }

    void WriteAndFlush()
    {
        WriteSettings();
        Serialization system;
        // Carries out the waiting saves at once, so the caller can read the file straight
        // afterwards.
        system.Update(0.0f);
    }

    // Each message ends with a newline, so the number of newlines is the number of messages.
    static size_t Lines(const std::string& text)
    {
        return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    }

    // The order of these members matters: each path is built from the one before, and the variable
    // needs the finished config path. Destruction runs backwards, so the variable goes before the
    // folder does.
    DataTest::TempFolder folder;
    const fs::path config = folder.path / "config";
    const fs::path file = config / "Wendlow" / "Settings.json";
    DataTest::ScopedEnv xdg{"XDG_CONFIG_HOME", config.c_str()};
    SettingsTarget saved{};
};

} // namespace

TEST_F(SettingsFileTest, AFreshFolderGetsTheFileAndTheNextRunAppliesIt)
{
    const std::string said = Restart();
    EXPECT_TRUE(FakeTarget::applied.empty());
    // A missing file is reported once, with its full path, and reading does not create it.
    EXPECT_EQ(Lines(said), 1u) << said;
    EXPECT_NE(said.find(file.string()), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(file));

    FakeTarget::fullscreen = false;
    WriteAndFlush();
    // A new file gets its keys in this fixed order.
    EXPECT_EQ(ReadFile(file),
              "{\n    \"Fullscreen\": false,\n    \"MasterVolume\": 1.0,\n    \"SFXVolume\": 0.5,\n"
              "    \"MusicVolume\": 0.25\n}");

    // Every value now differs from the saved one, so the calls recorded below can only come from
    // the file.
    FakeTarget::fullscreen = true;
    FakeTarget::buses = {{"", 0.0f}, {"SFX", 0.0f}, {"Music", 0.0f}};
    EXPECT_EQ(Restart(), "");
    EXPECT_EQ(FakeTarget::applied, (std::vector<std::string>{"Fullscreen off", "bus '' 1.000000",
                                                             "bus 'SFX' 0.500000", "bus 'Music' 0.250000"}));
}

TEST_F(SettingsFileTest, WritingKeepsOtherKeysAndSkipsBusesThatDoNotExist)
{
    WriteFile(file, "{\"Other\": {\"Keep\": [1, \"two\"]}, \"MusicVolume\": 0.75, \"Fullscreen\": false}");
    Restart();
    // Settings missing from the file cause no call. Fullscreen comes first although the file has
    // it last, so the order of the calls does not follow the file.
    EXPECT_EQ(FakeTarget::applied, (std::vector<std::string>{"Fullscreen off", "bus 'Music' 0.750000"}));

    // No "SFX" bus and no "Music" bus: neither volume is written, the stored one stays.
    FakeTarget::buses = {{"", 0.5f}};
    FakeTarget::fullscreen = true;
    WriteAndFlush();
    // Known keys are changed in place and "MasterVolume", which was missing, goes to the end.
    // "Other" passes through untouched except for its layout.
    EXPECT_EQ(ReadFile(file),
              "{\n    \"Other\": {\n        \"Keep\": [\n            1,\n            \"two\"\n"
              "        ]\n    },\n    \"MusicVolume\": 0.75,\n    \"Fullscreen\": true,\n"
              "    \"MasterVolume\": 0.5\n}");

    // Two changes in one frame: the file holds the later state.
    FakeTarget::fullscreen = false;
    // No Update follows, so this state is only waiting to be saved when the next one replaces it.
    WriteSettings();
    FakeTarget::fullscreen = true;
    WriteAndFlush();
    EXPECT_NE(ReadFile(file).find("\"Fullscreen\": true"), std::string::npos);
}

TEST_F(SettingsFileTest, ABrokenFileStartsWithDefaultsAndIsNotSavedOver)
{
    // Deep enough to exhaust the stack of a parser that recurses without a limit, so it has to be
    // refused early.
    const std::string deep(100000, '[');
    // Well-formed JSON, refused for its depth alone. "Fullscreen" comes after the deep part and
    // must not be applied either: a file is taken whole or not at all.
    const std::string deepMember =
        "{\"Other\": " + std::string(300, '[') + std::string(300, ']') + ", \"Fullscreen\": false}";
    const std::string broken[] = {
        "{\"Fullscreen\": false,", "[false]", "Fullscreen = false", "\"text\"", deep, deepMember};
    for (const std::string& text : broken)
    {
        WriteFile(file, text);
        const std::string said = Restart();
        EXPECT_TRUE(FakeTarget::applied.empty()) << text;
        EXPECT_EQ(Lines(said), 1u) << said;
        EXPECT_NE(said.find(file.string()), std::string::npos) << said;

        // The state differs from the false that some of the texts hold. The save must still leave
        // each text byte for byte, so that the user can repair the file.
        FakeTarget::fullscreen = true;
        WriteAndFlush();
        EXPECT_EQ(ReadFile(file), text);
    }
    // Mended during the run, the file takes the next change.
    WriteFile(file, "{\"Fullscreen\": false}");
    // The window is still fullscreen from the loop while the file says false, so finding true
    // proves that this save went through. An earlier refusal does not last for the whole run.
    WriteAndFlush();
    EXPECT_NE(ReadFile(file).find("\"Fullscreen\": true"), std::string::npos);
}

TEST_F(SettingsFileTest, NestingBeyondTheLimitIsRefusedOnReadingAndOnWriting)
{
    // Nested as deep as any reader takes: read, kept and written back.
    const std::string allowed = std::string(255, '[') + std::string(255, ']');
    WriteFile(file, "{\"Other\": " + allowed + ", \"Fullscreen\": false}");
    EXPECT_EQ(Restart(), "");
    EXPECT_EQ(FakeTarget::applied, (std::vector<std::string>{"Fullscreen off"}));
    FakeTarget::fullscreen = true;
    WriteAndFlush();
    const std::string written = ReadFile(file);
    EXPECT_NE(written.find("\"Fullscreen\": true"), std::string::npos);

    // One level more, put there during the run: the save is refused and the file stays as it was.
    rapidjson::Document* document = Serialization::FindDocument("Settings.json", 1);
    ASSERT_NE(document, nullptr);
    rapidjson::Value* innermost = &document->FindMember("Other")->value;
    // Starts at the first array and goes down 254 times, which ends at array 255. The empty array
    // added there is number 256, and with the root the document is 257 levels deep.
    for (int level = 1; level < 255; ++level)
        innermost = &(*innermost)[0];
    // The new element has to use the allocator of its own document, which owns the memory of the
    // whole tree.
    innermost->PushBack(rapidjson::Value(rapidjson::kArrayType), document->GetAllocator());
    testing::internal::CaptureStderr();
    // Differs from the true in the file, so a save that went through would change the text.
    FakeTarget::fullscreen = false;
    WriteAndFlush();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("deeper than 256 levels"), std::string::npos) << said;
    EXPECT_NE(said.find("Settings.json"), std::string::npos) << said;
    EXPECT_EQ(ReadFile(file), written);
}

TEST_F(SettingsFileTest, AFolderInPlaceOfTheFileStartsWithDefaults)
{
    // Makes a folder with the name of the settings file.
    fs::create_directories(file);
    const std::string said = Restart();
    EXPECT_TRUE(FakeTarget::applied.empty());
    EXPECT_EQ(Lines(said), 1u) << said;
    EXPECT_NE(said.find(file.string()), std::string::npos) << said;
    EXPECT_NE(said.find("folder"), std::string::npos) << said;
    WriteAndFlush();
    // The save must not replace the folder with a file.
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(SettingsFileTest, VolumesBeyondTheFloatRangeAreOfTheWrongType)
{
    // Both numbers fit a double, which reaches about 1.8e308, but not a float, which ends near
    // 3.4e38. The file therefore parses, and the values fail only when they are taken as volumes.
    WriteFile(file, "{\"MasterVolume\": 1e39, \"SFXVolume\": -1.5e308, \"MusicVolume\": 0.5}");
    const std::string said = Restart();
    // Such values are dropped and not clamped to 1 or 0, unlike those that are merely outside the
    // range of the slider.
    EXPECT_EQ(FakeTarget::applied, (std::vector<std::string>{"bus 'Music' 0.500000"}));
    EXPECT_EQ(Lines(said), 2u) << said;
    EXPECT_NE(said.find("MasterVolume in object Settings.json is not actually a double"), std::string::npos)
        << said;
    EXPECT_NE(said.find("SFXVolume"), std::string::npos) << said;
    EXPECT_NE(said.find(file.string()), std::string::npos) << said;
}

TEST_F(SettingsFileTest, VolumesOutsideTheSlidersRangeAreClampedSaidAndSavedClamped)
{
    struct Case
    {
        const char* stored;
        const char* applied; // to the "SFX" bus
        const char* saved;   // back to the file by the next write
        bool said;
    };
    // The limits 0 and 1 belong to the range and cause no message. 1.0000001 is still above 1 as a
    // float, so it is reported although the applied value prints the same as for 1.
    const Case cases[] = {
        {"5", "1.000000", "1.0", true},      {"1.0000001", "1.000000", "1.0", true},
        {"-0.5", "0.000000", "0.0", true},   {"-1.0", "0.000000", "0.0", true},
        {"1", "1.000000", "1.0", false},     {"0", "0.000000", "0.0", false},
        {"0.75", "0.750000", "0.75", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        WriteFile(file, std::string("{\"SFXVolume\": ") + c.stored + "}");
        const std::string said = Restart();
        EXPECT_EQ(FakeTarget::applied, (std::vector<std::string>{std::string("bus 'SFX' ") + c.applied}));
        EXPECT_EQ(Lines(said), c.said ? 1u : 0u) << said;
        if (c.said)
        {
            EXPECT_NE(said.find(file.string()), std::string::npos) << said;
            EXPECT_NE(said.find("SFXVolume"), std::string::npos) << said;
        }
        // The clamped volume went to the fake bus, and the save reads it back from there, so the
        // file is corrected by the next write.
        WriteAndFlush();
        // The comma is part of the search so that "1.0" cannot match the beginning of "1.0000001".
        // There always is one, because the missing keys are added behind "SFXVolume".
        EXPECT_NE(ReadFile(file).find(std::string("\"SFXVolume\": ") + c.saved + ","), std::string::npos)
            << ReadFile(file);
    }
}

TEST_F(SettingsFileTest, SettingsOfTheWrongTypeAreIgnoredAndTheOthersApplied)
{
    // A string and an array stand where a bool and a number belong. The whole number 1 is accepted
    // as a volume.
    WriteFile(file,
              "{\"Fullscreen\": \"no\", \"SFXVolume\": [1], \"MasterVolume\": 0.25, \"MusicVolume\": 1}");
    const std::string said = Restart();
    EXPECT_EQ(FakeTarget::applied, (std::vector<std::string>{"bus '' 0.250000", "bus 'Music' 1.000000"}));
    EXPECT_EQ(Lines(said), 2u) << said;
    EXPECT_NE(said.find("Fullscreen"), std::string::npos) << said;
    EXPECT_NE(said.find("SFXVolume"), std::string::npos) << said;

    // The next save puts values of the right type where the wrong ones stood.
    FakeTarget::fullscreen = false;
    FakeTarget::buses = {{"", 0.5f}, {"SFX", 0.5f}, {"Music", 0.5f}};
    WriteAndFlush();
    // The corrected values stay where the wrong ones stood, so the file keeps its own order of
    // keys.
    EXPECT_EQ(ReadFile(file),
              "{\n    \"Fullscreen\": false,\n    \"SFXVolume\": 0.5,\n    \"MasterVolume\": 0.5,\n"
              "    \"MusicVolume\": 0.5\n}");

    WriteFile(file, "");
    EXPECT_EQ(Lines(Restart()), 1u); // empty: defaults, said once
    EXPECT_TRUE(FakeTarget::applied.empty());
    // In contrast to the malformed files of the earlier test, this one is filled by the next save.
    WriteAndFlush();
    EXPECT_NE(ReadFile(file).find("\"MusicVolume\": 0.5"), std::string::npos);
}

TEST_F(SettingsFileTest, WithoutAPerUserFolderTheGameRunsOnAndWritesNothing)
{
    // Takes the place of the fixture's value. A relative path does not count, and with HOME unset
    // as well there is no folder left to use.
    DataTest::ScopedEnv relative("XDG_CONFIG_HOME", "relative-config");
    DataTest::ScopedEnv noHome("HOME", nullptr);
    testing::internal::CaptureStderr();
    // Three runs give one message in total, so the note that it has been said outlives the reset
    // of the cache.
    for (int run = 0; run < 3; ++run)
    {
        DataTest::ResetSerialization();
        ReadSettings();
        WriteAndFlush();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(said), 1u) << said;
    EXPECT_NE(said.find("default settings"), std::string::npos) << said;
    EXPECT_TRUE(FakeTarget::applied.empty());
    EXPECT_FALSE(fs::exists("relative-config"));
    // The folder named by the fixture's own variable was not touched either.
    EXPECT_FALSE(fs::exists(config));
}

TEST_F(SettingsFileTest, AnUnreadableFileIsLeftAsItIs)
{
    const std::string text = "{\"Fullscreen\": false}";
    WriteFile(file, text);
    fs::permissions(file, fs::perms::none);
    // Root could read the file in spite of its permissions, so this part runs without privileges.
    // The lambda needs no captures because the fake state is static.
    const int code = DataTest::RunUnprivileged(
        []
        {
            testing::internal::CaptureStderr();
            ReadSettings();
            const std::string said = testing::internal::GetCapturedStderr();
            if (!FakeTarget::applied.empty())
                return 1;
            if (said.find("Settings.json") == std::string::npos)
                return 2;
            // The stored value is false, so a save that got through would change the text compared
            // at the end.
            FakeTarget::fullscreen = true;
            WriteSettings();
            Serialization system;
            system.Update(0.0f);
            return 0;
        });
    EXPECT_EQ(code, 0) << "1: settings applied, 2: no message naming the file";
    // The test itself must be able to read the file again before it can compare the content.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(file), text);
}
