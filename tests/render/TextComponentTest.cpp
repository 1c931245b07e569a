/*
 * Checks the Text component as data, without drawing: its defaults, its member list, its JSON
 * form, its clone and its creation by type name. Most tests go through GetMembers, the one list
 * whose entries load, save and compare the fields, so a field is covered by the loops here only if
 * it has a member. JSON comes from Document, which parses a literal into the document cache and
 * returns its root object. The draw position option lists and the component factories are static,
 * so their state carries over from one test to the next.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/EditSettings.h"
#include "data/JsonObject.h"
#include "data/NeoMember.h"
#include "data/Serialization.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"
#include "render/Text.h"
#include "tests/support/MemberNamed.h"

using namespace VLMEngine;
using VLMEngine::Testing::MemberNamed;

namespace
{

// The root object of a cached document made from `json`, under a name of its own.
JsonObject Document(const std::string& json)
{
    // Documents are cached by path, so the counter gives each call a path that no earlier call has
    // used.
    static int serial = 0;
    const std::string path = "text-component-test-" + std::to_string(++serial) + ".json";
    // Parsing has to come first, because the JsonObject below finds its document by path. EXPECT
    // is used since ASSERT works only in functions that return void.
    EXPECT_NE(Serialization::ParseDocument(path, json), nullptr) << json;
    return JsonObject(path, 0);
}

TEST(TextComponentTest, StartsWithTheDefaultLook)
{
    const Text text;
    EXPECT_EQ(text.typeName, "Text");
    EXPECT_EQ(text.content, "Sample text");
    EXPECT_EQ(text.color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(text.shadowColor, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(text.offset, glm::vec2(0, 0));
    EXPECT_EQ(text.scale, 1.0f);
    EXPECT_EQ(text.maximumLineLength, 0.0f);
    EXPECT_EQ(text.horizontalDrawPosition, 0);
    EXPECT_EQ(text.verticalDrawPosition, 0);
    EXPECT_FALSE(text.shadow);
    EXPECT_EQ(text.GetOwner(), nullptr);
}

TEST(TextComponentTest, ListsItsMembersInOrderWithColourWidgetsForTheColours)
{
    Text text;
    std::vector<std::string> names;
    for (const ModifiableMemberInternal* member : text.GetMembers())
        names.push_back(member->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Text", "Offset", "Scale", "Horizontal Draw Position",
                                               "Vertical Draw Position", "Color", "Shadow Color",
                                               "Maximum Line Length", "Shadow"}));
    for (const char* name : {"Color", "Shadow Color"})
    {
        // The cast succeeds only if the template arguments match the member's declared types
        // exactly, so it also pins how the colours are stored and edited.
        auto* color = dynamic_cast<NeoMember<Text, glm::vec4, glm::vec4>*>(MemberNamed(text, name));
        ASSERT_NE(color, nullptr) << name;
        EXPECT_EQ(color->settings.flags, EditFlags::Color);
    }
    // One list for the class, built once.
    EXPECT_EQ(&text.GetMembers(), &Text().GetMembers());
}

TEST(TextComponentTest, DrawPositionsOfferTheirOptionsWithIndexOneAboveTheValue)
{
    EXPECT_EQ(Text::horizontalDrawPositions.options,
              (std::vector<std::string>{"From left", "From center", "From right"}));
    EXPECT_EQ(Text::verticalDrawPositions.options,
              (std::vector<std::string>{"From bottom", "From center", "From top"}));

    Text text;
    auto* horizontal =
        dynamic_cast<NeoMember<Text, DropDown, DropDown>*>(MemberNamed(text, "Horizontal Draw Position"));
    auto* vertical =
        dynamic_cast<NeoMember<Text, DropDown, DropDown>*>(MemberNamed(text, "Vertical Draw Position"));
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    // The fields hold -1, 0 or 1 while a list index starts at 0, so -1 is "From left" at index 0
    // and 1 is "From right" at index 2.
    for (int value = -1; value <= 1; ++value)
    {
        SCOPED_TRACE(value);
        text.horizontalDrawPosition = static_cast<int8_t>(value);
        // The vertical value gets the opposite sign, so a getter that read the wrong field would
        // be noticed for -1 and 1.
        text.verticalDrawPosition = static_cast<int8_t>(-value);
        const DropDown h = horizontal->getter(text);
        EXPECT_EQ(h.selected, value + 1);
        EXPECT_EQ(h.options.size(), 3u);
        // The shared option list carries the selection too.
        EXPECT_EQ(Text::horizontalDrawPositions.selected, value + 1);
        EXPECT_EQ(vertical->getter(text).selected, -value + 1);

        // The setter is given a copy of the shared list with another selection and turns the index
        // back into a value: index 2 is stored as 1. As the field held -value until now, it has to
        // change for -1 and 1.
        DropDown choice = Text::verticalDrawPositions;
        choice.selected = value + 1;
        vertical->setter(text, choice);
        EXPECT_EQ(text.verticalDrawPosition, value);
    }
}

TEST(TextComponentTest, ReadsAndWritesEveryMember)
{
    JsonObject json = Document(R"({
        "Text": "Peaches: 0",
        "Offset": [0.25, -2],
        "Scale": 1.5,
        "Horizontal Draw Position": "From right",
        "Vertical Draw Position": "From bottom",
        "Color": [1, 0.5, 0.25, 0.75],
        "Shadow Color": [0.1, 0.2, 0.3, 0.4],
        "Maximum Line Length": 0.3,
        "Shadow": true
    })");
    Text text;
    for (ModifiableMemberInternal* member : text.GetMembers())
        member->Load(&text, json);
    EXPECT_EQ(text.content, "Peaches: 0");
    EXPECT_EQ(text.offset, glm::vec2(0.25f, -2.0f));
    EXPECT_EQ(text.scale, 1.5f);
    // "From right" is at index 2, which gives 2 - 1 = 1, and "From bottom" at index 0 gives -1.
    EXPECT_EQ(text.horizontalDrawPosition, 1);
    EXPECT_EQ(text.verticalDrawPosition, -1);
    EXPECT_EQ(text.color, glm::vec4(1, 0.5f, 0.25f, 0.75f));
    EXPECT_EQ(text.shadowColor, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(text.maximumLineLength, 0.3f);
    EXPECT_TRUE(text.shadow);

    // Written back, the draw positions are stored as their option texts.
    JsonObject saved = Document("{}");
    for (ModifiableMemberInternal* member : text.GetMembers())
        member->Save(&text, saved);
    EXPECT_EQ(saved.GetDropDownText("Horizontal Draw Position"), "From right");
    EXPECT_EQ(saved.GetDropDownText("Vertical Draw Position"), "From bottom");
    // A fresh Text starts from the defaults, which differ from the loaded values in every member,
    // so one that was not saved or not read again fails the comparison below.
    Text reread;
    for (ModifiableMemberInternal* member : reread.GetMembers())
        member->Load(&reread, saved);
    for (ModifiableMemberInternal* member : text.GetMembers())
        EXPECT_TRUE(member->Equals(&text, &reread)) << member->name;
}

TEST(TextComponentTest, AMissingMemberKeepsItsValueAndABadOptionIsRefused)
{
    // One document serves both halves of the test: it has an option that is not in the list, and
    // it has no "Text" key.
    JsonObject json = Document(R"({"Horizontal Draw Position": "From nowhere"})");
    Text text;
    // Not the default 0, so a refused load that reset the field would be noticed.
    text.horizontalDrawPosition = -1;
    EXPECT_ANY_THROW(MemberNamed(text, "Horizontal Draw Position")->Load(&text, json));
    EXPECT_EQ(text.horizontalDrawPosition, -1);
    MemberNamed(text, "Text")->Load(&text, json);
    EXPECT_EQ(text.content, "Sample text");
}

TEST(TextComponentTest, ACloneCopiesEveryFieldAndIsUnattached)
{
    GameObject object(ObjectState::Active);
    auto* text = new Text();
    object.AddComponent(text);
    // Each field gets a value other than its default, so one that Clone forgot would differ in the
    // comparison below.
    text->content = "Resume";
    text->color = {0.5f, 0.25f, 1, 0.5f};
    text->shadowColor = {1, 0, 0, 1};
    text->offset = {3, 4};
    text->scale = 2;
    text->maximumLineLength = 0.5f;
    text->horizontalDrawPosition = -1;
    text->verticalDrawPosition = 1;
    text->shadow = true;

    // Clone returns a new object that the caller must delete. Its owner is null although the
    // original is attached, so it can be added to another object.
    const std::unique_ptr<Text> copy(text->Clone());
    EXPECT_EQ(copy->GetOwner(), nullptr);
    for (ModifiableMemberInternal* member : text->GetMembers())
        EXPECT_TRUE(member->Equals(text, copy.get())) << member->name;
}

TEST(TextComponentTest, IsBuiltFromAnObjectsComponentsByTypeName)
{
    // Another test may have filled or emptied the static tables, so the types are registered only
    // when there are none.
    if (GameObjectManager::componentFactories.empty())
        GameObjectManager::RegisterComponentTypes();
    ASSERT_TRUE(GameObjectManager::componentFactories.contains("Text"));

    // The key under "Components" is the type name that selects the factory, and its value holds
    // the members to load. "Horizontal Draw Position" is left out, so it keeps its default of 0.
    JsonObject entry =
        Document(R"({"Components": {"Text": {"Text": "Play", "Vertical Draw Position": "From top"}}})");
    GameObject object(ObjectState::Active);
    object.ReadComponents(entry);
    const Text* text = object.GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->content, "Play");
    EXPECT_EQ(text->verticalDrawPosition, 1);
    EXPECT_EQ(text->horizontalDrawPosition, 0);
}

} // namespace
