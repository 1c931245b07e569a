// Reading archetypes, scene objects and children from their JSON form, and the component registry.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ObjectTestSupport.h"
#include "data/JsonObject.h"
#include "data/NeoMember.h"
#include "data/Serialization.h"
#include "objects/ComponentRegistry.h"
#include "render/CoordinateSpaces.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TestDocument.h"

using namespace VLMEngine;
using VLMEngine::Testing::ErrorOf;
using namespace ObjectTest;
using VLMEngine::Testing::Document;

namespace
{
// Where the hooks of Marker and Badge write. SetUp points it at the fixture's log and TearDown
// sets it back to null, so a test can compare the exact order in which the reader makes, attaches,
// loads, announces and shuts down components. The pointer does not own the log.
std::vector<std::string>* readLog = nullptr;

void Note(const std::string& entry)
{
    // Components can run their hooks while no log is set, for instance during set-up before the
    // last line of SetUp; such entries are dropped.
    if (readLog != nullptr)
        readLog->push_back(entry);
}

// A registered test type with two members; it logs its hooks and every member it is given, with
// the owner's name and position at that moment. Its "Layer" member lowers the owner's update layer.
class Marker : public Component
{
public:
    Marker() : Component(ComponentTypeName<Marker>()) {}
    // The copy constructor carries value, layer and label over, so a clone starts with its
    // archetype's members and a scene file needs to write just the differences.
    Marker* Clone() const override { return new Marker(*this); }
    // As the player does: its Init puts its owner on its layer.
    void Init() override
    {
        // The entry is written before the layer is touched, and the owner is dereferenced right
        // after it, so Init must run on an attached component.
        Note("Marker:Init");
        // Moves the owner towards lower numbers only: an owner on layer 2 with a Marker of layer 0
        // goes to 0, while an owner on 0 with a Marker of layer 2 stays where it is.
        if (owner->layer > layer)
            owner->SetLayer(layer);
    }
    void Shutdown(GameObject*) override { Note("Marker:Shutdown"); }
    void OnStateChanged(ObjectState previous) override
    {
        // The number of the previous state becomes part of the entry, as in "Marker:State0" or
        // "Marker:State2". Renumbering ObjectState changes what the tests must expect.
        Note("Marker:State" + std::to_string(static_cast<int>(previous)));
    }
    // Works on the caller's candidate in place and can lower it but not raise it: with layer 0 a
    // candidate of 2 becomes 0, with layer 2 a candidate of 0 stays 0.
    void ClampLayer(int32_t& candidate) override { candidate = std::min(candidate, layer); }

    int GetValue() const { return value; }
    // Logs through the owner, so it needs an attached component. The entry shows whether name and
    // position were already read when the member was loaded; x is cut to a whole number, so 7.0 is
    // logged as 7.
    void SetValue(int v)
    {
        value = v;
        Note("Marker:Value=" + std::to_string(v) + " on " + owner->name + " at " +
             std::to_string(static_cast<int>(owner->position.x)));
    }
    int GetLayer() const { return layer; }
    // The field is stored first so that the owner's computation can take the new value into
    // account. Asking for ComputeLayer instead of passing v on lets the layer rise again as well,
    // which the test in Init would not do.
    void SetLayer(int v)
    {
        layer = v;
        owner->SetLayer(owner->ComputeLayer());
    }
    const std::string& GetLabel() const { return label; }
    void SetLabel(const std::string& v) { label = v; }

    const MemberList& GetMembers() override
    {
        // Built on the first call and shared by all Markers. The list holds plain pointers, so the
        // members are static too; as ordinary locals of the lambda they would be gone once it
        // returned.
        static const MemberList list = []
        {
            // The strings are the keys looked up in the file, and the order here is the order of
            // loading, so a rename or a swap changes how files are read.
            static NeoMember valueMember("Value", &Marker::GetValue, &Marker::SetValue);
            static NeoMember layerMember("Layer", &Marker::GetLayer, &Marker::SetLayer);
            static NeoMember labelMember("Label", &Marker::GetLabel, &Marker::SetLabel);
            return MemberList{&valueMember, &layerMember, &labelMember};
        }();
        return list;
    }

    int value = 0;
    // Equal to the layer a plain object has in these tests, so a Marker without a "Layer" entry
    // leaves its owner where it is.
    int layer = 2;
    // A recognisable text, so a test can tell a member that was left alone from one that was
    // loaded.
    std::string label = "default";
};

// A second registered type, registered after Marker.
class Badge : public Component
{
public:
    Badge() : Component(ComponentTypeName<Badge>()) {}
    Badge* Clone() const override { return new Badge(*this); }
    void Init() override { Note("Badge:Init"); }
    void Shutdown(GameObject*) override { Note("Badge:Shutdown"); }
    void OnStateChanged(ObjectState previous) override
    {
        Note("Badge:State" + std::to_string(static_cast<int>(previous)));
    }
    int GetCount() const { return count; }
    // Unlike Marker's SetValue this does not touch the owner, so its entries tell when the member
    // was loaded but nothing about the object it belongs to.
    void SetCount(int v)
    {
        count = v;
        Note("Badge:Count=" + std::to_string(v));
    }
    const MemberList& GetMembers() override
    {
        // The same arrangement as in Marker: one static list for all Badges, pointing at a static
        // member.
        static const MemberList list = []
        {
            static NeoMember countMember("Count", &Badge::GetCount, &Badge::SetCount);
            return MemberList{&countMember};
        }();
        return list;
    }
    int count = 0;
};

// The stores empty, the real registry (Transform) followed by the two test types, and documents
// made from text under names of their own.
class ObjectFilesTest : public StoreTest
{
protected:
    // The registry is static and shared by all tests in the program, so it is copied, emptied and
    // filled afresh here, and TearDown puts the copies back.
    void SetUp() override
    {
        StoreTest::SetUp();
        savedLoaders = GameObjectManager::componentLoaders;
        savedNames = GameObjectManager::componentNames;
        savedFactories = GameObjectManager::componentFactories;
        GameObjectManager::componentLoaders.clear();
        GameObjectManager::componentNames.clear();
        GameObjectManager::componentFactories.clear();
        // The engine's types must come before the two test types: the registry tests count on
        // Marker and Badge being the last two names, and components are loaded in this order.
        GameObjectManager::RegisterComponentTypes();
        GameObjectManager::RegisterComponent<Marker>();
        GameObjectManager::RegisterComponent<Badge>();
        // Set last, so that nothing noted earlier during set-up ends up in a test's log.
        readLog = &log;
    }
    void TearDown() override
    {
        // Runs first, while the log is still connected and the test types are still registered, so
        // hooks called during the clean-up find both in place.
        StoreTest::TearDown();
        // The log belongs to the fixture and dies with it; a pointer left behind would dangle for
        // whatever calls Note next.
        readLog = nullptr;
        GameObjectManager::componentLoaders = savedLoaders;
        GameObjectManager::componentNames = savedNames;
        GameObjectManager::componentFactories = savedFactories;
    }

