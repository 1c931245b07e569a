// The form data files are saved in (JsonPrinter) and the merge that makes a save change only what was
// edited (JsonMerge).

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include "data/JsonMerge.h"
#include "data/JsonPrinter.h"

using namespace VLMEngine;

namespace
{

// Failure is recorded with EXPECT because ASSERT returns without a value and so cannot be used
// here. RapidJSON copies the strings it parses from const text, so the document does not depend on
// the argument after the call.
rapidjson::Document Parse(const std::string& text)
{
    rapidjson::Document document;
    document.Parse(text.c_str());
    EXPECT_FALSE(document.HasParseError()) << text;
    return document;
}

// A Document is itself a Value, so this takes whole documents and parts of them alike.
std::string Printed(const rapidjson::Value& value)
{
    std::string text;
    EXPECT_TRUE(JsonPrinter::Print(value, text));
    return text;
}

} // namespace

// The root is spread even when it is short. Below it, an object or array stays on one line when it
// contains no object and the line fits; an array of plain values inside does not count against it,
// as with Scale. What is spread goes one member or element to a line, four spaces deeper, and the
// same rule is then applied to each of them.
TEST(JsonPrinter, WritesTheCheckedInForm)
{
    // On one line this object would take 18 + 100 = 118 characters, which must be more than the
    // printer's width for the case to hold.
    const std::string hundred(100, 'x');
    struct Case
    {
        const char* what;
        std::string json;
        std::string printed;
    } cases[] = {
        {"the root spread, a final line feed", R"({"A": 1, "B": "b"})",
         "{\n    \"A\": 1,\n    \"B\": \"b\"\n}\n"},
        {"a flat object on one line", R"({"O": {"Scale": [64, 64], "Texture": "Rock"}})",
         "{\n    \"O\": {\"Scale\": [64, 64], \"Texture\": \"Rock\"}\n}\n"},
        {"an object holding an object spread", R"({"O": {"C": {"X": 1}}})",
         "{\n    \"O\": {\n        \"C\": {\"X\": 1}\n    }\n}\n"},
        {"an array of objects spread", R"({"L": [{"A": 1}, 2]})",
         "{\n    \"L\": [\n        {\"A\": 1},\n        2\n    ]\n}\n"},
        {"a flat object too long for one line spread", "{\"O\": {\"T\": \"" + hundred + "\"}}",
         "{\n    \"O\": {\n        \"T\": \"" + hundred + "\"\n    }\n}\n"},
        {"empty ones", R"({"E": {}, "L": []})", "{\n    \"E\": {},\n    \"L\": []\n}\n"},
        {"numbers as they were read", R"({"N": [0.1, 1.0, 3, -2.5e-7, 1e300]})",
         "{\n    \"N\": [0.1, 1.0, 3, -2.5e-7, 1e300]\n}\n"},
        {"texts escaped", R"({"T": "a\"b\\c\n"})", "{\n    \"T\": \"a\\\"b\\\\c\\n\"\n}\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Printed(Parse(c.json)), c.printed);
    }
}

// The two texts differ by one letter: with kLineWidth - 18 letters the line is exactly kLineWidth
// long and stays whole, and with one more letter it must be broken.
TEST(JsonPrinter, ALineOfExactlyTheWidthStaysOneLine)
{
    // "    \"O\": {\"T\": \"...\"}" is 4 + 5 + 7 + 2 + the text's length characters long.
    for (size_t length : {JsonPrinter::kLineWidth - 18, JsonPrinter::kLineWidth - 17})
    {
        SCOPED_TRACE(length);
        const std::string text(length, 'x');
        const std::string printed = Printed(Parse("{\"O\": {\"T\": \"" + text + "\"}}"));
        // A brace directly followed by "T" appears only in the one-line form, since a spread
        // object has a line feed after its brace.
        EXPECT_EQ(printed.find("{\"T\"") != std::string::npos, length + 18 <= JsonPrinter::kLineWidth)
            << printed;
    }
}

TEST(JsonPrinter, RefusesNumbersJsonCannotHold)
{
    rapidjson::Document document;
    document.SetObject();
    // NaN has no spelling in standard JSON, so this document is built by hand instead of parsed.
    document.AddMember("N", std::numeric_limits<double>::quiet_NaN(), document.GetAllocator());
    std::string text;
    EXPECT_FALSE(JsonPrinter::Print(document, text));
}

