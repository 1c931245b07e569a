// The Archetypes tab: an edited value reaches only the scene objects that still follow the archetype
// (also while one field is typed into over several frames), components added and removed across the
// objects made from an archetype, new archetypes, and the archetype writer.

#include <cfloat>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "HeadlessImGui.h"
#include "data/ModifiableMemberInternal.h"
#include "editor/ETArchetypes.h"
#include "editor/EditorPopupFlags.h"
#include "render/CameraViewable.h"
#include "tests/support/EventCounter.h"

namespace EditorTest
{
namespace
{

// Feeds mouse and key state into ImGui's IO, draws the tab, and then reads the outcome from the
// object stores and the tab's static flags. Where the widgets don't matter, the tests call the
// tab's static functions directly. In the widget tests LocateMember supplies the point to click,
// and Tap and Type then work on the field that the click made active. One input state lasts one
// frame, so a click or a key stroke takes two frames.
class ArchetypesTabTest : public EditorStoreTest
{
protected:
    // The selection, the carry-over and the popup flag are static and would reach the next test.
    // They are let go before the base class tears down, so that none of them still refers to an
    // object which that step may remove.
    void TearDown() override
    {
        ETArchetypes::selection = nullptr;
        ETArchetypes::EndCarryOver();
        EditorPopupFlags::addPopupOpen = false;
        EditorStoreTest::TearDown();
    }

    // Gives null for an object without a Dial, and the callers use the result unchecked, so it
    // suits only objects such as those of Lamp and Post.
    static Dial* DialOf(const GameObject* object) { return object->GetComponent<Dial>(); }

    // One frame of the tab alone, in a plain window, with the mouse at `mouse`.
    void Frame(ImVec2 mouse = ImVec2(-FLT_MAX, -FLT_MAX), bool down = false)
    {
        // ImGui reads -FLT_MAX as having no mouse, so a frame with the defaults hovers nothing.
        // Mouse state has to be set before the frame starts, because ImGui finds presses and
        // releases there by comparing it with the previous frame.
        imgui.IO().MousePos = mouse;
        imgui.IO().MouseDown[0] = down;
        imgui.FrameInWindow([&] { tab.Draw(); });
    }

    // Where the mouse hovers the (first) number field of `member` on `component`, in the properties region.
    std::optional<ImVec2> LocateMember(ModifiableMemberInternal* member, Component* component)
    {
        // A first frame makes the region active and gives it a place and an ID, both needed below.
        Frame();
        ImGuiWindow* region = nullptr;
        for (ImGuiWindow* candidate : GImGui->Windows)
            if (candidate->Active &&
                std::string(candidate->Name).find("Archetype Properties") != std::string::npos)
                region = candidate;
        if (region == nullptr)
            return std::nullopt;
        // Number fields are laid out one per component, each under its index.
        const int first = 0;
        // Rebuilds the widget's ID as ImGui nests them: the label is hashed with the region's ID
        // as seed, then the index with that result as seed. The index goes in as the bytes of an
        // int; hashed as text it would match no widget.
        const ImGuiID id =
            ImHashData(&first, sizeof(first), ImHashStr(member->EditLabel(component).c_str(), 0, region->ID));
        // Each step draws a frame, since HoveredId is known only after the widget has been drawn
        // under the mouse. A field scrolled out of the region is not found and gives nullopt; on
        // success the mouse is left on the field.
        for (float y = region->Pos.y + 1.0f; y < region->Pos.y + region->Size.y; y += 2.0f)
        {
            Frame(ImVec2(region->Pos.x + 40.0f, y));
            if (GImGui->HoveredId == id)
                return ImVec2(region->Pos.x + 40.0f, y);
        }
        return std::nullopt;
    }

    // Press and release need a frame each, or ImGui would never see the key down. Passing the
    // current position keeps the mouse where it was.
    void Tap(int key)
    {
        imgui.Press(key);
        Frame(imgui.IO().MousePos);
        imgui.Release(key);
        Frame(imgui.IO().MousePos);
    }

    void Type(const std::string& text)
    {
        // One character a frame, as a person types: each one is an edit of its own.
        for (char c : text)
        {
            imgui.IO().AddInputCharacter(static_cast<unsigned char>(c));
            Frame(imgui.IO().MousePos);
        }
    }