    // The state passed along selects how the entries are read: as archetypes they are numbered
    // from Archetype0 and end up in the archetype store.
    static void ReadArchetypes(const std::string& text)
    {
        GameObjectManager::ReadObjects(Document(text).GetObject("Archetypes"), ObjectState::Archetype);
    }
    // With the active state the entries are numbered from Object1, not from 0, and end up in
    // sceneObjects.
    static void ReadScene(const std::string& text)
    {
        GameObjectManager::ReadObjects(Document(text).GetObject("GameObjects"), ObjectState::Active);
    }

    // Gives the names in the order the object holds its components, so comparing the result checks
    // both which are there and their order.
    static std::vector<std::string> TypeNames(const GameObject* object)
    {
        std::vector<std::string> names;
        for (const Component* component : object->components)
            names.emplace_back(component->typeName);
        return names;
    }

    // Walks the store in its own order, which is by layer first. The result matches the reading
    // order in the gap test because the objects there all sit on the same layer.
    static std::vector<std::string> SceneNames()
    {
        std::vector<std::string> names;
        for (const auto& entry : GameObjectManager::sceneObjects)
            names.push_back(entry.second->name);
        return names;
    }

    // Copies of the three static tables as they were before the test. They belong together and are
    // restored together, as the tests expect their sizes to agree.
    std::vector<GameObjectManager::ComponentLoader> savedLoaders;
    std::vector<std::string> savedNames;
    // Must have the same type as the manager's table, transparent comparison included, or it could
    // not be assigned back.
    std::map<std::string, GameObjectManager::ComponentFactory, std::less<>> savedFactories;
};
} // namespace

// -- Registry -----------------------------------------------------------------------------------

TEST_F(ObjectFilesTest, TheRegistryListsEveryTypeButTransformForTheEditor)
{
    // The engine's types in their order (Sprite right after Transform), then the two test types.
    const std::vector<std::string>& names = GameObjectManager::componentNames;
    // Stops the test here if there are fewer than Sprite, Marker and Badge; front() and end() - 2
    // below need that many entries.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names.front(), "Sprite");
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
              (std::vector<std::string>{"Marker", "Badge"}));
    EXPECT_EQ(std::count(names.begin(), names.end(), "Transform"), 0);
    // The one loader without a name is Transform's: it is read from files but not offered by name,
    // so n names go with n + 1 loaders.
    EXPECT_EQ(GameObjectManager::componentLoaders.size(), names.size() + 1);
    // An ASSERT, since at("Badge") below would throw on a table that was not filled.
    ASSERT_EQ(GameObjectManager::componentFactories.size(), names.size());
    EXPECT_EQ(GameObjectManager::componentFactories.count("Transform"), 0u);

    // The factory hands over a raw pointer, which the unique_ptr deletes. The component is not
    // attached to an object yet, hence the null owner below.
    std::unique_ptr<Component> made(GameObjectManager::componentFactories.at("Badge")());
    EXPECT_EQ(made->typeName, "Badge");
    EXPECT_EQ(made->GetOwner(), nullptr);
}

