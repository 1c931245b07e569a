// The Inspector tab driven through Dear ImGui's IO: the object list and the selection, renaming, the
// buttons and their popups, components added and removed, the archetype colours, and the unsaved mark that
// every edit sets.

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "EditorDriver.h"
#include "EditorTestSupport.h"
#include "editor/ETChildObjects.h"
#include "editor/StyleColorsGreen.h"
#include "render/CameraViewable.h"
#include "tests/support/EventCounter.h"

using namespace VLMEngine;
using namespace EditorTest;
using VLMEngine::Testing::EventCounter;

namespace
{

// A member that notes the frame colour its widget is drawn with, and reports one change when asked to.
class ColourProbe : public ModifiableMemberInternal
{
public:
    ColourProbe() : ModifiableMemberInternal("Probe") {}
    // Called once for each time the widget is drawn. The colour is read at that moment, so it
    // shows whatever scheme the Inspector has pushed around this one member.
    bool Edit(void*) override
    {
        seen.push_back(ImGui::GetStyleColorVec4(ImGuiCol_FrameBg));
        // The exchange hands out the pending change and clears it in one go, so setting changeNext
        // makes a single draw report an edit and later draws report none.
        return std::exchange(changeNext, false);
    }
    void Load(void*, const JsonObject&) override {}
    void Save(const void*, JsonObject&) override {}
    void Copy(void*, const void*) override {}
    // The answer is the test's to choose through `equal`, but a null on either side is unequal
    // whatever the flag says.
    bool Equals(const void* a, const void* b) override { return a && b && equal; }
    bool EqualsCached(const void*) override { return true; }
    // A clone starts with an empty record and the default flags; what the tests set on the shared
    // probe does not pass to it.
    ModifiableMemberInternal* Clone() const override { return new ColourProbe(); }

    // One entry per draw, oldest first: back() is the colour of the latest draw.
    std::vector<ImVec4> seen;
    bool equal = true;
    bool changeNext = false;
};

// One probe serves every Probed component and lives until the program ends, so its state would
// carry over from test to test. TearDown resets `seen` and `equal`; changeNext clears itself when
// it is used.
ColourProbe& Probe()
{
    static ColourProbe probe;
    return probe;
}

// A component whose single member is the shared probe, so a test can reach the member without
// looking up the component that is being drawn.
class Probed : public Component
{
public:
    Probed() : Component(ComponentTypeName<Probed>()) {}
    Probed* Clone() const override { return new Probed(*this); }
    const MemberList& GetMembers() override
    {
        // Static, so each call returns the same list and the address of its first entry stays the
        // same. The edit test compares an event's payload with that address.
        static const MemberList list{&Probe()};
        return list;
    }
};

// Puts its owner on the player's update layer as soon as it is attached, as the player does.
class Grounder : public Component
{
public:
    Grounder() : Component(ComponentTypeName<Grounder>()) {}
    Grounder* Clone() const override { return new Grounder(*this); }
    // Runs while the component is being added, so the owner changes its layer in the middle of the
    // Inspector's own handling of the object. That is the situation the layer test needs.
    void Init() override { owner->SetLayer(owner->ComputeLayer()); }
    // Overwrites the layer handed in, whatever it was: 2 becomes 0.
    void ClampLayer(int32_t& layer) override { layer = 0; }
};

class InspectorTest : public EditorStoreTest
{
protected:
    void SetUp() override
    {
        EditorStoreTest::SetUp();
        // Registered so that the add combo offers it by name. Probed is not registered here; the
        // colour test puts it on an archetype by hand.
        GameObjectManager::RegisterComponent<Grounder>();
        driver = std::make_unique<EditorDriver>();
    }
    void TearDown() override
    {
        // The driver goes first, the reverse of SetUp, so that it exists only while the base
        // fixture's store is set up.
        driver.reset();
        Probe().seen.clear();
        Probe().equal = true;
        EditorStoreTest::TearDown();
    }