// The merge compares three forms. A member counts as changed when fresh differs from base, and
// only changed members are written into file. So a D of 0 in both base and fresh stays out of a
// file that lacks it, while a D that went from 0 to 4 is appended.
TEST(JsonMerge, ChangesInTheFileOnlyWhatChangedSinceItWasRead)
{
    struct Case
    {
        const char* what;
        // What is on disk, including members the writer does not know, such as U; these stay
        // because they are missing from base as well as from fresh.
        const char* file;
        const char* base; // null: not known
        // What the writer produces now. A member that base has and this lacks was dropped, so F
        // leaves the file.
        const char* fresh;
        // The file after the merge, as printed. Values are kept, not their digits, so 0.50 comes
        // out as 0.5. Where the file had an integer, a new whole number is written as one too:
        // 560.0 over 540 gives 560, but 540.5 stays a fraction. With no base, 0.1 and
        // 0.10000000149011612 are the same float, so the file's number remains.
        const char* merged;
    } cases[] = {
        {"nothing changed: the file's own text stays", R"({"B": 1, "A": 0.50, "U": 7})",
         R"({"A": 0.5, "B": 1.0})", R"({"A": 0.5, "B": 1.0})",
         "{\n    \"B\": 1,\n    \"A\": 0.5,\n    \"U\": 7\n}\n"},
        {"a changed member keeps its place", R"({"B": 2, "A": 1})", R"({"A": 1, "B": 2})",
         R"({"A": 1, "B": 3})", "{\n    \"B\": 3,\n    \"A\": 1\n}\n"},
        {"a value the writer adds but nobody changed stays out", R"({"A": 1})", R"({"A": 1, "D": 0})",
         R"({"A": 1, "D": 0})", "{\n    \"A\": 1\n}\n"},
        {"a changed one the file lacked goes last", R"({"A": 1})", R"({"A": 1, "D": 0})",
         R"({"A": 1, "D": 4})", "{\n    \"A\": 1,\n    \"D\": 4\n}\n"},
        {"a member the writer dropped goes, one it never knew stays", R"({"F": 1, "U": 2, "A": 1})",
         R"({"F": 1, "A": 1})", R"({"A": 2})", "{\n    \"U\": 2,\n    \"A\": 2\n}\n"},
        {"a whole number the file wrote as integer stays one", R"({"P": [64, 540]})",
         R"({"P": [64.0, 540.0]})", R"({"P": [64.0, 560.0]})", "{\n    \"P\": [64, 560]\n}\n"},
        {"a fraction replaces it", R"({"P": [64, 540]})", R"({"P": [64.0, 540.0]})",
         R"({"P": [64.0, 540.5]})", "{\n    \"P\": [64, 540.5]\n}\n"},
        {"unknown base: what reads as the same float keeps the file's digits", R"({"A": 0.1, "B": "x"})",
         nullptr, R"({"A": 0.10000000149011612, "B": "y"})", "{\n    \"A\": 0.1,\n    \"B\": \"y\"\n}\n"},
        {"objects merged member by member", R"({"C": {"S": {"X": 1, "Y": 2}}})",
         R"({"C": {"S": {"X": 1, "Y": 2}}})", R"({"C": {"S": {"X": 1, "Y": 5}, "T": {"Z": 1}}})",
         "{\n    \"C\": {\n        \"S\": {\"X\": 1, \"Y\": 5},\n        \"T\": {\"Z\": 1}\n    }\n}\n"},
        {"an array of another length replaced", R"({"L": [1, 2]})", R"({"L": [1, 2]})", R"({"L": [1, 2, 3]})",
         "{\n    \"L\": [1, 2, 3]\n}\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        rapidjson::Document file = Parse(c.file);
        rapidjson::Document base;
        // When base is unknown a null pointer is passed below, not this empty document, which
        // would instead claim that the writer had produced nothing.
        if (c.base)
            base = Parse(c.base);
        const rapidjson::Document fresh = Parse(c.fresh);
        // What is added to file must get its memory from file's own allocator, because a RapidJSON
        // value must not outlive the allocator behind it.
        JsonMerge::Merge(file, c.base ? &base : nullptr, fresh, file.GetAllocator());
        EXPECT_EQ(Printed(file), c.merged);
    }
}

// A designer renames one entry of a list written by name: the file changes on that entry's name line
// only, however the file orders its entries; without the reading's writing, or with an entry gone and
// another new at a different place, the old entry goes and the new one follows.
TEST(JsonMerge, ARenamedListEntryKeepsItsPlace)
{
    // Entries are matched by their Name; the keys A0 and A1 only give positions. A rename is
    // recognised when a name gone from base and a name new in fresh stand at the same position. In
    // the second case Dash and Run are both at A0, so the file's Dash, at its A1, becomes Run and
    // keeps its extra member. In the last case Dash was at A0 and Jump is at A1, so Dash is
    // removed and Jump is appended.
    struct Case
    {
        const char* what;
        const char* file;
        // Without it there are no old positions to compare: Dash is dropped, Fall moves up to A0
        // and Dash2 is appended as A1.
        const char* base; // null: unknown
        const char* fresh;
        const char* merged;
    } cases[] = {
        {"renamed in the middle", R"({"A0": {"Name": "Dash", "T": 1}, "A1": {"Name": "Fall", "T": 2}})",
         R"({"A0": {"Name": "Dash", "T": 1}, "A1": {"Name": "Fall", "T": 2}})",
         R"({"A0": {"Name": "Dash2", "T": 1}, "A1": {"Name": "Fall", "T": 2}})",
         "{\n    \"A0\": {\"Name\": \"Dash2\", \"T\": 1},\n    \"A1\": {\"Name\": \"Fall\", \"T\": 2}\n}\n"},
        {"renamed and edited, the file in another order",
         R"({"A0": {"Name": "Fall", "T": 2}, "A1": {"Name": "Dash", "T": 1, "Kept": 0}})",
         R"({"A0": {"Name": "Dash", "T": 1}, "A1": {"Name": "Fall", "T": 2}})",
         R"({"A0": {"Name": "Run", "T": 5}, "A1": {"Name": "Fall", "T": 2}})",
         "{\n    \"A0\": {\"Name\": \"Fall\", \"T\": 2},\n    \"A1\": {\"Name\": \"Run\", \"T\": 5, "
         "\"Kept\": 0}\n}\n"},
        {"no reading known", R"({"A0": {"Name": "Dash", "T": 1}, "A1": {"Name": "Fall", "T": 2}})", nullptr,
         R"({"A0": {"Name": "Dash2", "T": 1}, "A1": {"Name": "Fall", "T": 2}})",
         "{\n    \"A0\": {\"Name\": \"Fall\", \"T\": 2},\n    \"A1\": {\"Name\": \"Dash2\", \"T\": 1}\n}\n"},
        {"one gone, another new elsewhere",
         R"({"A0": {"Name": "Dash", "T": 1}, "A1": {"Name": "Fall", "T": 2}})",
         R"({"A0": {"Name": "Dash", "T": 1}, "A1": {"Name": "Fall", "T": 2}})",
         R"({"A0": {"Name": "Fall", "T": 2}, "A1": {"Name": "Jump", "T": 3}})",
         "{\n    \"A0\": {\"Name\": \"Fall\", \"T\": 2},\n    \"A1\": {\"Name\": \"Jump\", \"T\": 3}\n}\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        rapidjson::Document file = Parse(c.file);
        rapidjson::Document base;
        if (c.base)
            base = Parse(c.base);
        const rapidjson::Document fresh = Parse(c.fresh);
        // The "A" is what the list's keys begin with, ahead of their number.
        JsonMerge::MergeNamedList(file, c.base ? &base : nullptr, fresh, "A", 0, file.GetAllocator());
        EXPECT_EQ(Printed(file), c.merged);
    }
}

// Sky and Hills keep the file's order although the writer lists Hills first, and the keys are
// numbered again without a gap: Hills moves from A2 to A1 once Old is gone.
TEST(JsonMerge, NamedListsKeepTheFilesOrderAndNumberAgain)
{
    // The file lists Sky before Hills and an entry that is gone; the writer lists by name, with a new Moon.
    rapidjson::Document file = Parse(R"({"A0": {"Name": "Sky", "Pos": [0, 0]}, "A1": {"Name": "Old"},
                                         "A2": {"Name": "Hills", "Pos": [0, -200]}})");
    // Old is missing here and in fresh. A plain merge would keep such an unknown member, but a
    // list entry that the writer no longer lists is removed.
    const rapidjson::Document base = Parse(R"({"A0": {"Name": "Hills", "Pos": [0.0, -200.0], "Z": 0},
                                               "A1": {"Name": "Sky", "Pos": [0.0, 0.0], "Z": 0}})");
    // Moon stands at A1, where base had Sky, but Sky is still listed, so this is a new entry and
    // not a rename.
    const rapidjson::Document fresh = Parse(R"({"A0": {"Name": "Hills", "Pos": [0.0, -250.0], "Z": 0},
                                                "A1": {"Name": "Moon", "Pos": [1.0, 2.0], "Z": 0},
                                                "A2": {"Name": "Sky", "Pos": [0.0, 0.0], "Z": 0}})");
    JsonMerge::MergeNamedList(file, &base, fresh, "A", 0, file.GetAllocator());
    // Z is 0 in both base and fresh, so it stays out of Sky and Hills, while the new Moon is
    // written in full. Hills takes -250 as an integer because the file had -200 as one, and Moon's
    // numbers keep the writer's 1.0 and 2.0.
    EXPECT_EQ(Printed(file), "{\n"
                             "    \"A0\": {\"Name\": \"Sky\", \"Pos\": [0, 0]},\n"
                             "    \"A1\": {\"Name\": \"Hills\", \"Pos\": [0, -250]},\n"
                             "    \"A2\": {\"Name\": \"Moon\", \"Pos\": [1.0, 2.0], \"Z\": 0}\n"
                             "}\n");
}