TEST_F(ObjectFilesTest, TheRegistryHoldsItsTypesInTheTablesOrder)
{
    // The whole table of the game's component types. Types still to come are absent, but those
    // registered keep their places relative to each other, and the menus' types are all there.
    const std::vector<std::string> table = {"Sprite",
                                            "Text",
                                            "Collider",
                                            "FadeInEffect",
                                            "CameraViewable",
                                            "AfterImage",
                                            "MovingPathBehavior",
                                            "CreditsCameraMovement",
                                            "CreditsTextMovement",
                                            "Solid",
                                            "BounceUp",
                                            "Collectible",
                                            "CopyTextFromFile",
                                            "Player",
                                            "Deadly",
                                            "CaveTransitionOnTouch",
                                            "WinOnTouch",
                                            "Checkpoint",
                                            "InkWave",
                                            "GuiButton",
                                            "Crumbling",
                                            "Animator",
                                            "PlayerAnimate",
                                            "PoofAnimate",
                                            "SleepAnimate",
                                            "InkSplotch",
                                            "GuiSlider",
                                            "SoundSlider",
                                            "SceneController",
                                            "SceneSwapButton",
                                            "TriggerButton",
                                            "ToggleEnableOnTrigger",
                                            "TriggerMovement",
                                            "MenuController",
                                            "TranslateCollisionReactor",
                                            "RotateCollisionReactor",
                                            "ScaleCollisionReactor",
                                            "PerpetualEmitter",
                                            "PerpetualEmitterTwo",
                                            "OnEventEmitter",
                                            "CollisionEmitter",
                                            "CollisionEmitterTwo",
                                            "LogoFadeBehavior",
                                            "LogoSceneBehavior",
                                            "PeachCounter",
                                            "DummyBehavior",
                                            "TriggerActive"};
    // A copy, because the two test types are cut off its end and the registry itself must stay
    // whole.
    std::vector<std::string> names = GameObjectManager::componentNames;
    names.resize(names.size() - 2); // the two test types
    auto place = table.begin();
    for (const std::string& name : names)
    {
        // The search goes on from the last match and never back. After Sprite and Collider, Text
        // would be looked for from Collider onwards and not be found, although it is in the table;
        // types that are absent from the registry are simply stepped over.
        place = std::find(place, table.end(), name);
        // Stops at the first misplaced name: with place at the end, each later name would fail as
        // well and hide the one that matters.
        ASSERT_NE(place, table.end()) << name << " is out of the table's order (or not in it)";
    }
    for (const char* menuType :
         {"CopyTextFromFile", "GuiButton", "GuiSlider", "SoundSlider", "SceneSwapButton", "TriggerButton",
          "ToggleEnableOnTrigger", "MenuController", "LogoFadeBehavior", "LogoSceneBehavior", "PeachCounter",
          "DummyBehavior", "TriggerActive"})
    {
        // Exactly one, so a type registered twice fails just as a missing one does.
        EXPECT_EQ(std::count(names.begin(), names.end(), menuType), 1) << menuType;
        // Guards the at() call below, which throws for a missing key.
        ASSERT_EQ(GameObjectManager::componentFactories.count(menuType), 1u) << menuType;
        std::unique_ptr<Component> made(GameObjectManager::componentFactories.at(menuType)());
        EXPECT_EQ(made->typeName, menuType);
    }
}

TEST_F(ObjectFilesTest, ComponentsAreReadInRegistrationOrderWhateverTheFileOrder)
{
    // The file lists Badge before Marker and Transform last, the reverse of the registration.
    // "Unknown" has no loader and "Nope" is not in Marker's list; both are passed over without an
    // error.
    ReadScene(R"({"GameObjects": {"Object1": {"Name": "A", "Components": {
        "Badge": {"Count": 3}, "Unknown": {"X": 1}, "Marker": {"Value": 4, "Nope": true},
        "Transform": {"Scale": [2, 2]}}}}})");
    GameObject* object = GameObjectManager::FindObject("A");
    ASSERT_NE(object, nullptr);
    // Transform comes first because its loader is registered first, not because of its place in
    // the file.
    EXPECT_EQ(TypeNames(object), (std::vector<std::string>{"Transform", "Marker", "Badge"}));
    EXPECT_EQ(object->GetComponent<Transform>()->scale, glm::vec2(2, 2));
    EXPECT_EQ(object->GetComponent<Marker>()->value, 4);
    EXPECT_EQ(object->GetComponent<Marker>()->label, "default"); // absent members keep their value
    EXPECT_EQ(object->GetComponent<Badge>()->count, 3);
}

TEST_F(ObjectFilesTest, AComponentThatMustBeMadeIsAttachedBeforeItsMembersLoad)
{
    ReadScene(R"({"GameObjects": {"Object1": {"Name": "A", "Pos": [7, 0],
        "Components": {"Marker": {"Value": 1}}}}})");
    // Init ahead of the value shows that the component joined its owner before loading, "at 7"
    // that "Pos" had been read by then, and the state entry at the end that the announcement waits
    // for the loading.
    EXPECT_EQ(log, (std::vector<std::string>{"Marker:Init", "Marker:Value=1 on A at 7", "Marker:State0"}));
}

TEST_F(ObjectFilesTest, TransformMembersApplyTheirSideEffectsInListOrder)
{
    // "Is Gui Object" comes first: the default offset and scale are converted to GUI space, then
    // the offset of the file is set as written.
    WorldToGuiMatrix = glm::mat4(0.5f);
    // The matrix set above has 0.5 on its diagonal, so converting halves the default scale of (1,
    // 1). Were the flag applied after the offset, the offset would come out as (0.05, 0.1).
    GameObject object(ObjectState::Active);
    object.ReadComponents(Document(R"({"Components": {"Transform":
        {"Is Gui Object": true, "Offset": [0.1, 0.2], "Rotation": 0.5}}})"));
    // The matrix is a global. It is reset before the checks, because a failing ASSERT leaves the
    // test at once and would skip a reset placed further down.
    WorldToGuiMatrix = glm::mat4(1.0f);

    const Transform* transform = object.GetComponent<Transform>();
    ASSERT_NE(transform, nullptr);
    EXPECT_TRUE(transform->isGuiObject);
    EXPECT_FLOAT_EQ(transform->offset.x, 0.1f);
    EXPECT_FLOAT_EQ(transform->offset.y, 0.2f);
    // The file has no "Scale", so what is left is the converted default: 1 * 0.5 on both axes.
    EXPECT_EQ(transform->scale, glm::vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(transform->GetRotation(), 0.5f);
    EXPECT_TRUE(transform->dirty);

    // ReadComponents adds nothing else: an entry without "Components" leaves the object bare.
    GameObject bare(ObjectState::Active);
    bare.ReadComponents(Document(R"({"Name": "x"})"));
    EXPECT_TRUE(bare.components.empty());
}

// -- Archetypes ---------------------------------------------------------------------------------