    // Clicks the list entry of `object`.
    void Select(const GameObject* object)
    {
        // Dear ImGui hides what follows "##" but counts it in the widget's id. With the object's
        // id there, two objects both named "Twin" still have separate entries.
        driver->ClickOn("/Level objects", object->name + "##" + std::to_string(object->id), 20.0f);
    }

    // The objects are announced and deleted as the object manager does after its update pass.
    static void RemoveDead()
    {
        EngineState::paused = false;
        // A temporary manager is enough, since the scene's objects are in a static store that it
        // shares and that outlasts it. Pointers to objects marked dead must not be used after this
        // pass.
        GameObjectManager manager;
        manager.Update(0.0f);
    }

    std::unique_ptr<EditorDriver> driver;
};

} // namespace

TEST_F(InspectorTest, ListsEveryObjectAndSelectsTheOneClicked)
{
    GameObject* first = FromArchetype("Post");
    GameObject* second = FromArchetype("Post");
    first->name = second->name = "Twin";
    EventCounter selected("Editor: Selected GameObject Changed");
    driver->Frame();

    // Two entries of one name are two entries.
    Select(second);
    EXPECT_EQ(ETInspector::selection, second);
    Select(first);
    EXPECT_EQ(ETInspector::selection, first);
    EXPECT_EQ(selected.count, 2);
    // The payload is the address of the static selection pointer, not the object, so a listener
    // reads through it to find the current selection.
    EXPECT_EQ(selected.payloads.back(), &ETInspector::selection);
    EXPECT_TRUE(EngineState::editorOwnsInput) << "the focused list holds the keyboard";
    EXPECT_FALSE(EngineState::editorUnsavedChanges) << "selecting is no edit";

    // The selection goes with its object.
    first->alive = false;
    // Clearing `alive` merely marks the object. This pass deletes it, empties the selection and
    // raises the third event; the frame drawn afterwards has no selected object to show.
    RemoveDead();
    EXPECT_EQ(ETInspector::selection, nullptr);
    EXPECT_EQ(selected.count, 3);
    driver->Frame();
}

TEST_F(InspectorTest, RenamesWithoutEverShorteningAName)
{
    GameObject* object = FromArchetype("Post");
    const std::string longName(180, 'n');
    object->name = longName;
    driver->Frame();
    Select(object);
    // Several frames without typing: drawing the name field must not write a changed or cut name
    // back to the object.
    driver->Frames(3);
    EXPECT_EQ(object->name, longName) << "selecting and drawing leave the name whole";
    EXPECT_FALSE(EngineState::editorUnsavedChanges);

    ASSERT_TRUE(driver->ClickOn("/Object Properties", "Name##gameObject"));
    // The click may leave the caret inside the text; End moves it behind the last letter, so that
    // "X" is appended.
    driver->Tap(ImGuiKey_End);
    driver->Type("X");
    EXPECT_EQ(object->name, longName + "X");
    EXPECT_TRUE(EngineState::editorUnsavedChanges) << "a rename is an edit";

    // Emptied, the field holds no name: the object keeps the last valid one.
    for (size_t i = 0; i < longName.size() + 1; ++i)
        driver->Tap(ImGuiKey_Backspace);
    // The name was 181 characters long, 180 times "n" and the "X", and 181 backspaces were sent.
    // The 180th leaves "n", which is taken; the last leaves nothing, which is refused, so "n"
    // stays.
    EXPECT_EQ(object->name, "n");
}

