/*
 * Checks how the GUID list is read, first one line at a time through SoundGuidList::Parse, then as
 * whole lists written to disk and loaded by Sound::Init. The whole-list tests share the fixture's
 * temporary folder and `sound` object, while the results land in static members of Sound. A test
 * that loads several lists therefore calls Shutdown after each one, before it writes the next.
 * Faults inside a list must raise a SoundError naming the line, whereas a list that is absent,
 * blank or a folder must leave the game running without sound.
 */
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "engine/SoundGuidList.h"
#include "tests/engine/SoundTestFixture.h"

using namespace VLMEngine;
using StudioTest::GuidLine;

// Parse has two outcomes here: Read fills in the line, Malformed fills in the problem text. Kind
// Other is still a successful read, so a caller has to look at the kind as well as the status.
TEST(SoundGuidListLine, ReadsTheKindAndNameFromTheirColumns)
{
    struct Case
    {
        std::string text;
        SoundGuidList::Status status;
        SoundGuidList::Kind kind;
        std::string name;
        // A part of the problem text that Malformed rows must contain. Read rows leave it empty
        // and it isn't checked for them.
        const char* says;
    };
    using S = SoundGuidList::Status;
    using K = SoundGuidList::Kind;
    // A braced GUID takes 38 characters and the space after it makes 39, so the kind starts at
    // index 39. Adding "b" gives 40 characters, which is still too short to hold a kind.
    const std::string guid = GuidLine("", 0).substr(0, 39); // "{...} "
    // An unfamiliar word isn't simply another kind: panorama:/x must fail with a bank line message
    // and Bus:/SFX with a bus one, while snapshot, vca and parameter read as Other. An empty name
    // is accepted for bus:/, which is the master bus, but not for bank:/ or event:/.
    const std::vector<Case> cases = {
        {guid + "bank:/Master", S::Read, K::Bank, "Master", ""},
        {guid + "bank:/Sub/Deep", S::Read, K::Bank, "Sub/Deep", ""},
        {guid + "bus:/", S::Read, K::Bus, "", ""},
        {guid + "bus:/SFX/Steps", S::Read, K::Bus, "SFX/Steps", ""},
        {guid + "event:/SFX/SFX_Collectible", S::Read, K::Event, "SFX/SFX_Collectible", ""},
        {guid + "snapshot:/Pause", S::Read, K::Other, "", ""},
        {guid + "vca:/Voices", S::Read, K::Other, "", ""},
        {guid + "parameter:/GameStatus", S::Read, K::Other, "", ""},
        // 40 characters or fewer reach no kind: such a line ends the reading, as another kind does.
        {"", S::Read, K::Other, "", ""},
        {guid + "b", S::Read, K::Other, "", ""},
        {"{1234} bank:/Master", S::Read, K::Other, "", ""},
        {"[" + guid.substr(1) + "bank:/Master", S::Malformed, K::Other, "", "GUID in braces"},
        {guid.substr(0, 38) + "-bank:/Master", S::Malformed, K::Other, "", "GUID in braces"},
        {guid + "bank:", S::Malformed, K::Other, "", "not bank:/ followed by a name"},
        {guid + "bank:/", S::Malformed, K::Other, "", "not bank:/ followed by a name"},
        {guid + "panorama:/x", S::Malformed, K::Other, "", "bank line"},
        {guid + "Bus:/SFX", S::Malformed, K::Other, "", "does not start with bus:/"},
        {guid + "event:/", S::Malformed, K::Other, "", "not event:/ followed by a name"},
        {guid + "event:", S::Malformed, K::Other, "", "not event:/"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        SoundGuidList::Line line;
        std::string problem;
        // The status is asserted rather than expected because the branches below depend on it.
        ASSERT_EQ(SoundGuidList::Parse(c.text, line, &problem), c.status) << problem;
        if (c.status == S::Read)
        {
            EXPECT_EQ(line.kind, c.kind);
            EXPECT_EQ(line.name, c.name);
            // The size test keeps substr from throwing on lines shorter than 39 characters. For
            // the GUID followed by "b" the path is "b", and for "{1234} bank:/Master", at 19
            // characters, it is empty.
            EXPECT_EQ(line.path, c.text.size() > 39 ? c.text.substr(39) : "");
        }
        else
            EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    }
}

// Sound::Init on a table of lists: which banks, buses and events it loads, or which error it raises.
class SoundGuidListTest : public SoundTestFixture
{
};

TEST_F(SoundGuidListTest, LoadsGoodListsAndNamesTheLineOfEveryFault)
{
    struct Expected
    {
        // Bank count first, then bus and event keys without their "bus:/" or "event:/" prefix. The
        // keys are compared as whole vectors, so they must be given in the order the maps are
        // walked, which is sorted.
        size_t banks;
        std::vector<std::string> buses;
        std::vector<std::string> events;
    };
    struct Failure
    {
        const char* format; // the start of the message
        int32_t result;
        const char* detail; // a part of the detail
    };
    struct Case
    {
        const char* name;
        std::string list;
        // Each row sets exactly one of these two. The loop reads `fails` without a check whenever
        // `loads` is empty, so a row with neither would break it.
        std::optional<Expected> loads;
        std::optional<Failure> fails;
    };
    const std::vector<std::string> good = GoodLines();
    const std::vector<std::string> allBuses = {"", "Music", "SFX"};
    const std::vector<std::string> allEvents = {"Music/Theme", "SFX/Hit", "SFX/Loop", "SFX/Menu"};
    auto lines = [&](std::initializer_list<int> picks)
    {
        std::vector<std::string> out;
        for (int i : picks)
            out.push_back(good[i]);
        return out;
    };
    std::vector<std::string> shortBank = good;
    shortBank[1] = GuidLine("", 2).substr(0, 39) + "bank:";
    std::vector<std::string> garbageEvent = good;
    garbageEvent[7] = "this line is long enough to have a kind but is no GUID line";
    // The event after the snapshot line is there to prove that reading stopped, since it would
    // otherwise be loaded. Stopping this way is no error, unlike a list that simply runs out after
    // its buses.
    std::vector<std::string> snapshotAfterBuses = lines({0, 1, 2, 3, 4});
    snapshotAfterBuses.push_back(GuidLine("snapshot:/Pause", 10));
    snapshotAfterBuses.push_back(good[6]);
    std::vector<std::string> shortAfterBuses = lines({0, 1, 2, 3, 4});
    shortAfterBuses.push_back("{1234} event:/SFX/Hit");
    shortAfterBuses.push_back(good[6]);
    // A bank line can't follow events, so reading ends there: bank Late isn't looked for, and only
    // the event before it, Music/Theme, is loaded.
    std::vector<std::string> bankAfterEvents = lines({0, 1, 2, 3, 4, 5});
    bankAfterEvents.push_back(GuidLine("bank:/Late", 11));
    bankAfterEvents.push_back(good[6]);
    std::vector<std::string> missingBank = good;
    missingBank.insert(missingBank.begin() + 2, GuidLine("bank:/Absent", 12));
    // The name climbs out of the bank folder and must be refused as an invalid path, not reported
    // as a missing file.
    std::vector<std::string> unsafeBank = good;
    unsafeBank[1] = GuidLine("bank:/../../SFX", 2);
    std::vector<std::string> unknownEvent = good;
    unknownEvent.push_back(GuidLine("event:/SFX/Unheard", 13));

    const std::vector<Case> cases = {
        {"LF", Join(good), Expected{2, allBuses, allEvents}, {}},
        {"CRLF", Join(good, "\r\n"), Expected{2, allBuses, allEvents}, {}},
        {"no line end at the end",
         Join(good).substr(0, Join(good).size() - 1),
         Expected{2, allBuses, allEvents},
         {}},
        {"blank lines", Join(good, "\n\n") + "   \r\n", Expected{2, allBuses, allEvents}, {}},
        {"empty", "", Expected{0, {}, {}}, {}},
        {"another kind ends the reading", Join(snapshotAfterBuses), Expected{2, allBuses, {}}, {}},
        {"a line too short for a kind ends it", Join(shortAfterBuses), Expected{2, allBuses, {}}, {}},
        {"an earlier group after a later one ends it",
         Join(bankAfterEvents),
         Expected{2, allBuses, {"Music/Theme"}},
         {}},
        {"only banks",
         Join(lines({0, 1})),
         {},
         Failure{"FMOD Bank Load error! (7)", Studio::ErrFileBad,
                 "line 2: the list ends after its bank lines"}},
        {"only banks and buses, CRLF",
         Join(lines({0, 1, 2, 3, 4}), "\r\n"),
         {},
         Failure{"FMOD Bus Load error! (7)", Studio::ErrFileBad,
                 "line 5: the list ends after its bus lines"}},
        {"short bank line",
         Join(shortBank),
         {},
         Failure{"FMOD Bank Load error! (7)", Studio::ErrFileBad, "line 2: the bank line \"bank:\""}},
        {"malformed event line",
         Join(garbageEvent),
         {},
         Failure{"FMOD Events Load error! (7)", Studio::ErrFileBad, "line 8: \"this line is long"}},
        {"a bus first: no banks, so no bus",
         Join(lines({2, 3, 4, 5})),
         {},
         Failure{"FMOD Bus Load error! (9)", Studio::ErrPathNotFound,
                 "line 1: no loaded bank defines the bus \"bus:/\""}},
        {"missing bank file",
         Join(missingBank),
         {},
         Failure{"FMOD Bank Load error! (6)", Studio::ErrFileNotFound, "line 3: '"}},
        {"bank name leaving its folder",
         Join(unsafeBank),
         {},
         Failure{"FMOD Bank Load error! (12)", Studio::ErrInvalidPath,
                 "line 2: the bank name \"../../SFX\""}},
        {"an event no bank defines",
         Join(unknownEvent),
         {},
         Failure{"FMOD Events Load error! (9)", Studio::ErrPathNotFound,
                 "line 10: no loaded bank defines the event"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteList(c.list);
        // Keeps a copy of the error so that the checks can run after the try block, and so that a
        // list which wrongly loads is noticed too.
        std::optional<SoundError> raised;
        try
        {
            sound.Init();
        }
        catch (const SoundError& error)
        {
            raised = error;
        }
        if (c.loads)
        {
            // The streamed message is evaluated only when the assertion fails, so `raised` isn't
            // read while it is empty.
            ASSERT_FALSE(raised) << raised->Message();
            EXPECT_EQ(Sound::banks.size(), c.loads->banks);
            std::vector<std::string> buses, events;
            for (const auto& [key, bus] : Sound::buses)
                buses.push_back(key);
            for (const auto& [key, event] : Sound::events)
                events.push_back(key);
            EXPECT_EQ(buses, c.loads->buses);
            EXPECT_EQ(events, c.loads->events);
        }
        else
        {
            ASSERT_TRUE(raised) << "no error raised";
            const std::string message = raised->Message();
            EXPECT_EQ(raised->result, c.fails->result) << message;
            EXPECT_EQ(raised->text, Studio::ErrorString(c.fails->result));
            // Searching backwards from position 0 can only match at the start, so this checks that
            // the message begins with the format.
            EXPECT_EQ(message.rfind(c.fails->format, 0), 0u) << message;
            EXPECT_NE(message.find("GUIDs.txt' line "), std::string::npos) << message;
            EXPECT_NE(message.find(c.fails->detail), std::string::npos) << message;
            EXPECT_EQ(message.find(Studio::ErrorString(Studio::Ok)), std::string::npos) << message;
        }
        // Needed after a failed Init as well, since the next row loads into the same object and
        // static maps.
        sound.Shutdown();
        EXPECT_EQ(Sound::studioSystem, nullptr);
    }
}

// No list is written here. Init still creates a studio system, but even the master bus is unknown,
// so its volume reads as -1.
TEST_F(SoundGuidListTest, WithoutAListTheGameRunsSilently)
{
    ASSERT_NO_THROW(sound.Init());
    EXPECT_NE(Sound::studioSystem, nullptr);
    EXPECT_TRUE(Sound::banks.empty());
    EXPECT_EQ(Sound::Play("SFX/Hit", "Player"), 1);
    EXPECT_EQ(Sound::GetBusVolume(""), -1.0f);
}

TEST_F(SoundGuidListTest, AnEmptyOrUnreadableListRunsSilentlyAndSaysSoOnce)
{
    struct Case
    {
        const char* name;
        bool folderInstead;
        const char* says;
    };
    const Case cases[] = {
        {"empty", false, "holds no line"},
        {"only blank lines", false, "holds no line"},
        {"a folder in its place", true, "it is a folder, not a file"},
    };
    const std::filesystem::path list = folder / "Assets/Sound/Build/GUIDs.txt";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The previous row may have left a file or a folder at this path, and either would get in
        // the way of creating the other.
        std::filesystem::remove_all(list);
        if (c.folderInstead)
            std::filesystem::create_directories(list);
        else
            WriteList(std::string(c.name) == "empty" ? "" : "\n  \r\n\n");
        testing::internal::CaptureStderr();
        ASSERT_NO_THROW(sound.Init());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Sound::banks.empty());
        EXPECT_EQ(Sound::Play("SFX/Hit", "Player"), 1);
        // Finds the first mention of the file, then searches again from one character further on,
        // so a second warning would be caught.
        const size_t named = said.find("GUIDs.txt");
        ASSERT_NE(named, std::string::npos) << said;
        EXPECT_EQ(said.find("GUIDs.txt", named + 1), std::string::npos) << said; // one line only
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        sound.Shutdown();
    }
}

// The list itself is good and only the audio is damaged. The error must come from Init, not from a
// later Play, and must name both the bank's line in the list and the audio file.
TEST_F(SoundGuidListTest, AnUndecodableAudioFileFailsWithTheSampleDataError)
{
    StudioTest::WriteText(folder / "Assets/Sound/Build/Desktop/Audio/half.wav", "not audio at all");
    WriteList(Join(GoodLines()));
    try
    {
        sound.Init();
        FAIL() << "no error raised";
    }
    catch (const SoundError& error)
    {
        EXPECT_EQ(error.result, Studio::ErrFormat);
        const std::string message = error.Message();
        EXPECT_EQ(message.rfind("FMOD Bank Load Sample Data error! (8)", 0), 0u) << message;
        EXPECT_NE(message.find("line 2"), std::string::npos) << message;
        EXPECT_NE(message.find("half.wav"), std::string::npos) << message;
    }
}