TEST_F(ObjectFilesTest, ArchetypesGetATransformLastUnlessTheyListOne)
{
    // Three ways to a Transform: "Plain" has components but no Transform, "Placed" lists one after
    // Marker, and "Empty" has no components at all.
    ReadArchetypes(R"({"Archetypes": {
        "Archetype0": {"Name": "Plain", "Pos": [1, 2], "Components": {"Marker": {"Value": 9}}},
        "Archetype1": {"Name": "Placed", "Pos": [0, 0], "Components": {"Marker": {}, "Transform": {}}},
        "Archetype2": {"Name": "Empty", "Pos": [3, 4]}}})");
    ASSERT_EQ(GameObjectManager::archetypes.size(), 3u);
    GameObject* plain = GameObjectManager::GetArchetype("Plain");
    // Here the Transform was added after the listed components were read, so it stands behind
    // Marker. In "Placed" it was read as a listed component and takes the first place by
    // registration order.
    EXPECT_EQ(TypeNames(plain), (std::vector<std::string>{"Marker", "Transform"}));
    EXPECT_EQ(plain->state, ObjectState::Archetype);
    EXPECT_EQ(plain->position, glm::vec2(1, 2));
    // Archetypes stay out of the numbering and are not alive; they serve as patterns to clone
    // from, not as objects of the scene.
    EXPECT_EQ(plain->id, 0);
    EXPECT_FALSE(plain->alive);
    EXPECT_EQ(TypeNames(GameObjectManager::GetArchetype("Placed")),
              (std::vector<std::string>{"Transform", "Marker"}));
    EXPECT_EQ(TypeNames(GameObjectManager::GetArchetype("Empty")), (std::vector<std::string>{"Transform"}));
    EXPECT_TRUE(GameObjectManager::sceneObjects.empty());
}

TEST_F(ObjectFilesTest, ArchetypeReadingStopsAtTheFirstGap)
{
    struct Case
    {
        const char* what;
        const char* archetypes;
        std::vector<std::string> names;
    } cases[] = {
        {"a gap after the first",
         R"({"Archetype0": {"Name": "A", "Pos": [0, 0]},
                                      "Archetype2": {"Name": "C", "Pos": [0, 0]}})",
         {"A"}},
        {"numbering from 1", R"({"Archetype1": {"Name": "B", "Pos": [0, 0]}})", {}},
        {"none", "{}", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The store is static and lives on between the cases, so the previous case's archetypes
        // must go first.
        GameObjectManager::ClearObjects(ObjectState::Archetype);
        ReadArchetypes(std::string(R"({"Archetypes": )") + c.archetypes + "}");
        std::vector<std::string> names;
        // The store is keyed by name, so the key is enough and the names come out sorted.
        for (const auto& entry : GameObjectManager::archetypes)
            names.push_back(entry.first);
        // Archetype2 is not reached when Archetype1 is missing, and a file that starts at
        // Archetype1 yields nothing, since the count begins at 0.
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(ObjectFilesTest, ADuplicateArchetypeInTheFileIsDroppedWithoutLeaking)
{
    // The list of names may already hold entries, so the test compares just those added after this
    // point.
    const size_t namesBefore = GameObjectManager::archetypeNames.size();
    ReadArchetypes(R"({"Archetypes": {
        "Archetype0": {"Name": "Twin", "Pos": [1, 1], "Components": {"Marker": {"Value": 1}}},
        "Archetype1": {"Name": "Twin", "Pos": [2, 2], "Components": {"Marker": {"Value": 2}}}}})");
    ASSERT_EQ(GameObjectManager::archetypes.size(), 1u);
    // The first of the two wins: its position (1, 1) is kept and not replaced by (2, 2).
    EXPECT_EQ(GameObjectManager::GetArchetype("Twin")->position, glm::vec2(1, 1));
    const std::vector<std::string> added(GameObjectManager::archetypeNames.begin() + namesBefore,
                                         GameObjectManager::archetypeNames.end());
    // The list of names gets an entry for each archetype read, dropped ones included, so it can be
    // longer than the store.
    EXPECT_EQ(added, (std::vector<std::string>{"Twin", "Twin"}));
    EXPECT_EQ(log.back(), "Marker:Shutdown"); // the second one was shut down and deleted at once
}

// -- Scene objects ------------------------------------------------------------------------------

TEST_F(ObjectFilesTest, SceneReadingStopsAtTheFirstGap)
{
    // The reader asks for Object1, Object2 and so on, and stops at the first key it does not find.
    // That is why Object0 is not read, and why the invalid Object3 in one of the cases raises no
    // error.
    struct Case
    {
        const char* what;
        const char* gameObjects;
        std::vector<std::string> names;
    } cases[] = {
        {"a gap before Object4",
         R"({"Object1": {"Name": "one"}, "Object2": {"Name": "two"},
                                    "Object4": {"Name": "four"}, "Object0": {"Name": "zero"}})",
         {"one", "two"}},
        {"members in any order",
         R"({"Object3": {"Name": "c"}, "Object1": {"Name": "a"}, "Object2": {"Name": "b"}})",
         {"a", "b", "c"}},
        {"the key must be written exactly",
         R"({"Object01": {"Name": "padded"}, "Object1 ": {"Name": "blank"},
                                               "object1": {"Name": "lower"}, "Object+1": {"Name": "sign"}})",
         {}},
        {"the first of two equal keys counts",
         R"({"Object1": {"Name": "first"}, "Object1": {"Name": "second"}})",
         {"first"}},
        {"what lies past the gap is not even looked at",
         R"({"Object1": {"Name": "one"}, "Object3": 5})",
         {"one"}},
        {"no objects", "{}", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Without this, objects of the previous case would still be in the store and turn up in
        // the names.
        GameObjectManager::ClearObjects(ObjectState::Active);
        ReadScene(std::string(R"({"GameObjects": )") + c.gameObjects + "}");
        EXPECT_EQ(SceneNames(), c.names);
    }
}