// A name the field cannot take is not taken silently: the reason shows while the field is being edited,
// goes with the first name that is taken, and goes when the field is left (which shows the kept name).
TEST_F(InspectorTest, ARefusedRenameSaysWhyWhileTheFieldIsEdited)
{
    GameObject* object = FromArchetype("Post");
    object->name = "ab";
    driver->Frame();
    Select(object);
    driver->Frames(2);
    ASSERT_TRUE(driver->ClickOn("/Object Properties", "Name##gameObject"));
    driver->Tap(ImGuiKey_End);

    // The steps share one field, and each starts from the text the step before left there. `name`
    // is what the object holds afterwards, which differs from the field's text whenever `problem`
    // is set.
    struct Step
    {
        const char* what;
        std::function<void()> act;
        const char* name;
        const char* problem;
    } steps[] = {
        {"shortened", [&] { driver->Tap(ImGuiKey_Backspace); }, "a", ""},
        {"emptied", [&] { driver->Tap(ImGuiKey_Backspace); }, "a", "Name cannot be empty!"},
        {"only a blank", [&] { driver->Type(" "); }, "a", "Name cannot be empty!"},
        {"a name again", [&] { driver->Type("Q"); }, " Q", ""},
        {"emptied again",
         [&]
         {
             // The field holds " Q". The first backspace leaves a lone blank and the second leaves
             // nothing; both are refused, so the object keeps " Q", leading blank included.
             driver->Tap(ImGuiKey_Backspace);
             driver->Tap(ImGuiKey_Backspace);
         },
         " Q", "Name cannot be empty!"},
        {"the field left", [&] { driver->Tap(ImGuiKey_Enter); }, " Q", ""},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        // One more frame without input, so the message is checked as a state that lasts while the
        // field is edited and not as a flash at the keystroke.
        driver->Frame();
        EXPECT_EQ(object->name, step.name);
        EXPECT_EQ(ETInspector::renameProblem, step.problem);
    }
}

TEST_F(InspectorTest, MembersEqualToTheArchetypesAreGreenAndEditsAreAnnounced)
{
    // Added before the object is made, so that the object gets a Probed too and its member has a
    // counterpart in the archetype to be compared with.
    GameObjectManager::GetArchetype("Post")->AddComponent(new Probed());
    GameObject* object = FromArchetype("Post");
    driver->Frame();
    Select(object);
    EventCounter edited("ModifiableMember Edited");

    // Both schemes are written into styles of their own. They serve as the expected values and
    // leave the context's current style alone.
    ImGuiStyle dark;
    ImGui::StyleColorsDark(&dark);
    ImGuiStyle green;
    StyleColorsGreen(&green);

    struct Case
    {
        const char* what;
        bool equal;
        ImVec4 expected;
    } cases[] = {{"equal to the archetype's", true, green.Colors[ImGuiCol_FrameBg]},
                 {"its own value", false, dark.Colors[ImGuiCol_FrameBg]}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Probe().equal = c.equal;
        // Emptied before the frame, so that back() below comes from this case's draw and not from
        // an earlier one.
        Probe().seen.clear();
        driver->Frame();
        ASSERT_FALSE(Probe().seen.empty());
        const ImVec4 seen = Probe().seen.back();
        EXPECT_EQ(seen.x, c.expected.x);
        EXPECT_EQ(seen.y, c.expected.y);
        EXPECT_EQ(seen.z, c.expected.z);
        // The scheme is put back for whatever is drawn after the member.
        EXPECT_EQ(ImGui::GetStyle().Colors[ImGuiCol_FrameBg].y, dark.Colors[ImGuiCol_FrameBg].y);
    }
    // Drawing the member in either colour announces nothing; the event is tied to Edit returning
    // true.
    EXPECT_EQ(edited.count, 0);

    Probe().changeNext = true;
    driver->Frame();
    ASSERT_EQ(edited.count, 1);
    const MemberList& members = object->GetComponent<Probed>()->GetMembers();
    EXPECT_EQ(edited.payloads[0], &members[0]);
    EXPECT_TRUE(EngineState::editorUnsavedChanges);
}

