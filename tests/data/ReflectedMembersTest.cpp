/*
 * Checks the reflected members through which a class's fields are loaded, saved, compared, copied
 * and edited by name. Gadget supplies one member for each value form and counts getter and setter
 * calls, so the tests can see when a field was left alone. Member objects are static and shared by
 * the tests, whereas gadgets and JSON documents are made afresh. Smaller classes then check how a
 * derived class's list is built from clones of its base's, and the last test covers DropDown's
 * choice by text.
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
#include "data/DropDown.h"
#include "data/JsonObject.h"
#include "data/MemberList.h"
#include "data/NeoMember.h"
#include "data/Serialization.h"
#include "tests/support/ErrorOf.h"

using namespace VLMEngine;
using VLMEngine::Testing::ErrorOf;

namespace
{

// The order matters, as the tests expect its indices: Right is 0, Up 1, Left 2 and Down 3.
const DropDown kDirections{"Right", "Up", "Left", "Down"};

// A class with one field of every value form, reached through every getter and setter form; it counts
// the calls, so that a test can tell whether a member touched it at all.
class Gadget
{
public:
    // Const member functions returning by value or by reference, setters taking a value or a reference.
    float GetSpeed() const { return Read(speed); }
    void SetSpeed(float v) { Write(speed, v); }
    const std::string& GetLabel() const { return Read(label); }
    void SetLabel(const std::string& v) { Write(label, v); }
    const glm::vec2& GetOffset() const { return Read(offset); }
    void SetOffset(glm::vec2 v) { Write(offset, v); }
    glm::vec3 GetTint() const { return Read(tint); }
    void SetTint(const glm::vec3& v) { Write(tint, v); }
    const glm::vec4& GetColor() const { return Read(color); }
    void SetColor(const glm::vec4& v) { Write(color, v); }
    bool GetOn() const { return Read(on); }
    void SetOn(bool v) { Write(on, v); }
    // The option list is shared; the object keeps only the chosen index.
    DropDown GetDirection() const
    {
        // The choice is made on a copy, so the shared list's own selection is not touched.
        DropDown choice = kDirections;
        choice.selected = Read(direction);
        return choice;
    }
    void SetDirection(const DropDown& v) { Write(direction, v.selected); }
    // Returns a reference, so the DropDown has to live in the object; its index is refreshed from
    // the field on each call. A later call on the same gadget updates the very object an earlier
    // reference points to.
    const DropDown& GetLayout() const
    {
        layoutChoice.selected = Read(layout);
        return layoutChoice;
    }
    void SetLayout(DropDown v) { Write(layout, v.selected); }

    float speed = 1.0f;
    std::string label = "gadget";
    glm::vec2 offset{0.0f};
    glm::vec3 tint{1.0f};
    glm::vec4 color{1.0f};
    bool on = false;
    int direction = 0;
    // -1 means that nothing is chosen, which is saved as an empty text.
    int layout = -1;
    int count = 0;
    unsigned int mask = 0;

    // Mutable because the const getters count here too.
    mutable int reads = 0;
    int writes = 0;

    static const MemberList& GetMembers();

private:
    // Hands back the very field it was given, so getters that return a reference do not refer to a
    // temporary.
    template <typename T>
    const T& Read(const T& field) const
    {
        ++reads;
        return field;
    }
    // T is deduced from both arguments, so the field and the new value must have the same type.
    template <typename T>
    void Write(T& field, const T& v)
    {
        ++writes;
        field = v;
    }
    // Mutable because the const GetLayout refreshes its index.
    mutable DropDown layoutChoice{"Rectangle", "Line Segment"};
};

// Free functions as getters and setters.
int GetCount(const Gadget& g)
{
    ++g.reads;
    return g.count;
}
// A free-function setter takes the object as its first parameter, where a member function has it
// implicitly.
void SetCount(Gadget& g, int v)
{
    ++g.writes;
    g.count = v;
}
unsigned int GetMask(const Gadget& g)
{
    ++g.reads;
    return g.mask;
}
void SetMask(Gadget& g, const unsigned int& v)
{
    ++g.writes;
    g.mask = v;
}

// The lambda runs once, on the first call, and later calls return the same list. The list holds
// plain pointers, so the members are static too and stay valid as long as it does.
const MemberList& Gadget::GetMembers()
{
    static const MemberList list = []
    {
        MemberList members;
        static NeoMember speed("Speed", &Gadget::GetSpeed, &Gadget::SetSpeed, EditSettings{0.1f, 0.0f, 0});
        static NeoMember labelMember("Label", &Gadget::GetLabel, &Gadget::SetLabel);
        static NeoMember offsetMember("Offset", &Gadget::GetOffset, &Gadget::SetOffset);
        static NeoMember tintMember("Tint", &Gadget::GetTint, &Gadget::SetTint);
        static NeoMember colorMember("Color", &Gadget::GetColor, &Gadget::SetColor,
                                     EditSettings{0.0f, 0.0f, EditFlags::Color});
        static NeoMember onMember("On", &Gadget::GetOn, &Gadget::SetOn);
        static NeoMember directionMember("Direction", &Gadget::GetDirection, &Gadget::SetDirection);
        static NeoMember layoutMember("Layout", &Gadget::GetLayout, &Gadget::SetLayout);
        static NeoMember countMember("Count", &GetCount, &SetCount);
        // The template arguments are written out here, while the other members have theirs deduced
        // from the functions they are given.
        static NeoMember<Gadget, unsigned int, unsigned int> maskMember("Mask", &GetMask, &SetMask);
        // This order decides the order in which Save appends keys that the JSON lacks.
        members = {&speed,    &labelMember,     &offsetMember, &tintMember,  &colorMember,
                   &onMember, &directionMember, &layoutMember, &countMember, &maskMember};
        return members;
    }();
    return list;
}

// Finds a member by name, the first one if there were several. The result is shared by all tests,
// so the value it caches while editing outlasts a single test.
ModifiableMemberInternal* Member(const std::string& name)
{
    for (ModifiableMemberInternal* member : Gadget::GetMembers())
    {
        if (member->name == name)
            return member;
    }
    // ADD_FAILURE is used because FAIL returns without a value, which a function returning a
    // pointer does not allow.
    ADD_FAILURE() << "no member " << name;
    return nullptr;
}
class ReflectedMembersTest : public testing::Test
{
protected:
    void SetUp() override { DataTest::ResetSerialization(); }
    void TearDown() override { DataTest::ResetSerialization(); }

    // A JsonObject over `text`, cached under a path of its own.
    JsonObject Json(const std::string& text)
    {
        // The number goes up with each call, giving object1, object2 and so on. It appears in the
        // error messages, so the tests build their expected texts from made.
        const std::string path = "object" + std::to_string(++made);
        EXPECT_NE(Serialization::ParseDocument(path, text), nullptr) << text;
        return JsonObject(path, 0);
    }
    // Prints the object's value; the objects made here are roots, so that is the whole text.
    static std::string Printed(const JsonObject& json)
    {
        std::string text;
        EXPECT_TRUE(Serialization::PrintDocument(*json.value, text));
        return text;
    }

    // GoogleTest creates a new fixture for each test, so the numbering starts again at 1.
    int made = 0;
};

} // namespace

TEST_F(ReflectedMembersTest, LoadReadsPresentKeysKeepsMissingOnesAndStopsAtMistypedOnes)
{
    Gadget g;
    // Count is left out to show that a missing key keeps the field. Speed is an integer that
    // becomes a float, and Offset has one component, so its second reads as 0.
    const JsonObject json = Json(R"({"Speed": 2, "Label": "lamp", "Offset": [3], "Tint": [0.5, 0.25, 0],
        "Color": [1, 0, 0, 0.5], "On": true, "Direction": "Left", "Layout": "Line Segment", "Mask": 7})");
    for (ModifiableMemberInternal* member : Gadget::GetMembers())
        member->Load(&g, json);
    EXPECT_EQ(g.speed, 2.0f);
    EXPECT_EQ(g.label, "lamp");
    EXPECT_EQ(g.offset, glm::vec2(3, 0));
    EXPECT_EQ(g.tint, glm::vec3(0.5f, 0.25f, 0));
    EXPECT_EQ(g.color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_TRUE(g.on);
    // "Left" is the third option, index 2.
    EXPECT_EQ(g.direction, 2);
    EXPECT_EQ(g.layout, 1);
    EXPECT_EQ(g.count, 0); // not in the file: kept
    EXPECT_EQ(g.mask, 7u);

    const struct
    {
        const char* member;
        const char* json;
        // The {} stands for the number of the document, which is known only once the case has made
        // it.
        std::string error; // "" when the load must succeed and keep the value
    } cases[] = {
        {"Speed", R"({"Speed": "fast"})", "Speed in object object{} is not actually a double"},
        {"Count", R"({"Count": 1.5})", "Count in object object{} is not actually a int"},
        {"Mask", R"({"Mask": -1})", "Mask in object object{} is not actually a unsigned int"},
        {"Offset", R"({"Offset": {"x": 1}})", "Offset in object object{} is not actually a glm::vec"},
        {"Direction", R"({"Direction": 1})", "Direction in object object{} is not actually a DropDown"},
        {"Direction", R"({"Direction": "up"})",
         "Direction in object object{}: Bad index for DropDown choice! (\"up\" is not one of its choices)"},
        // Beyond the float range: no float to become, so a value of the wrong type.
        {"Speed", R"({"Speed": 1e39})", "Speed in object object{} is not actually a double"},
        {"Speed", R"({"Speed": -1.7e308})", "Speed in object object{} is not actually a double"},
        {"Offset", R"({"Offset": [0, 1e39]})", "Offset in object object{} is not actually a glm::vec"},
        {"Direction", R"({"Direction": ""})", ""},
        {"Layout", R"({"Layout": ""})", ""},
    };
    // The same gadget serves all cases and carries the values loaded above, so a case that must
    // keep a value has something other than a default to keep.
    for (const auto& c : cases)
    {
        const JsonObject one = Json(c.json);
        std::string expected = c.error;
        // The first document was object1, so the first case expects "Speed in object object2 is
        // not actually a double".
        if (const size_t at = expected.find("{}"); at != std::string::npos)
            expected.replace(at, 2, std::to_string(made));
        Gadget before = g;
        g.writes = 0;
        // ErrorOf gives "(no error)" when nothing was raised, which is what the cases with an
        // empty error expect.
        EXPECT_EQ(ErrorOf([&] { Member(c.member)->Load(&g, one); }),
                  expected.empty() ? "(no error)" : expected)
            << c.json;
        // Packs both choices into one number, 2 * 10 + 1 = 21 here; layout lies between -1 and 1,
        // so two different pairs cannot give the same number. For the failing cases the count of
        // writes must stay 0: the value is checked before the setter is called, so a bad file
        // cannot leave a field half changed.
        if (c.error.empty())
            EXPECT_EQ(g.direction * 10 + g.layout, before.direction * 10 + before.layout) << c.json;
        else
            EXPECT_EQ(g.writes, 0) << c.json;
    }

    JsonObject none;
    // Load and Save both look for the key first, so both raise the message for checking instead of
    // those for getting or saving.
    EXPECT_EQ(ErrorOf([&] { Member("Speed")->Load(&g, none); }), "No object to check!");
    EXPECT_EQ(ErrorOf([&] { Member("Speed")->Save(&g, none); }), "No object to check!");
}

TEST_F(ReflectedMembersTest, SaveSetsMembersInPlaceAndAppendsMissingOnes)
{
    Gadget g;
    g.speed = 0.5f;
    g.label = "lamp";
    g.direction = 3;
    g.layout = -1;
    // These three keys keep their order and get new values, the integer 7 becoming 0.5. The other
    // seven follow in the order of the member list.
    JsonObject json = Json(R"({"Direction": "Up", "Label": "old", "Speed": 7})");
    for (ModifiableMemberInternal* member : Gadget::GetMembers())
        member->Save(&g, json);
    EXPECT_EQ(Printed(json),
              "{\n    \"Direction\": \"Down\",\n    \"Label\": \"lamp\",\n    \"Speed\": 0.5,\n"
              "    \"Offset\": [0.0, 0.0],\n"
              "    \"Tint\": [1.0, 1.0, 1.0],\n"
              "    \"Color\": [1.0, 1.0, 1.0, 1.0],\n"
              "    \"On\": false,\n    \"Layout\": \"\",\n    \"Count\": 0,\n    \"Mask\": 0\n}\n");

    // What Save wrote, Load reads back as it was.
    Gadget copy;
    // Values that differ from the saved ones, so that equality afterwards can only come from
    // loading.
    copy.speed = 9.0f;
    copy.direction = 0;
    copy.layout = 1;
    for (ModifiableMemberInternal* member : Gadget::GetMembers())
        member->Load(&copy, json);
    for (ModifiableMemberInternal* member : Gadget::GetMembers())
    {
        // g has layout -1, saved as "", and loading that leaves copy at 1, so the two rightly
        // differ here.
        if (member->name != "Layout") // "" keeps the choice the object had
        {
            EXPECT_TRUE(member->Equals(&g, &copy)) << member->name;
        }
    }

    JsonObject wrong = Json(R"({"Speed": "fast"})");
    // Save over a member of the wrong type names "a float", where Load names "a double" for the
    // same text.
    EXPECT_EQ(ErrorOf([&] { Member("Speed")->Save(&g, wrong); }),
              "Speed in object object" + std::to_string(made) + " is not actually a float");
}

TEST_F(ReflectedMembersTest, EqualsComparesEachFormAndNeverEqualsNullOrNaN)
{
    Gadget a;
    Gadget b;
    EXPECT_TRUE(Member("Speed")->Equals(&a, &b));
    // Null on either side compares as unequal instead of being read.
    EXPECT_FALSE(Member("Speed")->Equals(&a, nullptr));
    EXPECT_FALSE(Member("Speed")->Equals(nullptr, &a));

    a.speed = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Member("Speed")->Equals(&a, &a)); // a NaN equals nothing, not even itself
    // One NaN component is enough to make the whole vector unequal.
    a.color.w = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Member("Color")->Equals(&a, &a));
    // Only b is changed, so this compares 0 in a with -0 in b.
    b.offset.y = -0.0f;
    EXPECT_TRUE(Member("Offset")->Equals(&a, &b)); // 0 and -0 are one number

    b.label = "other";
    b.count = 4;
    EXPECT_FALSE(Member("Label")->Equals(&a, &b));
    EXPECT_FALSE(Member("Count")->Equals(&a, &b));

    // DropDowns compare by their selected index only, whatever their options.
    NeoMember<DropDown, DropDown, const DropDown&> self(
        "Self", [](const DropDown& d) -> const DropDown& { return d; },
        [](DropDown& d, const DropDown& v) { d = v; });
    DropDown left{"A", "B"};
    DropDown right{"X", "Y", "Z"};
    // Index 1 is "B" in one and "Y" in the other, and the lists differ in length, yet the two
    // count as equal.
    left.selected = right.selected = 1;
    EXPECT_TRUE(self.Equals(&left, &right));
    right.selected = 2;
    EXPECT_FALSE(self.Equals(&left, &right));
}

TEST_F(ReflectedMembersTest, CopyGivesTheSourceValueAndDoesNothingOntoItself)
{
    Gadget source;
    source.speed = 3.0f;
    source.label = "copied";
    source.direction = 2;
    Gadget destination;
    for (ModifiableMemberInternal* member : Gadget::GetMembers())
    {
        // Reset on each pass, because copying to destination and comparing read the source.
        source.reads = source.writes = 0;
        // Copying an object onto itself must call neither the getter nor the setter.
        member->Copy(&source, &source);
        EXPECT_EQ(source.reads + source.writes, 0) << member->name;
        member->Copy(&destination, &source);
        EXPECT_TRUE(member->Equals(&destination, &source)) << member->name;
    }
    // Looks at the fields directly, so the check does not rest on Equals and the getters alone.
    EXPECT_EQ(destination.label, "copied");
    EXPECT_EQ(destination.direction, 2);
}

TEST_F(ReflectedMembersTest, EditCachesTheShownValueAndClonesStartEmpty)
{
    Gadget g;
    g.speed = 4.0f;
    // The cache belongs to the member, not to the gadget, so the steps below depend on their
    // order.
    ModifiableMemberInternal* speed = Member("Speed");
    EXPECT_FALSE(speed->Edit(&g)); // no widget changed anything
    EXPECT_EQ(g.writes, 0);
    // Edit stored the value it showed, 4, even though it reported no change.
    EXPECT_TRUE(speed->EqualsCached(&g));
    g.speed = 5.0f;
    EXPECT_FALSE(speed->EqualsCached(&g)); // the cache holds the value from before the change

    // Clone hands over a plain pointer that the caller must delete, which the unique_ptr does
    // here.
    std::unique_ptr<ModifiableMemberInternal> clone(speed->Clone());
    EXPECT_EQ(clone->name, "Speed");
    EXPECT_NE(clone->id, speed->id);
    // The counter holds the next id to give out, so the newest member has the one before it.
    EXPECT_EQ(clone->id, ModifiableMemberInternal::idCounter - 1);
    g.speed = 0.0f;
    // The clone does not take over the 4 cached by its source, which is why 0 matches the clone
    // and not speed.
    EXPECT_TRUE(clone->EqualsCached(&g)); // an empty cache holds 0
    EXPECT_FALSE(speed->EqualsCached(&g));

    const auto address = static_cast<long long>(reinterpret_cast<intptr_t>(&g));
    // Id and address follow each other without a separator: id 12 and address 3456 would give
    // "Speed##123456". Together they tell apart the same member shown for two objects.
    EXPECT_EQ(speed->EditLabel(&g), "Speed##" + std::to_string(speed->id) + std::to_string(address));
}

namespace
{

// Two small classes whose lists are built in one test only: a base and a class derived from it.
struct Lamp
{
    float brightness = 1.0f;
    bool lit = true;
    float GetBrightness() const { return brightness; }
    void SetBrightness(float v) { brightness = v; }
    bool GetLit() const { return lit; }
    void SetLit(bool v) { lit = v; }

    static const MemberList& GetMembers()
    {
        static const MemberList list = []
        {
            static NeoMember b("Brightness", &Lamp::GetBrightness, &Lamp::SetBrightness);
            static NeoMember l("Lit", &Lamp::GetLit, &Lamp::SetLit);
            // A second member of the same name, there to show that changing visibility by name
            // stops at the first match.
            static NeoMember twin("Lit", &Lamp::GetLit, &Lamp::SetLit);
            return MemberList{&b, &l, &twin};
        }();
        return list;
    }
};

// Adds one field to Lamp, so its list shows what a derived class inherits and what it adds.
struct Lantern : Lamp
{
    std::string fuel = "oil";
    const std::string& GetFuel() const { return fuel; }
    void SetFuel(const std::string& v) { fuel = v; }

    static const MemberList& GetMembers()
    {
        static const MemberList list = []
        {
            MemberList members;
            // Cloning must come before the class's own members are added, since it replaces what
            // the list holds. It gives three clones, and Fuel follows as the fourth.
            CloneMembers(members, Lamp::GetMembers());
            static NeoMember f("Fuel", &Lantern::GetFuel, &Lantern::SetFuel);
            members.push_back(&f);
            return members;
        }();
        return list;
    }
};

} // namespace

// The order of the steps is part of the test: Lamp's visibility is changed before Lantern's list
// is first asked for, because clones take over visibility at the moment that list is built.
TEST(MemberLists, AreBuiltOncePerClassAndDerivedListsStartWithClonesOfTheBase)
{
    const MemberList& base = Lamp::GetMembers();
    EXPECT_EQ(&base, &Lamp::GetMembers());

    // The first of two members of one name is the one changed; an unknown name changes nothing.
    SetMemberVisible(base, "Lit", false);
    SetMemberVisible(base, "Nothing", false);
    EXPECT_TRUE(base[0]->visible);
    EXPECT_FALSE(base[1]->visible);
    EXPECT_TRUE(base[2]->visible);

    // The first call, which builds the list while Lamp's first "Lit" is hidden.
    const MemberList& derived = Lantern::GetMembers();
    EXPECT_EQ(&derived, &Lantern::GetMembers());
    ASSERT_EQ(derived.size(), 4u);
    for (size_t i = 0; i < base.size(); ++i)
    {
        // The clones are separate objects, not the base's own pointers.
        EXPECT_NE(derived[i], base[i]);
        EXPECT_EQ(derived[i]->name, base[i]->name);
        EXPECT_EQ(derived[i]->visible, base[i]->visible); // as they were when the list was built
    }
    EXPECT_EQ(derived[3]->name, "Fuel");

    // The clones are the derived class's own: visibility changes stay on their side.
    SetMemberVisible(derived, "Brightness", false);
    SetMemberVisible(base, "Lit", true);
    EXPECT_TRUE(base[0]->visible);
    // The clone stays hidden although the base's "Lit" was just shown again.
    EXPECT_FALSE(derived[1]->visible);

    // The base members work on derived objects.
    Lantern lantern;
    Lamp lamp;
    lamp.brightness = 0.25f;
    // The cast gives the address of the Lamp part, which is what a member made for Lamp works on.
    derived[0]->Copy(static_cast<Lamp*>(&lantern), &lamp);
    EXPECT_EQ(lantern.brightness, 0.25f);

    // Cloning a list onto itself leaves it untouched; cloning again replaces the clones it made.
    MemberList again = derived;
    CloneMembers(again, again);
    EXPECT_EQ(again, derived);
    MemberList copies;
    CloneMembers(copies, base);
    // Replaces the three clones from the line before, so the list ends with four members and not
    // seven.
    CloneMembers(copies, derived);
    ASSERT_EQ(copies.size(), derived.size());
    EXPECT_EQ(copies[3]->name, "Fuel");
}

// Matching is exact, so "up" is refused where "Up" is found, and with A, B, A the text "A" picks
// index 0 even when another is selected. An empty text keeps the current index, including -1, and
// with no options any other text is refused.
TEST(DropDownChoice, SelectsTheFirstExactMatchAndRefusesOthers)
{
    const struct
    {
        std::vector<std::string> options;
        int selected;
        const char* text;
        int expected;
        bool raises;
    } cases[] = {
        {{"Right", "Up", "Left", "Down"}, -1, "Up", 1, false},
        {{"Right", "Up", "Left", "Down"}, 0, "up", 0, true},
        {{"Right", "Up", "Left", "Down"}, 2, "", 2, false},
        {{"Right", "Up", "Left", "Down"}, -1, "", -1, false},
        {{"A", "B", "A"}, 1, "A", 0, false},
        {{}, -1, "A", -1, true},
    };
    for (const auto& c : cases)
    {
        DropDown d(c.options);
        d.selected = c.selected;
        EXPECT_EQ(ErrorOf([&] { d.SetChoice(c.text); }),
                  c.raises ? "Bad index for DropDown choice!" : "(no error)")
            << c.text;
        // Checked after a refusal as well: the earlier selection must survive it.
        EXPECT_EQ(d.selected, c.expected) << c.text;
    }
    // Each option is followed by a NUL, so the length is 9 + 1 + 12 + 1 = 23. It is given
    // explicitly because the text contains NULs.
    EXPECT_EQ(DropDown({"Rectangle", "Line Segment"}).GetComboItems(),
              std::string("Rectangle\0Line Segment\0", 23));
    // An empty option adds only its NUL, which makes 2 + 1 + 2 = 5 characters.
    EXPECT_EQ(DropDown({"A", "", "B"}).GetComboItems(), std::string("A\0\0B\0", 5));
    EXPECT_EQ(DropDown().selected, -1);
}