TEST_F(ObjectFilesTest, ASceneEntryIsReadInItsFixedOrder)
{
    ReadArchetypes(R"({"Archetypes": {"Archetype0": {"Name": "Thing", "Pos": [0, 0],
        "Components": {"Marker": {"Value": 1}}}}})");
    // Reading the archetype has made and loaded a Marker of its own; its entries are removed so
    // that the log starts with the scene entry.
    log.clear();
    ReadScene(R"({"GameObjects": {"Object1": {"Archetype": "Thing", "Name": "A", "Pos": [5, 0],
        "Components": {"Badge": {"Count": 3}, "Marker": {"Value": 2}},
        "Children": {"Child0": {"Name": "kid", "Components": {"Badge": {"Count": 7}}}},
        "DeletedComponents": ["Badge", "NotThere"]}}})");
    // The Marker is not made anew: it comes with the clone, so the log has its Init but no second
    // load of the archetype's value 1. Children are numbered from Child0, unlike scene objects.
    // "NotThere" leaves no trace, as deleting a component the object lacks does nothing.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Marker:Init",                   // the clone's components join it
                       "Marker:Value=2 on A at 5",      // name and position come before the components
                       "Badge:Init", "Badge:Count=3",   // a missing component is made, then loaded
                       "Marker:State0", "Badge:State0", // the state is announced
                       "Badge:Init", "Badge:Count=7", "Badge:State0", // then the children are read
                       "Badge:Shutdown",                              // then the deletions
                   }));
    GameObject* object = GameObjectManager::FindObject("A");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->archetype, GameObjectManager::GetArchetype("Thing"));
    // The Transform was added to the archetype behind its Marker and the clone keeps that order.
    // Badge was attached after both and is gone again.
    EXPECT_EQ(TypeNames(object), (std::vector<std::string>{"Marker", "Transform"}));
    EXPECT_TRUE(object->alive);
    const Transform* transform = object->GetComponent<Transform>();
    ASSERT_EQ(transform->children.size(), 1u);
    EXPECT_EQ(transform->children[0]->GetComponent<Badge>()->count, 7); // the child's are not deleted
    // Parent and child take consecutive ids, so the parent gets its own before its children are
    // read.
    EXPECT_EQ(transform->children[0]->id, object->id + 1);
}

TEST_F(ObjectFilesTest, AnArchetypeCloneKeepsWhatTheSceneDoesNotWrite)
{
    ReadArchetypes(R"({"Archetypes": {"Archetype0": {"Name": "Thing", "Pos": [3, 4],
        "Components": {"Marker": {"Value": 1, "Label": "from archetype"}}}}})");
    // Object1 overrides just one member, leaving out name, position and label; Object2 writes
    // nothing at all, so it shows the defaults.
    ReadScene(R"({"GameObjects": {"Object1": {"Archetype": "Thing", "Components": {"Marker": {"Value": 2}}},
                                  "Object2": {}}})");
    ASSERT_EQ(GameObjectManager::sceneObjects.size(), 2u);
    GameObject* clone = GameObjectManager::FindObject("Thing"); // the archetype's name is kept
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->position, glm::vec2(3, 4));
    // The scene's 2 replaces the archetype's 1, while the label, which the scene does not mention,
    // comes through from the archetype.
    EXPECT_EQ(clone->GetComponent<Marker>()->value, 2);
    EXPECT_EQ(clone->GetComponent<Marker>()->label, "from archetype");
    EXPECT_EQ(clone->state, ObjectState::Active);

    GameObject* plain = GameObjectManager::FindObject("");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->components.empty()); // a plain object gets no Transform
    EXPECT_EQ(plain->archetype, nullptr);
}

TEST_F(ObjectFilesTest, DeletedComponentsAreRemovedBeforeTheObjectIsStored)
{
    // The archetype's Marker puts it on layer 0; deleting it puts the clone back on layer 2.
    ReadArchetypes(R"({"Archetypes": {"Archetype0": {"Name": "Runner", "Pos": [0, 0],
        "Components": {"Marker": {"Layer": 0}}}}})");
    // Both objects clone the same archetype and differ only in the deletion, so "kept" shows what
    // "stripped" would look like without it.
    ReadScene(R"({"GameObjects": {"Object1": {"Archetype": "Runner", "Name": "kept"},
        "Object2": {"Archetype": "Runner", "Name": "stripped", "DeletedComponents": ["Marker"]}}})");
    GameObject* kept = GameObjectManager::FindObject("kept");
    GameObject* stripped = GameObjectManager::FindObject("stripped");
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(stripped, nullptr);
    EXPECT_EQ(stripped->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(stripped->layer, 2);
    // The store is keyed by layer. Had the object been stored before the deletion, it would have
    // been filed under 0, the layer its Marker asked for, and not under the 2 it has now.
    EXPECT_EQ(GameObjectManager::sceneObjects.count(2), 1u);
    EXPECT_EQ(GameObjectManager::sceneObjects.count(0), 1u);
    // There is one entry under this key, as checked above, so find() cannot pick another object.
    EXPECT_EQ(GameObjectManager::sceneObjects.find(2)->second, stripped);
}