TEST_F(InspectorTest, ComponentsAreAddedAndRemovedAndTransformStays)
{
    GameObject* object = FromArchetype("Lamp");
    driver->Frame();
    Select(object);
    // Lists the type names in the order the object stores its components, so the comparisons below
    // check the order as well as the set.
    auto types = [&]
    {
        std::vector<std::string> names;
        for (const Component* component : object->components)
            names.emplace_back(component->typeName);
        return names;
    };
    ASSERT_EQ(types(), (std::vector<std::string>{"CameraViewable", "Dial", "Transform"}));

    // The remove buttons count up in drawing order; Transform has none.
    ImGuiWindow* properties = EditorDriver::Window("/Object Properties");
    // Counting starts at 0: CameraViewable has X##0 and Dial X##1. Transform is drawn without a
    // button, so X##2 does not exist.
    EXPECT_TRUE(driver->Locate(properties, "X##1", -22.0f).has_value());
    EXPECT_FALSE(driver->Locate(properties, "X##2", -22.0f).has_value());
    ASSERT_TRUE(driver->ClickOn("/Object Properties", "X##1", -22.0f));
    EXPECT_EQ(types(), (std::vector<std::string>{"CameraViewable", "Transform"}));
    EXPECT_TRUE(EngineState::editorUnsavedChanges) << "removing a component is an edit";

    // The combo offers what the object lacks, Transform never; choosing one adds it.
    EngineState::editorUnsavedChanges = false;
    // The names stand in one string, each closed by a zero character, the form Dear ImGui's combo
    // reads. Searching with the terminator keeps a longer name that merely starts the same way
    // from matching.
    const std::string addable = object->GetAddableComponentNames();
    EXPECT_EQ(addable.find(std::string("Transform") + '\0'), std::string::npos);
    EXPECT_EQ(addable.find(std::string("CameraViewable") + '\0'), std::string::npos);
    ASSERT_TRUE(driver->ClickOn("/Object Properties", "##76245"));
    ImGuiWindow* combo = EditorDriver::Window("##Combo_");
    ASSERT_NE(combo, nullptr) << "the combo opened";
    // Finds Dial's position in the combo by stepping from one terminator to the next. In
    // "Anchor\0Dial\0" the first compare fails at 0, the next starts at 7 and matches, giving item
    // 1. The 5 is the four letters and the terminator, so it changes with the name. Dial is in the
    // list because it was removed above.
    int dialItem = 0;
    for (size_t at = 0; addable.compare(at, 5, std::string("Dial") + '\0') != 0;
         at = addable.find('\0', at) + 1)
        ++dialItem;
    ASSERT_TRUE(driver->ClickComboItem(dialItem, "Dial"));
    // An added component goes to the end, so Dial now follows Transform instead of standing before
    // it.
    EXPECT_EQ(types(), (std::vector<std::string>{"CameraViewable", "Transform", "Dial"}));
    EXPECT_TRUE(EngineState::editorUnsavedChanges) << "adding a component is an edit";
}

TEST_F(InspectorTest, CloneAndRemoveThroughTheButtons)
{
    GameObject* object = FromArchetype("Lamp");
    // Set on the object itself after it was made, so the clone's value below is checked against
    // the object's current state.
    object->GetComponent<Dial>()->value = 5;
    driver->Frame();
    Select(object);

    driver->ClickInspectorButton(1); // "Clone"
    GameObject* clone = ETInspector::selection;
    ASSERT_NE(clone, object);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(GameObjectManager::sceneObjects.size(), 2u);
    EXPECT_EQ(clone->GetComponent<Dial>()->value, 5);
    // Half of 1280 by 720.
    EXPECT_EQ(clone->position, glm::vec2(640.0f, 360.0f)) << "at the middle of the window";
    EXPECT_TRUE(AuthoredScene::Knows(clone)) << "a clone is saved with the scene";
    EXPECT_TRUE(EngineState::editorUnsavedChanges);

    // "Remove" asks first; the popup alone takes input meanwhile.
    EngineState::editorUnsavedChanges = false;
    driver->ClickInspectorButton(2);
    ASSERT_TRUE(EditorPopupFlags::removePopupOpen);
    driver->Frame();
    // While the popup is open the value keeps the usual 0x400 and adds 0xC0200. The last line of
    // the test checks that the added bits are gone once the popup has closed.
    EXPECT_EQ(driver->window->windowFlags, 0xC0600);
    ASSERT_TRUE(driver->ClickOn("Remove Object", "Remove", 284.0f * 0.5f - 70.0f + 16.0f));
    EXPECT_FALSE(EditorPopupFlags::removePopupOpen);
    // The clone may still be read here because the button marks it dead without deleting it.
    // RemoveDead below frees it.
    EXPECT_FALSE(clone->alive) << "the object manager deletes it at its next pass";
    EXPECT_TRUE(EngineState::editorUnsavedChanges) << "removing an object is an edit";
    RemoveDead();
    EXPECT_EQ(ETInspector::selection, nullptr);
    EXPECT_EQ(GameObjectManager::sceneObjects.size(), 1u);
    driver->Frame();
    EXPECT_EQ(driver->window->windowFlags, 0x400);
}

