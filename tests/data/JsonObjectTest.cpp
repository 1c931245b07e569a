/*
 * Drives JsonObject's reads, writes, additions and removals and checks the values, the printed
 * text and the exact error messages. The fixture parses a text into the document cache under kPath
 * and then opens a JsonObject on that same path, which finds the cached document. Changes made
 * through the object land in that document, so a test can look at them through the getters,
 * through the RapidJSON value behind them, or in the printed text. The cache is shared by the
 * whole run, so it is emptied before and after a test.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include "DataTestSupport.h"
#include "data/JsonObject.h"
#include "data/Serialization.h"
#include "tests/support/ErrorOf.h"

using namespace VLMEngine;
using VLMEngine::Testing::ErrorOf;

namespace
{

// One small document, cached under a path no file stands behind: every case reads or changes it.
class JsonObjectTest : public testing::Test
{
protected:
    // The order matters: the reset drops a document an earlier test may have edited, the parse
    // puts a fresh one in the cache, and only then can JsonObject find it, since no file could be
    // read for this path.
    void SetUp() override
    {
        DataTest::ResetSerialization();
        // Several members sit just past a limit: 3.0 is whole but held as a double, 3000000000 is
        // above the largest int, 2147483647, yet fits an unsigned int, and 1e39 is above the
        // largest float, about 3.4e38.
        ASSERT_NE(Serialization::ParseDocument(kPath, R"({
            "Bool": true, "Int": 3, "Float": 2.5, "WholeFloat": 3.0, "Negative": -1, "Big": 3000000000,
            "Huge": 1e39, "Seven": 7, "Text": "hello", "Vec": [1, 2], "Empty": [], "Vec3": [1, 2, 3],
            "Names": ["a", "b"], "Mixed": ["a", 1], "Child": {"X": 1}, "Choice": "Up"
        })"),
                  nullptr);
        json = JsonObject(kPath, 0);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use
        // json.value without checking it for null.
        ASSERT_NE(json.value, nullptr);
    }
    void TearDown() override { DataTest::ResetSerialization(); }

    // Prints the whole document, not only the object, so comparing two results shows a change
    // anywhere in it.
    std::string Printed() const
    {
        std::string text;
        EXPECT_TRUE(Serialization::PrintDocument(*json.document, text));
        return text;
    }

    // Serves both as the cache key and as part of the expected messages, so the two stay in step.
    static constexpr const char* kPath = "..\\Resources\\Data\\Fixture.json";
    JsonObject json;
};
} // namespace

TEST_F(JsonObjectTest, MembersOfTheWrongFormRaiseTheirMismatchAndChangeNothing)
{
    // With this middle part, "Int" + in + "a bool" becomes "Int in object
    // ..\Resources\Data\Fixture.json is not actually a bool".
    const std::string in = std::string(" in object ") + kPath + " is not actually ";
    JsonObject& j = json;
    struct Case
    {
        const char* what;
        std::function<void()> operation;
        // The type words depend on the operation as well as the type: reading a float complains of
        // "a double" but setting one of "a float", and reading a vector says "a glm::vec" where
        // setting one gives the full struct name. Adding a list of texts over an existing one is
        // refused as a duplicate instead of a mismatch.
        std::string message;
    } cases[] = {
        {"bool from int", [&] { j.Get<bool>("Int"); }, "Int" + in + "a bool"},
        {"int from 3.0", [&] { j.Get<int>("WholeFloat"); }, "WholeFloat" + in + "a int"},
        {"int from 2^31+", [&] { j.Get<int>("Big"); }, "Big" + in + "a int"},
        {"unsigned from -1", [&] { j.Get<unsigned int>("Negative"); }, "Negative" + in + "a unsigned int"},
        {"float from text", [&] { j.Get<float>("Text"); }, "Text" + in + "a double"},
        {"float from 2^31+", [&] { j.Get<float>("Big"); }, "Big" + in + "a double"},
        {"text from int", [&] { j.Get<std::string>("Int"); },
         "Int" + in +
             "a class std::basic_string<char,struct std::char_traits<char>,class std::allocator<char> >"},
        {"vector from text", [&] { j.Get<glm::vec2>("Text"); }, "Text" + in + "a glm::vec"},
        {"vector of texts", [&] { j.Get<glm::vec2>("Names"); }, "Names" + in + "a glm::vec"},
        {"texts from text", [&] { j.Get<JsonObject::StringList>("Text"); }, "Text" + in + "an array"},
        {"texts of a number", [&] { j.Get<JsonObject::StringList>("Mixed"); }, "Mixed" + in + "an array"},
        {"drop-down from int", [&] { j.GetDropDownText("Int"); }, "Int" + in + "a DropDown"},
        {"object from int", [&] { j.GetObject("Int"); }, "Int" + in + "an object"},
        {"missing member", [&] { j.Get<int>("Nowhere"); }, "Nowhere" + in + "a int"},
        {"missing object", [&] { j.GetObject("Nowhere"); }, "Nowhere" + in + "an object"},
        {"set float over 1e39", [&] { j.Set<float>("Huge", 1.0f); }, "Huge" + in + "a float"},
        {"set int over 3.0", [&] { j.Set<int>("WholeFloat", 1); }, "WholeFloat" + in + "a int"},
        {"set bool over text", [&] { j.Set<bool>("Text", false); }, "Text" + in + "a bool"},
        {"set text over int", [&] { j.Set("Int", "x"); },
         "Int" + in +
             "a class std::basic_string<char,struct std::char_traits<char>,class std::allocator<char> >"},
        {"set vec2 over text", [&] { j.Set<glm::vec2>("Text", glm::vec2(1)); },
         "Text" + in + "a struct glm::vec<2,float,0>"},
        {"set vec3 over object", [&] { j.Set<glm::vec3>("Child", glm::vec3(1)); },
         "Child" + in + "a struct glm::vec<3,float,0>"},
        {"set vec4 over int", [&] { j.Set<glm::vec4>("Int", glm::vec4(1)); },
         "Int" + in + "a struct glm::vec<4,float,0>"},
        {"set drop-down over int", [&] { j.Set<DropDown>("Int", DropDown{"A"}); }, "Int" + in + "a DropDown"},
        {"set missing member", [&] { j.Set<int>("Nowhere", 1); }, "Nowhere" + in + "a int"},
        {"add int over text", [&] { j.Add<int>("Text", 3); }, "Text" + in + "a int"},
        {"add object over number", [&] { j.AddObject("Seven"); }, "Seven" + in + "an object"},
        {"add texts over texts", [&] { j.Add<JsonObject::StringList>("Names", {"c"}); },
         "Names in object " + std::string(kPath) + " already exists"},
    };
    // Taken once for all cases, so an operation that did change the document would make the later
    // cases fail too.
    const std::string before = Printed();
    for (const Case& c : cases)
    {
        EXPECT_EQ(ErrorOf<std::runtime_error>(c.operation), c.message) << c.what;
        // This also catches a member that was created by mistake, such as "Nowhere" after the
        // failed set.
        EXPECT_EQ(Printed(), before) << c.what;
    }
}

// There are two ways to have no object: a file that does not exist and a default-constructed
// JsonObject. Both must raise the same messages.
TEST_F(JsonObjectTest, WithoutAnObjectEveryOperationSaysSo)
{
    // A fresh folder is empty, so missing.json is certain not to exist in it.
    DataTest::TempFolder folder;
    const JsonObject missingFile((folder.path / "missing.json").string(), 0);
    const JsonObject placeholder;
    EXPECT_EQ(placeholder.name, "null");
    EXPECT_EQ(placeholder.path, "null");
    // The loop variable is a copy because the originals are const and the operations below include
    // changing ones.
    for (JsonObject none : {missingFile, placeholder})
    {
        EXPECT_EQ(none.value, nullptr);
        const struct
        {
            // The lambdas refer to this pass's none, which is why the table is built inside the
            // loop.
            std::function<void()> operation;
            // The wording follows the kind of operation: check, remove, get, save or add.
            const char* message;
        } cases[] = {
            {[&] { none.Has("A"); }, "No object to check!"},
            {[&] { none.Remove("A"); }, "No object to remove from!"},
            {[&] { none.Get<int>("A"); }, "No object to get from!"},
            {[&] { none.Get<JsonObject::StringList>("A"); }, "No object to get from!"},
            {[&] { none.GetDropDownText("A"); }, "No object to get from!"},
            {[&] { none.GetObject("A"); }, "No object to get from!"},
            {[&] { none.Set<float>("A", 1.0f); }, "No object to save to!"},
            {[&] { none.Set<DropDown>("A", DropDown()); }, "No object to save to!"},
            {[&] { none.Add<glm::vec2>("A", glm::vec2(0)); }, "No object to add to!"},
            {[&] { none.Add<JsonObject::StringList>("A", {}); }, "No object to add to!"},
            {[&] { none.AddObject("A"); }, "No object to add to!"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(ErrorOf<std::runtime_error>(c.operation), c.message) << none.name;
    }
}

TEST_F(JsonObjectTest, NumbersReadAndWriteAsTheirKinds)
{
    EXPECT_EQ(json.Get<float>("Int"), 3.0f);   // an integer is a float when read
    EXPECT_EQ(json.Get<float>("Float"), 2.5f); // 2.5 exactly
    EXPECT_EQ(json.Get<int>("Int"), 3);
    EXPECT_EQ(json.Get<unsigned int>("Int"), 3u);
    EXPECT_TRUE(json.Get<bool>("Bool"));

    json.Set<float>("Seven", 1.5f); // an integer member takes a float and becomes a double
    EXPECT_TRUE(json.value->FindMember("Seven")->value.IsDouble());
    EXPECT_EQ(json.Get<float>("Seven"), 1.5f);

    // A float is stored as the double of its shortest text, so a 0.1 typed or read stays 0.1 on disk.
    json.Add<float>("Tenth", 0.1f);
    json.Add<int>("Count", 4);
    // 4000000000 does not fit an int but does fit an unsigned int, so a detour through a signed
    // number would show in the text.
    json.Add<unsigned int>("Mask", 4000000000u);
    const std::string text = Printed();
    // The comma right after 0.1 proves that no digits follow; the float widened directly to a
    // double would print as 0.10000000149011612.
    EXPECT_NE(text.find("\"Tenth\": 0.1,\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Count\": 4,\n"), std::string::npos) << text;
    // Mask was added last, so its line ends without a comma.
    EXPECT_NE(text.find("\"Mask\": 4000000000\n"), std::string::npos) << text;
    EXPECT_EQ(json.Get<float>("Tenth"), 0.1f);
}

TEST_F(JsonObjectTest, VectorsPadShortArraysAndSetOnlyTheirOwnComponents)
{
    // The file's array is [1, 2]; the third component, which it lacks, reads as 0.
    EXPECT_EQ(json.Get<glm::vec3>("Vec"), glm::vec3(1, 2, 0));
    EXPECT_EQ(json.Get<glm::vec4>("Empty"), glm::vec4(0));
    EXPECT_EQ(json.Get<glm::vec2>("Vec3"), glm::vec2(1, 2)); // the rest of a longer array is not read

    // Only the first two of the three elements are written, so the array becomes [4.0, 5.0, 3]:
    // the set components turn into doubles and the untouched one stays an integer.
    json.Set<glm::vec2>("Vec3", glm::vec2(4, 5));
    json.Set<glm::vec4>("Vec", glm::vec4(6, 7, 8, 9)); // a shorter array grows to hold every component
    json.Add<glm::vec3>("New", glm::vec3(0.5f, 1, 2));
    const std::string text = Printed();
    EXPECT_NE(text.find("\"Vec3\": [4.0, 5.0, 3]"), std::string::npos) << text;
    EXPECT_EQ(json.Get<glm::vec4>("Vec"), glm::vec4(6, 7, 8, 9));
    EXPECT_EQ(json.Get<glm::vec3>("New"), glm::vec3(0.5f, 1, 2));
    EXPECT_EQ(json.value->FindMember("New")->value.Size(), 3u);
}

// Removing A from A, B, C puts C in its place and gives C, B. Removing B gives A, C, which closing
// the gap by shifting would give as well, so the case of A is the one that tells the two apart.
// Removing the absent D raises nothing and changes nothing.
TEST_F(JsonObjectTest, RemoveMovesTheLastMemberIntoTheGap)
{
    const struct
    {
        const char* remove;
        std::vector<std::string> order;
    } cases[] = {
        {"B", {"A", "C"}},
        {"A", {"C", "B"}},
        {"C", {"A", "B"}},
        {"D", {"A", "B", "C"}},
    };
    for (const auto& c : cases)
    {
        // Emptying the cache on each pass keeps one case's removal from reaching the next.
        DataTest::ResetSerialization();
        ASSERT_NE(Serialization::ParseDocument("abc", R"({"A": 1, "B": 2, "C": 3})"), nullptr);
        JsonObject abc("abc", 0);
        abc.Remove(c.remove);
        std::vector<std::string> order;
        for (const auto& member : abc.value->GetObject())
            order.emplace_back(member.name.GetString());
        EXPECT_EQ(order, c.order) << c.remove;
    }
}

TEST_F(JsonObjectTest, ChildObjectsAddressTheDocument)
{
    JsonObject first = json.AddObject("Components");
    // Asking for an object that already exists returns it instead of raising. RapidJSON may move
    // an object's members when it gains one, so first.value stays good here because this call adds
    // nothing to the parent.
    JsonObject second = json.AddObject("Components");
    EXPECT_EQ(first.value, second.value);
    EXPECT_EQ(first.name, "Components");
    // A child takes its member's key as its name but keeps the path of the document, which is what
    // the error messages print.
    EXPECT_EQ(first.path, kPath);
    first.Add<int>("Layer", 2);
    EXPECT_EQ(second.Get<int>("Layer"), 2);
    EXPECT_EQ(json.GetObject("Child").Get<int>("X"), 1);

    // A reader of the same path later in the run sees the edit.
    EXPECT_EQ(JsonObject(kPath, 0).GetObject("Components").Get<int>("Layer"), 2);
}

TEST_F(JsonObjectTest, TextsAndDropDownsStoreTheirText)
{
    // The length is given because the constructor from plain text would stop at the NUL and leave
    // "ab".
    const std::string withNul("ab\0cd", 5);
    json.Add("Cut", withNul);  // Add stores the text up to its first NUL
    json.Set("Text", withNul); // Set stores all of it
    EXPECT_EQ(json.Get<std::string>("Cut"), "ab");
    EXPECT_EQ(json.Get<std::string>("Text"), withNul);

    // Valid indices are 0 to 2. An index outside them, below as with -1 or above as with 3 and 5,
    // is stored as an empty text instead of raising.
    DropDown choice{"Right", "Up", "Left"};
    const struct
    {
        int selected;
        const char* stored;
    } cases[] = {{1, "Up"}, {-1, ""}, {5, ""}, {3, ""}, {0, "Right"}};
    for (const auto& c : cases)
    {
        choice.selected = c.selected;
        json.Set<DropDown>("Choice", choice);
        EXPECT_EQ(json.GetDropDownText("Choice"), c.stored) << c.selected;
    }

    const JsonObject::StringList names{"Logos_Scene", "MainMenu"};
    json.Add<JsonObject::StringList>("SceneList", names);
    EXPECT_EQ(json.Get<JsonObject::StringList>("SceneList"), names);
    EXPECT_EQ(json.Get<JsonObject::StringList>("Names"), (JsonObject::StringList{"a", "b"}));
}