TEST_F(ObjectFilesTest, ChildrenNestAndCloneArchetypesThenBecomeActive)
{
    ReadArchetypes(R"({"Archetypes": {"Archetype0": {"Name": "Leaf", "Pos": [0, 0],
        "Components": {"Marker": {}}}}})");
    log.clear();
    // Covers three things at once: a child with a child of its own, a child made from an
    // archetype, and a gap, since Child2 is missing and Child3 is therefore not read.
    ReadScene(R"({"GameObjects": {"Object1": {"Name": "root", "Components": {"Transform": {}},
        "Children": {"Child0": {"Name": "branch", "Children": {"Child0": {"Archetype": "Leaf"}}},
                     "Child1": {"Name": "second"}, "Child3": {"Name": "unread"}}}}})");
    GameObject* root = GameObjectManager::FindObject("root");
    ASSERT_NE(root, nullptr);
    const Transform* rootTransform = root->GetComponent<Transform>();
    ASSERT_EQ(rootTransform->children.size(), 2u);
    GameObject* branch = rootTransform->children[0];
    EXPECT_EQ(branch->name, "branch");
    EXPECT_EQ(rootTransform->children[1]->name, "second");
    // The branch lists no components, yet it has a Transform: the link between parent and child is
    // kept there.
    EXPECT_EQ(branch->GetComponent<Transform>()->parent, root);

    const Transform* branchTransform = branch->GetComponent<Transform>();
    ASSERT_EQ(branchTransform->children.size(), 1u);
    GameObject* leaf = branchTransform->children[0];
    EXPECT_EQ(leaf->name, "Leaf");
    EXPECT_EQ(leaf->state, ObjectState::Active);
    EXPECT_EQ(leaf->archetype, GameObjectManager::GetArchetype("Leaf"));
    // The leaf was cloned as an archetype, so its Init saw that state and its state change came from it.
    EXPECT_EQ(log, (std::vector<std::string>{"Marker:Init", "Marker:State2"}));
    // The leaf is on layer 2, so that is the range to search. The end of the range is what the
    // search returns when it finds nothing; both calls give the same end because the store does
    // not change between them.
    EXPECT_EQ(FindObjectEntry(GameObjectManager::sceneObjects.equal_range(2), leaf),
              GameObjectManager::sceneObjects.equal_range(2).second); // children are not stored
}

TEST_F(ObjectFilesTest, ChildrenOfAnObjectWithoutTransformGetOneToHangBelow)
{
    // The parent has a component, but no Transform that could hold the child.
    ReadScene(R"({"GameObjects": {"Object1": {"Name": "bare", "Components": {"Marker": {}},
        "Children": {"Child0": {"Name": "kid"}}}}})");
    GameObject* bare = GameObjectManager::FindObject("bare");
    ASSERT_NE(bare, nullptr);
    // The Transform stands last because it was made when the children were read, after the listed
    // components.
    EXPECT_EQ(TypeNames(bare), (std::vector<std::string>{"Marker", "Transform"}));
    ASSERT_EQ(bare->GetComponent<Transform>()->children.size(), 1u);
    EXPECT_EQ(bare->GetComponent<Transform>()->children[0]->name, "kid");
}