TEST_F(InspectorTest, ComponentsThatMoveTheirObjectToAnotherLayerKeepTheStoreWhole)
{
    GameObject* first = FromArchetype("Post");
    FromArchetype("Post")->name = "Other";
    driver->Frame();
    Select(first);
    // Walks the whole store instead of looking under the object's layer. An entry left behind
    // under the old layer would give 2, a lost one 0.
    auto entriesOf = [&]
    {
        int count = 0;
        for (const auto& [layer, object] : GameObjectManager::sceneObjects)
            count += object == first;
        return count;
    };

    // Same walk as for Dial above, with 9 for the eight letters of "Grounder" and the terminator.
    const std::string addable = first->GetAddableComponentNames();
    int item = 0;
    for (size_t at = 0; addable.compare(at, 9, std::string("Grounder") + '\0') != 0;
         at = addable.find('\0', at) + 1)
        ++item;
    ASSERT_TRUE(driver->ClickOn("/Object Properties", "##76245"));
    ASSERT_TRUE(driver->ClickComboItem(item, "Grounder"));
    EXPECT_EQ(first->layer, 0);
    EXPECT_EQ(entriesOf(), 1);
    // On layer 0 the object's entry comes ahead of the one for "Other".
    EXPECT_EQ(GameObjectManager::sceneObjects.begin()->second, first);
    driver->Frames(2);
    ImGuiWindow* list = EditorDriver::Window("/Level objects");
    // "Other" was made right after `first`, so its id is one higher. Finding its entry shows that
    // the list still draws the rest of the store after the move.
    EXPECT_TRUE(driver->Locate(list, "Other##" + std::to_string(first->id + 1), 20.0f).has_value());

    // Its remove button takes the object back to the layer its other components allow.
    ASSERT_TRUE(driver->ClickOn("/Object Properties", "X##1", -22.0f));
    EXPECT_EQ(first->GetComponent<Grounder>(), nullptr);
    EXPECT_EQ(first->layer, 2);
    EXPECT_EQ(entriesOf(), 1);
    EXPECT_EQ(GameObjectManager::sceneObjects.size(), 2u);
}

TEST_F(InspectorTest, CreatesObjectsOnlyUnderValidNames)
{
    driver->Frame();
    driver->ClickInspectorButton(0); // "Add"
    ASSERT_TRUE(EditorPopupFlags::addPopupOpen);
    driver->Frame();

    // Emptied, the name is refused and the popup stays.
    ASSERT_TRUE(driver->ClickOn("Add New Object", "Name##gameObjectAddNew"));
    // The field starts with "NewObject", nine letters, so nine backspaces from the end empty it.
    driver->Tap(ImGuiKey_End);
    for (int i = 0; i < 9; ++i)
        driver->Tap(ImGuiKey_Backspace);
    // Unlike a rename, the new name is stored even when it is empty; the check comes when "Create"
    // is pressed.
    EXPECT_EQ(ETInspector::newObjectName, "");
    ASSERT_TRUE(driver->ClickOn("Add New Object", "Create"));
    EXPECT_TRUE(EditorPopupFlags::addPopupOpen);
    EXPECT_TRUE(GameObjectManager::sceneObjects.empty());
    driver->Frame();
    EXPECT_TRUE(HeadlessImGui::ShowsAll(ImGui::FindWindowByName("Add New Object"))) << "the message whole";
    EXPECT_FALSE(EngineState::editorUnsavedChanges);

    // A name and an archetype make an object of that archetype at the middle of the window.
    ETInspector::newObjectArchetype = GameObjectManager::GetArchetype("Lamp");
    ASSERT_TRUE(driver->ClickOn("Add New Object", "Name##gameObjectAddNew"));
    driver->Type("Beacon");
    ASSERT_TRUE(driver->ClickOn("Add New Object", "Create"));
    EXPECT_FALSE(EditorPopupFlags::addPopupOpen);
    ASSERT_EQ(GameObjectManager::sceneObjects.size(), 1u);
    GameObject* made = ETInspector::selection;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, "Beacon");
    EXPECT_EQ(made->archetype, GameObjectManager::GetArchetype("Lamp"));
    EXPECT_EQ(made->position, glm::vec2(640.0f, 360.0f));
    EXPECT_TRUE(EngineState::editorUnsavedChanges) << "a new object is an edit";
    EXPECT_EQ(ETInspector::newObjectName, "NewObject") << "the name field starts again once the popup closes";

    // Without an archetype: a Transform alone.
    ETInspector::newObjectArchetype = nullptr;
    // Called without the popup. It takes its name from newObjectName, which went back to
    // "NewObject" when the popup closed.
    ETInspector::CreateObject();
    ASSERT_NE(ETInspector::selection, made);
    EXPECT_EQ(ETInspector::selection->name, "NewObject");
    ASSERT_EQ(ETInspector::selection->components.size(), 1u);
    EXPECT_EQ(ETInspector::selection->components[0]->typeName, "Transform");
}