    HeadlessImGui imgui;
    ETArchetypes tab;
};

// An object counts as a follower by the value it holds when the edit begins: 3 for `follower`,
// against 4 and 9 for the two that differ. Comparing afresh at each keystroke would fail here,
// because at the step from 4 to 45 `passedOver` would match the archetype and be swept along.
TEST_F(ArchetypesTabTest, AnEditReachesOnlyTheObjectsThatFollowedTheArchetype)
{
    GameObject* lamp = Archetype("Lamp");
    Dial* archetypeDial = DialOf(lamp);
    ASSERT_EQ(archetypeDial->value, 3);
    GameObject* follower = FromArchetype("Lamp");
    GameObject* passedOver = FromArchetype("Lamp");
    GameObject* own = FromArchetype("Lamp");
    GameObject* other = FromArchetype("Post");
    DialOf(passedOver)->value = 4; // equal to a value the archetype passes on its way
    DialOf(own)->value = 9;
    DialOf(other)->value = 3; // the same value, another archetype
    DialOf(follower)->label = "cold";

    VLMEngine::Testing::EventCounter edits("ModifiableMember Edited");
    ETArchetypes::selection = lamp;
    ModifiableMemberInternal* value = archetypeDial->GetMembers()[0];
    const std::optional<ImVec2> field = LocateMember(value, archetypeDial);
    ASSERT_TRUE(field);
    Frame(*field, true);
    Frame(*field, false);
    // End puts the caret behind the 3 and Backspace empties the field. The empty text is no edit,
    // so the 4 and the 5 alone make up the count of 2 expected below.
    Tap(ImGuiKey_End);
    Tap(ImGuiKey_Backspace);
    Type("45"); // the archetype holds 4, then 45
    ASSERT_EQ(archetypeDial->value, 45);
    EXPECT_EQ(DialOf(follower)->value, 45);
    EXPECT_EQ(DialOf(passedOver)->value, 4) << "its own value was kept";
    EXPECT_EQ(DialOf(own)->value, 9);
    EXPECT_EQ(DialOf(other)->value, 3);
    EXPECT_EQ(DialOf(follower)->label, "cold") << "only the edited member is carried over";
    EXPECT_EQ(edits.count, 2) << "each typed character is an edit";

    // Let go, then a second edit finds its followers afresh.
    Tap(ImGuiKey_Enter);
    Frame(*field, true);
    Frame(*field, false);
    Tap(ImGuiKey_End);
    // Leaves 4 of the 45, so the archetype again passes through the value `passedOver` holds
    // before it reaches 44. Only `follower`, at 45 when this edit began, may move with it.
    Tap(ImGuiKey_Backspace);
    Type("4");
    ASSERT_EQ(archetypeDial->value, 44);
    EXPECT_EQ(DialOf(follower)->value, 44);
    EXPECT_EQ(DialOf(passedOver)->value, 4);
    EXPECT_EQ(DialOf(own)->value, 9);
}

TEST_F(ArchetypesTabTest, ComponentsAddedAndRemovedReachTheObjectsMadeFromTheArchetype)
{
    GameObject* post = Archetype("Post");
    GameObject* plain = FromArchetype("Post");
    GameObject* withOwn = FromArchetype("Post");
    // This object has the component before the archetype gets it, so the add must neither replace
    // it nor put a clone in its place.
    auto* ownViewable = new CameraViewable();
    withOwn->AddComponent(ownViewable);
    GameObject* stranger = FromArchetype("Lamp");

    ETArchetypes::AddComponent(post, "CameraViewable");
    ASSERT_NE(post->GetComponent<CameraViewable>(), nullptr);
    ASSERT_NE(plain->GetComponent<CameraViewable>(), nullptr);
    EXPECT_NE(plain->GetComponent<CameraViewable>(), post->GetComponent<CameraViewable>()) << "a clone";
    EXPECT_EQ(withOwn->GetComponent<CameraViewable>(), ownViewable) << "its own one stays";
    // Lamp already brings a CameraViewable besides Transform and Dial, so the count, not the mere
    // presence, shows that nothing was added.
    EXPECT_EQ(stranger->components.size(), 3u) << "another archetype's object is not touched";

    // A component that keeps its objects on layer 0; taking it away brings them back to layer 2.
    ETArchetypes::AddComponent(post, "Player");
    EXPECT_EQ(plain->layer, 0);
    ETArchetypes::RemoveComponent(post, post->GetComponentByName("Player"));
    for (const GameObject* object : {plain, withOwn})
    {
        EXPECT_EQ(object->GetComponentByName("Player"), nullptr);
        EXPECT_EQ(object->layer, 2);
    }
    EXPECT_EQ(post->GetComponentByName("Player"), nullptr);

    ETArchetypes::RemoveComponent(post, post->GetComponent<CameraViewable>());
    EXPECT_EQ(withOwn->GetComponent<CameraViewable>(), nullptr) << "matched by type name, so its own goes";
    EXPECT_NE(stranger->GetComponent<CameraViewable>(), nullptr);

    // A name that stands for no component must leave the archetype as it was, without failing.
    ETArchetypes::AddComponent(post, "NoSuchComponent");
    EXPECT_EQ(post->components.size(), 2u) << "Transform and Dial";
}

TEST_F(ArchetypesTabTest, NewArchetypesNeedAFreeName)
{
    // Only archetype names stand in the way of a new archetype. A scene object bearing the name
    // does not, which is why the third case succeeds.
    GameObject* lamp = FromArchetype("Lamp");
    lamp->name = "OnlyInTheScene";
    struct Case
    {
        const char* name;
        bool made;
    } cases[] = {{"Lamp", false}, {"", false}, {"OnlyInTheScene", true}, {"Crate", true}, {"Crate", false}};
    // The cases build on each other and must run in this order: Crate is free the first time and
    // taken the second.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Measured for each case, as the archetypes made by earlier cases stay in the store.
        const size_t before = GameObjectManager::archetypes.size();
        EXPECT_EQ(ETArchetypes::CreateArchetype(c.name), c.made);
        EXPECT_EQ(GameObjectManager::archetypes.size(), before + (c.made ? 1 : 0));
        if (!c.made)
            continue;
        GameObject* made = Archetype(c.name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(ETArchetypes::selection, made);
        EXPECT_EQ(made->state, ObjectState::Archetype);
        EXPECT_EQ(made->position, glm::vec2(0.0f, 0.0f));
        ASSERT_EQ(made->components.size(), 1u);
        EXPECT_NE(made->GetComponent<Transform>(), nullptr);
        EXPECT_EQ(GameObjectManager::archetypeNames.back(), c.name) << "offered to new objects at once";
    }

    // Through the popup: a taken name shows the message and keeps the popup open; a free one closes it
    // and the next popup starts afresh.
    const auto clickCreate = [this]
    {
        Frame();
        ImGuiWindow* popup = HeadlessImGui::DrawnWindow("Add New Archetype");
        // Failure is returned, not asserted: gtest's ASSERT macros leave the function with a plain
        // return, which a lambda yielding bool cannot do. The callers assert on the result.
        if (popup == nullptr)
            return false;
        const ImGuiID create = ImHashStr("Create", 0, popup->ID);
        for (float y = popup->Pos.y + 1.0f; y < popup->Pos.y + popup->Size.y; y += 3.0f)
        {
            Frame(ImVec2(popup->Pos.x + 20.0f, y));
            if (GImGui->HoveredId == create)
            {
                // An ImGui button acts when the mouse is released over it, so the name is judged
                // during the second of these frames.
                Frame(ImVec2(popup->Pos.x + 20.0f, y), true);
                Frame(ImVec2(popup->Pos.x + 20.0f, y), false);
                return true;
            }
        }
        return false;
    };
    // Raising the flag is enough for the next frame to draw the popup. The names are put straight
    // into the static field, without typing.
    EditorPopupFlags::addPopupOpen = true;
    // An empty name is said to be empty, not taken.
    ETArchetypes::newArchetypeName = "";
    ASSERT_TRUE(clickCreate());
    EXPECT_TRUE(ETArchetypes::nameEmptyShown);
    EXPECT_FALSE(ETArchetypes::nameTakenShown);
    EXPECT_TRUE(EditorPopupFlags::addPopupOpen);
    ETArchetypes::newArchetypeName = "Post";
    ASSERT_TRUE(clickCreate());
    EXPECT_TRUE(ETArchetypes::nameTakenShown);
    // The two messages exclude each other, so the one left from the empty name has to go when the
    // other appears.
    EXPECT_FALSE(ETArchetypes::nameEmptyShown);
    EXPECT_TRUE(EditorPopupFlags::addPopupOpen);
    // The message came up with the click, so one more frame lets the popup be laid out with it
    // before it is measured.
    Frame();
    EXPECT_TRUE(HeadlessImGui::ShowsAll(HeadlessImGui::DrawnWindow("Add New Archetype")))
        << "the message whole";
    ETArchetypes::newArchetypeName = "Shelf";
    ASSERT_TRUE(clickCreate());
    EXPECT_FALSE(EditorPopupFlags::addPopupOpen);
    EXPECT_NE(Archetype("Shelf"), nullptr);
    EXPECT_EQ(ETArchetypes::newArchetypeName, "NewObject");
    EXPECT_FALSE(ETArchetypes::nameTakenShown);
    EXPECT_FALSE(ETArchetypes::nameEmptyShown);
}

// Crate is created last and still comes out as Archetype0, so the keys follow the order of names
// and not that of creation. The list already in the document is replaced whole, "Old" included,
// while "Other" beside it stays.
TEST_F(ArchetypesTabTest, TheWriterKeepsNameOrderAndContiguousKeys)
{
    ASSERT_TRUE(ETArchetypes::CreateArchetype("Crate"));
    Archetype("Post")->SetPosition(glm::vec2(5.0f, -6.0f));
    JsonObject root =
        VLMEngine::Testing::Document(R"({"Archetypes": {"Archetype0": {"Name": "Old"}}, "Other": 1})");
    ETArchetypes::WriteArchetypes(root);

    EXPECT_TRUE(root.Has("Other"));
    const JsonObject list = root.GetObject("Archetypes");
    EXPECT_TRUE(SameJson(*list.value, R"({
        "Archetype0": {"Name": "Crate", "Pos": [0, 0], "Components": {"Transform": {"Is Gui Object": false, "Offset": [0, 0], "Scale": [1, 1], "Rotation": 0}}},
        "Archetype1": {"Name": "Lamp", "Pos": [10, 20], "Components": {
            "Transform": {"Is Gui Object": false, "Offset": [0, 0], "Scale": [1, 1], "Rotation": 0},
            "Dial": {"Value": 3, "Label": "warm", "Ratio": 0.5},
            "CameraViewable": {"ParalaxScale": [0.5, 0.5], "IsCameraFocus": false}}},
        "Archetype2": {"Name": "Post", "Pos": [5, -6], "Components": {
            "Transform": {"Is Gui Object": false, "Offset": [0, 0], "Scale": [1, 1], "Rotation": 0},
            "Dial": {"Value": 1, "Label": "", "Ratio": 0}}}
    })"))
        << "members of Transform and CameraViewable as this build writes them";
}

} // namespace
} // namespace EditorTest

namespace EditorTest
{
namespace
{

// JSON has no number for NaN or infinity, so such a member is dropped alone and Value of the same
// Dial is still written. In name order Archetype0 is Lamp with the infinity and Archetype1 is Post
// with the NaN, so both kinds are checked.
TEST_F(ArchetypesTabTest, AValueThatIsNoNumberIsLeftOutNotTheWholeFile)
{
    DialOf(Archetype("Post"))->ratio = std::numeric_limits<float>::quiet_NaN();
    DialOf(Archetype("Lamp"))->ratio = std::numeric_limits<float>::infinity();
    JsonObject root = VLMEngine::Testing::Document("{}");
    ETArchetypes::WriteArchetypes(root);
    const JsonObject list = root.GetObject("Archetypes");
    for (const char* key : {"Archetype0", "Archetype1"})
    {
        SCOPED_TRACE(key);
        const JsonObject dial = list.GetObject(key).GetObject("Components").GetObject("Dial");
        EXPECT_FALSE(dial.Has("Ratio"));
        EXPECT_TRUE(dial.Has("Value"));
    }
}

} // namespace
} // namespace EditorTest