TEST_F(ObjectFilesTest, FormatErrorsNameTheEntryAndWhatIsWrong)
{
    // One archetype is present, so "not found" below is about the name asked for and not about an
    // empty store.
    ReadArchetypes(R"({"Archetypes": {"Archetype0": {"Name": "Known", "Pos": [0, 0]}}})");
    // The messages about a name that is not a text end in this full spelling of the std::string
    // type, and they are compared character by character.
    const std::string stringType =
        "class std::basic_string<char,struct std::char_traits<char>,class std::allocator<char> >";
    // Apart from the missing archetypes, the messages name the key at fault and then the object
    // around it: a bad "Value" is reported "in object Marker", not in Object1.
    struct Case
    {
        const char* what;
        const char* gameObjects;
        std::string message;
    } cases[] = {
        {"a missing archetype", R"({"Object1": {"Archetype": "Ghost"}})", "Archetype \"Ghost\" not found!"},
        {"a missing archetype of a child",
         R"({"Object1": {"Name": "p", "Children": {"Child0": {"Archetype": "Ghost child"}}}})",
         "Archetype \"Ghost child\" not found!"},
        {"an archetype name is not a text", R"({"Object1": {"Archetype": 5}})",
         "Archetype in object Object1 is not actually a " + stringType},
        {"an entry that is not an object", R"({"Object1": [1, 2]})",
         "Object1 in object GameObjects is not actually an object"},
        {"a child that is not an object", R"({"Object1": {"Children": {"Child0": 3}}})",
         "Child0 in object Children is not actually an object"},
        {"deleted components not in an array", R"({"Object1": {"DeletedComponents": "Marker"}})",
         "DeletedComponents in object Object1 is not actually an array"},
        {"a component entry that is not an object", R"({"Object1": {"Components": {"Marker": 1}}})",
         "Marker in object Components is not actually an object"},
        {"a member of the wrong type", R"({"Object1": {"Components": {"Marker": {"Value": "x"}}}})",
         "Value in object Marker is not actually a int"},
        {"a position that is not an array", R"({"Object1": {"Pos": 3}})",
         "Pos in object Object1 is not actually a glm::vec"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string text = std::string(R"({"GameObjects": )") + c.gameObjects + "}";
        // The whole text is compared, so a change of wording in the reader has to be made here
        // too.
        EXPECT_EQ(ErrorOf<std::runtime_error>([&] { ReadScene(text); }), c.message);
        // The store is not cleared between the cases, so this also holds for the ones before: each
        // error must be thrown before its object is stored.
        EXPECT_TRUE(GameObjectManager::sceneObjects.empty()); // nothing half-read is stored
    }

    // Archetypes need "Name" and "Pos".
    EXPECT_EQ(ErrorOf<std::runtime_error>(
                  [&] { ReadArchetypes(R"({"Archetypes": {"Archetype0": {"Pos": [0, 0]}}})"); }),
              "Name in object Archetype0 is not actually a " + stringType);
    // A missing member is reported in the same words as one of the wrong type; compare "Pos": 3 in
    // the cases above.
    EXPECT_EQ(ErrorOf<std::runtime_error>(
                  [&] { ReadArchetypes(R"({"Archetypes": {"Archetype0": {"Name": "NoPos"}}})"); }),
              "Pos in object Archetype0 is not actually a glm::vec");
    // The name was read before the position failed, but the archetype did not reach the store.
    EXPECT_EQ(GameObjectManager::GetArchetype("NoPos"), nullptr);
}

// -- Start-up -----------------------------------------------------------------------------------

TEST_F(ObjectFilesTest, InitRegistersTheTypesAndReadsTheArchetypeFile)
{
    // The archetype file's document is cached before Init asks for it, so no file is read.
    GameObjectManager::componentLoaders.clear();
    // SetUp has already filled all three tables. They are emptied so that what is checked below
    // was put there by Init.
    GameObjectManager::componentNames.clear();
    GameObjectManager::componentFactories.clear();
    // The path has to match the one Init asks for, separators included, since the document is
    // found again under that text.
    ASSERT_NE(
        Serialization::ParseDocument("..\\Resources\\Data\\Archetypes.json",
                                     R"({"Archetypes": {"Archetype0": {"Name": "Poof", "Pos": [0, 0]}}})"),
        nullptr);
    GameObjectManager manager;
    manager.Init();
    ASSERT_NE(GameObjectManager::GetArchetype("Poof"), nullptr);
    EXPECT_EQ(TypeNames(GameObjectManager::GetArchetype("Poof")), (std::vector<std::string>{"Transform"}));
    // Transform has a loader but no name entry; Sprite follows it.
    EXPECT_EQ(GameObjectManager::componentLoaders.size(), GameObjectManager::componentNames.size() + 1);
    // front() on an empty list is undefined, so the test stops here if there are no names.
    ASSERT_FALSE(GameObjectManager::componentNames.empty());
    EXPECT_EQ(GameObjectManager::componentNames.front(), "Sprite");

    // Undoes Init: both the archetypes and the loaders are gone afterwards.
    manager.Shutdown();
    EXPECT_TRUE(GameObjectManager::archetypes.empty());
    EXPECT_TRUE(GameObjectManager::componentLoaders.empty());
}

TEST_F(ObjectFilesTest, ErrorsInTheArchetypeFileNameTheFileTheObjectAndTheMember)
{
    struct Case
    {
        const char* what;
        const char* file; // the cached document
        const char* says;
    };
    // The two range cases are valid JSON numbers that fit a double but not a float, whose largest
    // value is about 3.4e38. They are reported like a value of the wrong type and do not become
    // infinity.
    const Case cases[] = {
        {"a position that is not an array", R"({"Archetypes": {"Archetype0": {"Name": "A", "Pos": 3}}})",
         "Pos in object Archetype0 is not actually a glm::vec"},
        {"a position beyond the float range",
         R"({"Archetypes": {"Archetype0": {"Name": "A", "Pos": [1e39, 0]}}})",
         "Pos in object Archetype0 is not actually a glm::vec"},
        {"a scale far beyond it",
         R"({"Archetypes": {"Archetype0": {"Name": "A", "Pos": [0, 0],
             "Components": {"Transform": {"Scale": [1, -1e308]}}}}})",
         "Scale in object Transform is not actually a glm::vec"},
        {"a member of the wrong type",
         R"({"Archetypes": {"Archetype0": {"Name": "A", "Pos": [0, 0],
             "Components": {"Marker": {"Value": "x"}}}}})",
         "Value in object Marker is not actually a int"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cache is shared, so a temporary object is enough to empty it. Each case uses the
        // same path, and the document of the case before must not be found there.
        Serialization().Shutdown(); // forgets the cached documents
        ASSERT_NE(Serialization::ParseDocument("..\\Resources\\Data\\Archetypes.json", c.file), nullptr);
        GameObjectManager::componentLoaders.clear();
        GameObjectManager::componentNames.clear();
        GameObjectManager::componentFactories.clear();
        // Marker is registered by hand because Init adds the engine's types only; without a
        // loader, the faulty "Value" in the last case would be ignored and no error raised.
        GameObjectManager::RegisterComponent<Marker>();
        GameObjectManager manager;
        const std::string error = ErrorOf<std::runtime_error>([&] { manager.Init(); });
        // Searches instead of comparing, since the message holds both the file and the reason, and
        // the test leaves open how they are joined.
        EXPECT_NE(error.find("..\\Resources\\Data\\Archetypes.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Clears what Init had registered before it threw, so the next case starts from a known
        // state.
        manager.Shutdown();
    }
    // The last faulty document is still cached under the real path; a later test that reads the
    // archetypes would be given it.
    Serialization().Shutdown();
}

