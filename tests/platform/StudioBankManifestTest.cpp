/*
 * Checks that manifest text becomes buses, parameters and events, and that faulty text is refused
 * with a message that locates the fault. One test parses a full manifest and reads its fields
 * back, defaults included. The other sends a table of faulty manifests through the same Parse call
 * and looks for a piece of the expected message. The JSON is passed as a string, and the bank name
 * beside it is what error messages are expected to begin with; neither test writes a file under
 * that name.
 */
#include <gtest/gtest.h>

#include "platform/studio/BankManifest.h"

using namespace VLMEngine::Studio;

namespace
{

// Opens the JSON object and ends in a comma, so text appended to it must bring at least one more
// member and the closing brace.
const std::string Head = R"({"format": "ossivane-sound-bank", "version": 1, )";

} // namespace

TEST(StudioBankManifest, ReadsEveryFieldAndFillsTheDefaults)
{
    const std::string json = Head + R"(
        "buses": ["bus:/", "bus:/SFX"],
        "parameters": [{"name": "GameStatus", "minimum": 0, "maximum": 1, "pausesEvents": true},
                       {"name": "Distance From Ink", "minimum": 0, "maximum": 2, "default": 2}],
        "events": [{"path": "event:/SFX/A", "file": "Audio/a.ogg", "bus": "bus:/SFX", "loop": true,
                    "volume": 0.5, "pausesWithGame": true,
                    "gains": [{"parameter": "Distance From Ink", "points": [[0, 1], [2, 0.25]]}],
                    "comment": "keys the reader does not know are passed over"},
                   {"path": "event:/B", "file": "b.wav"}]})";
    BankManifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.Parse(json, "x.bank", &error)) << error;
    EXPECT_EQ(manifest.buses, (std::vector<std::string>{"bus:/", "bus:/SFX"}));
    ASSERT_EQ(manifest.parameters.size(), 2u);
    EXPECT_TRUE(manifest.parameters[0].pausesEvents);
    EXPECT_EQ(manifest.parameters[0].description.defaultValue, 0.0f); // the minimum
    EXPECT_EQ(manifest.parameters[1].description.defaultValue, 2.0f);
    // An ASSERT, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(manifest.events.size(), 2u);
    const BankManifest::Event& a = manifest.events[0];
    EXPECT_TRUE(a.loop);
    EXPECT_TRUE(a.pausesWithGame);
    // 0.5 has an exact binary form, as have 2 and 0.25 in the curve below, so plain equality is
    // enough.
    EXPECT_EQ(a.volume, 0.5f);
    ASSERT_EQ(a.gains.size(), 1u);
    EXPECT_EQ(a.gains[0].points.back(), (std::pair<float, float>{2.0f, 0.25f}));
    // Event B gives just a path and a file, so the reads below show the defaults.
    const BankManifest::Event& b = manifest.events[1];
    EXPECT_EQ(b.bus, "bus:/");
    EXPECT_FALSE(b.loop);
    EXPECT_FALSE(b.pausesWithGame);
    EXPECT_EQ(b.volume, 1.0f);
}

TEST(StudioBankManifest, BadManifestsNameTheFileTheEntryAndTheFault)
{
    struct Case
    {
        const char* name;
        // Owns its text: Head + literal makes a temporary string, and a plain pointer into it
        // would dangle once the table is built.
        std::string json;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"syntax", "{\n  \"format\": ,\n}", "line 2, column 13"},
        {"not an object", "[1, 2]", "must be a JSON object"},
        {"no format", R"({"version": 1})", "\"format\" is missing"},
        {"other format", R"({"format": "something else", "version": 1})", "not \"ossivane-sound-bank\""},
        {"version", R"({"format": "ossivane-sound-bank", "version": 7})", "is not supported"},
        {"bus prefix", Head + R"("buses": ["SFX"]})", "buses[0]: \"SFX\" does not start with bus:/"},
        {"parameter range", Head + R"("parameters": [{"name": "P", "minimum": 3, "maximum": 1}]})",
         "parameters[0] (\"P\"): \"minimum\" is above \"maximum\""},
        {"parameter default",
         Head + R"("parameters": [{"name": "P", "minimum": 0, "maximum": 1, "default": 4}]})",
         "\"default\" lies outside its range"},
        {"event path", Head + R"("events": [{"path": "SFX/A", "file": "a.ogg"}]})",
         "events[0]: \"path\" must be event:/ followed by a name"},
        {"event without file", Head + R"("events": [{"path": "event:/A"}]})",
         "events[0] (\"event:/A\"): \"file\" is missing"},
        {"file leaves the folder", Head + R"("events": [{"path": "event:/A", "file": "../../secret.ogg"}]})",
         "must be a relative name inside the bank's folder"},
        {"absolute file", Head + R"("events": [{"path": "event:/A", "file": "/etc/passwd"}]})",
         "must be a relative name inside"},
        {"wrong type", Head + R"("events": [{"path": "event:/A", "file": "a.ogg", "loop": "yes"}]})",
         "\"loop\" must be true or false"},
        {"negative volume", Head + R"("events": [{"path": "event:/A", "file": "a.ogg", "volume": -1}]})",
         "\"volume\" must not be negative"},
        {"curve order", Head + R"("events": [{"path": "event:/A", "file": "a.ogg",
                                  "gains": [{"parameter": "P", "points": [[1, 1], [0, 1]]}]}]})",
         "gains[0]: points must be listed by ascending value"},
        {"empty curve", Head + R"("events": [{"path": "event:/A", "file": "a.ogg",
                                  "gains": [{"parameter": "P", "points": []}]}]})",
         "at least one"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BankManifest manifest;
        std::string error;
        EXPECT_FALSE(manifest.Parse(c.json, "Desktop/SFX.bank", &error));
        // rfind with position 0 can match at the very start only, so this demands that the message
        // begins with the quoted bank name.
        EXPECT_EQ(error.rfind("'Desktop/SFX.bank': ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // A refused manifest must not hand out events, even where the fault lies inside an event
        // entry.
        EXPECT_TRUE(manifest.events.empty());
    }
}