TEST_F(InspectorTest, GuiObjectsAreMadeAndClonedAtTheMiddleOfTheWindowInGuiSpace)
{
    // The camera is far from the origin, as in a level: the window's middle is there in the world.
    ScreenToWorldMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(4000.0f, -900.0f, 0.0f));
    // The window's middle, (640, 360), moved by the camera's (4000, -900): 4000 + 640 = 4640 and
    // -900 + 360 = -540.
    const glm::vec2 worldCentre(4640.0f, -540.0f);
    // The archetype's own position is neither the origin nor the window's middle, so an object
    // that merely kept it would fail the check.
    GameObjectManager::ReadObjects(VLMEngine::Testing::Document(R"({"Archetypes": {"Archetype0":
        {"Name": "Badge", "Pos": [0.3, 0.4], "Components": {"Transform": {"Is Gui Object": true}}}}})")
                                       .GetObject("Archetypes"),
                                   ObjectState::Archetype);
    GameObject* badge = FromArchetype("Badge");
    GameObject* lamp = FromArchetype("Lamp");
    driver->Frame();

    // A Gui object is placed in Gui space, where the middle is (0, 0) however far the camera has
    // moved. The lamp lies in the world and takes the camera's offset.
    struct Case
    {
        GameObject* source;
        glm::vec2 expected;
    } cases[] = {{badge, glm::vec2(0.0f, 0.0f)}, {lamp, worldCentre}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.source->name);
        Select(c.source);
        driver->ClickInspectorButton(1); // "Clone"
        ASSERT_NE(ETInspector::selection, c.source);
        EXPECT_EQ(ETInspector::selection->position, c.expected);

        // The same expectation for the other way to make an object: first as a clone of the
        // source, now from the source's archetype.
        ETInspector::newObjectArchetype = c.source->archetype;
        ETInspector::CreateObject();
        EXPECT_EQ(ETInspector::selection->position, c.expected);
        // This static outlives the test, so it is put back to null, the value that makes a plain
        // object.
        ETInspector::newObjectArchetype = nullptr;
        driver->Frame();
    }
}

TEST(ObjectNames, AreCheckedBeforeTheyAreGiven)
{
    struct Case
    {
        // A std::string, not a char pointer, because one name holds a zero character. It is built
        // with its length, 3; without that it would end at the zero and be the valid name "a".
        std::string name;
        bool valid;
    } cases[] = {{"Lamp", true}, {"Lamp 2", true}, {"", false},
                 {"   ", false}, {"a\tb", false},  {std::string("a\0b", 3), false},
                 {"Café", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(ETInspector::IsValidObjectName(c.name, &why), c.valid);
        // The reason is filled in exactly when the name is refused. `why` is new for each case, so
        // an earlier reason cannot be mistaken for this one.
        EXPECT_EQ(why.empty(), c.valid);
    }
}