TEST_F(ObjectFilesTest, GuiArchetypesReadBeforeTheCamerasHoldNoNaNAndConvertWhenCloned)
{
    // At start-up no camera has a height yet: the matrices between world and GUI space are not finite.
    const glm::mat4 savedToGui = WorldToGuiMatrix;
    // Both matrices are globals, so they are saved here and put back at the end of the test.
    const glm::mat4 savedToWorld = GuiToWorldMatrix;
    // The value goes on the diagonal and the rest is zero. Multiplying a vector by this matrix
    // gives infinity times zero, which is NaN, so any conversion done now would show in the checks
    // below.
    WorldToGuiMatrix = glm::mat4(std::numeric_limits<float>::infinity());
    GuiToWorldMatrix = glm::mat4(std::numeric_limits<float>::quiet_NaN());
    ReadArchetypes(R"({"Archetypes": {
        "Archetype0": {"Name": "NoScale", "Pos": [0, 0], "Components": {"Transform": {"Is Gui Object": true}}},
        "Archetype1": {"Name": "Scaled", "Pos": [0, 0],
                       "Components": {"Transform": {"Is Gui Object": true, "Scale": [0.25, 0.5]}}},
        "Archetype2": {"Name": "BackAgain", "Pos": [0, 0],
                       "Components": {"Transform": {"Is Gui Object": false}}}}})");
    for (const char* name : {"NoScale", "Scaled", "BackAgain"})
    {
        SCOPED_TRACE(name);
        const Transform* transform = GameObjectManager::GetArchetype(name)->GetComponent<Transform>();
        ASSERT_NE(transform, nullptr);
        // Offset and scale are the members that a change of space converts; both must have kept
        // finite numbers.
        for (float v : {transform->offset.x, transform->offset.y, transform->scale.x, transform->scale.y})
            EXPECT_TRUE(std::isfinite(v)) << v;
    }

    // The scene's cameras are set up: a clone converts what its archetype could not.
    WorldToGuiMatrix = glm::mat4(1.0f);
    // Only the first two diagonal entries differ from the identity, so converting to GUI space
    // divides x by 1920 and y by 1080.
    WorldToGuiMatrix[0][0] = 1.0f / 1920.0f;
    WorldToGuiMatrix[1][1] = 1.0f / 1080.0f;
    // Kept as the true inverse, so that the two directions agree: 1920 and 1080 on the diagonal.
    GuiToWorldMatrix = glm::inverse(WorldToGuiMatrix);
    const auto scaleOfClone = [](const char* name)
    {
        // CloneAs returns a raw pointer that the caller must delete. The scale is returned by
        // value, so it outlives the clone.
        std::unique_ptr<GameObject> clone(
            GameObjectManager::GetArchetype(name)->CloneAs(ObjectState::Active));
        return clone->GetComponent<Transform>()->scale;
    };
    EXPECT_EQ(scaleOfClone("NoScale"), glm::vec2(1.0f / 1920.0f, 1.0f / 1080.0f)); // (1, 1) world units
    // The file gave this scale after the flag, so it was in GUI units from the start; dividing it
    // again by the screen size would be wrong.
    EXPECT_EQ(scaleOfClone("Scaled"), glm::vec2(0.25f, 0.5f)); // read in GUI units already
    // The flag is false, so this is a world object and its default scale must stay as it is.
    EXPECT_EQ(scaleOfClone("BackAgain"), glm::vec2(1.0f, 1.0f));
    WorldToGuiMatrix = savedToGui;
    GuiToWorldMatrix = savedToWorld;
}

// -- Member lists -------------------------------------------------------------------------------

TEST_F(ObjectFilesTest, ObjectAndTransformMembersAreTheFileKeys)
{
    GameObject object(ObjectState::Active);
    auto* transform = new Transform();
    object.AddComponent(transform);
    const MemberList& objectMembers = object.GetMembers();
    ASSERT_EQ(objectMembers.size(), 1u);
    EXPECT_EQ(objectMembers[0]->name, "Position");
    // Clears the dirty flag that the new Transform may carry, so finding it set below is the work
    // of the load.
    transform->RecalculateMatrix();
    // Members are not tied to one object: they get the object to work on as an argument, which is
    // how one list can serve them all.
    objectMembers[0]->Load(&object, Document(R"({"Position": [4, -6]})"));
    EXPECT_EQ(object.position, glm::vec2(4, -6));
    EXPECT_TRUE(transform->dirty); // through SetPosition

    const MemberList& world = transform->GetMembers();
    std::vector<std::string> names;
    // The order matters for loading: the flag converts offset and scale when it changes, so it has
    // to come before them or it would alter values just read.
    for (const ModifiableMemberInternal* member : world)
        names.push_back(member->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Is Gui Object", "Offset", "Scale", "Rotation"}));

    // A GUI object has its own list with finer steps, sharing the flag and rotation members.
    transform->isGuiObject = true;
    const MemberList& gui = transform->GetMembers();
    // Compares addresses: the Transform switches between two separate lists according to its flag.
    EXPECT_NE(&gui, &world);
    ASSERT_EQ(gui.size(), 4u);
    // Pointers again: entries 0 and 3 are the very same members in both lists, while the offset at
    // 1 is a different one.
    EXPECT_EQ(gui[0], world[0]);
    EXPECT_EQ(gui[3], world[3]);
    EXPECT_NE(gui[1], world[1]);
    // Back to a world object before saving; otherwise the flag would be saved as true and the copy
    // would load as a GUI object.
    transform->isGuiObject = false;

    // Saving writes what loading reads.
    transform->SetOffset({1.5f, 2.5f});
    transform->SetRotation(0.25f);
    // An empty document, which the members fill one after the other with their own keys.
    JsonObject saved = Document("{}");
    for (ModifiableMemberInternal* member : world)
        member->Save(transform, saved);
    GameObject copy(ObjectState::Active);
    auto* loaded = new Transform();
    copy.AddComponent(loaded);
    // Read in list order into a fresh Transform, so the values checked below can only have come
    // from the saved document.
    for (ModifiableMemberInternal* member : loaded->GetMembers())
        member->Load(loaded, saved);
    EXPECT_EQ(loaded->offset, glm::vec2(1.5f, 2.5f));
    EXPECT_FLOAT_EQ(loaded->GetRotation(), 0.25f);
    EXPECT_FALSE(loaded->isGuiObject);
}
