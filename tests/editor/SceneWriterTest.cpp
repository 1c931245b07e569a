// The scene writer: each object as its difference from its archetype, the whole scene written back into
// its document, and the scene saved as its author left it rather than as play has left it.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/ETArchetypes.h"
#include "editor/ETChildObjects.h"
#include "editor/ETInspector.h"
#include "render/CameraViewable.h"

using namespace VLMEngine;
using namespace EditorTest;
using VLMEngine::Testing::Document;

namespace
{

// Fixture for the tests below. A scene normally passes through it in one order: an inspector is
// built, LoadScene parses the text under the scene's path, reads the live objects and fires "Scene
// Loaded", and the inspector takes the authored form at that event. The test then changes objects,
// calling an AuthoredScene note for what counts as an edit and none for what counts as play,
// saves, and looks at the scene's document through SavedObjects. An inspector built after
// LoadScene would miss the event.
class SceneWriterTest : public EditorStoreTest
{
protected:
    // The current scene and the scene list are static and outlast the fixture, so they are put
    // back here; otherwise the next test would start with this one's scene names. The base class
    // cleans up last.
    void TearDown() override
    {
        SceneManager::currentScene.clear();
        SceneManager::sceneList = savedSceneList;
        EditorStoreTest::TearDown();
    }

    // What WriteObject makes of `object`.
    static rapidjson::Document Written(GameObject& object)
    {
        // The target only borrows this local document: its value and its document are the same
        // pointer, because the object written into is the document's own root. The target is gone
        // once the function returns, so no pointer to the local outlives it.
        rapidjson::Document document;
        // A new rapidjson document is null, and members can be added only to an object, so the
        // root is made one first.
        document.SetObject();
        JsonObject target;
        target.name = "target";
        target.value = &document;
        target.document = &document;
        ETInspector::WriteObject(object, target);
        return document;
    }

    // `scene` holding one lamp, "Lamp A", its dial at 8; the lamp, or null when it was not read.
    GameObject* LoadLampScene(const std::string& scene)
    {
        // A fatal assertion inside LoadScene returns from LoadScene only, and this function goes
        // on to the lookup regardless. That is why the callers check the returned pointer
        // themselves before using it.
        LoadScene(
            scene,
            R"({"Object1": {"Archetype": "Lamp", "Name": "Lamp A", "Components": {"Dial": {"Value": 8}}}})");
        return GameObjectManager::FindObject("Lamp A");
    }

    // Makes `scene` the current scene, its document holding `objects` as its "GameObjects", and reads them.
    void LoadScene(const std::string& scene, const std::string& objects)
    {
        // The list is replaced, not added to, so a test that needs a second scene has to set the
        // list again after this call.
        SceneManager::sceneList = {scene};
        SceneManager::currentScene = scene;
        // Wraps the objects in the shape of a scene document, with the scene's name as the single
        // top member. For scene "Here" the text begins {"Here": {"WindowColor": [0, 0, 0],
        // "GameObjects": and then holds the objects as passed in.
        const std::string text =
            R"({")" + scene + R"(": {"WindowColor": [0, 0, 0], "GameObjects": )" + objects + "}}";
        std::string error;
        // Parsing under the scene's path is what lets SavedObjects find the document later by that
        // same path, with no file written by the test.
        ASSERT_NE(Serialization::ParseDocument(SceneManager::ScenePath(scene), text, &error), nullptr)
            << error;
        // The live objects come from the same text as the document, here without the scene's name
        // around it. They have to exist before the event below, which is the moment the inspector
        // records the scene as authored.
        ReadScene(R"({"GameObjects": )" + objects + "}");
        bool restart = false;
        Events::TriggerEvent("Scene Loaded", restart);
    }

    // Goes to the scene's document by its path on each call, so a call made after a save shows
    // what that save left there. The scene's name is a key inside the document as well as part of
    // the lookup.
    static JsonObject SavedObjects(const std::string& scene)
    {
        return JsonObject(SceneManager::ScenePath(scene), 0).GetObject(scene).GetObject("GameObjects");
    }

    // Gives one line per live scene object, in the order the object map yields them. Two
    // descriptions compare equal only if the objects also come in the same order.
    static std::vector<std::string> DescribeScene()
    {
        std::vector<std::string> lines;
        for (const auto& entry : GameObjectManager::sceneObjects)
            lines.push_back(DescribeObject(*entry.second));
        return lines;
    }

    // Copied while the fixture is being constructed, before a test body can change the list.
    // GoogleTest builds a new fixture for each test, so the copy is taken anew each time.
    std::vector<std::string> savedSceneList = SceneManager::sceneList;
};

} // namespace

// Exercises WriteObject alone: no scene is loaded and no edit is noted, so the result rests on the
// live object compared with its archetype. Each case changes a new object, writes it and compares
// the JSON.
TEST_F(SceneWriterTest, WritesAnObjectAsItsDifferenceFromItsArchetype)
{
    struct Case
    {
        const char* what;
        const char* archetype; // null: an object of no archetype
        // Runs on the new object before it is written. What it does to the live object is the
        // whole input of the case.
        std::function<void(GameObject&)> change;
        const char* expected;
    } cases[] = {
        {"equal to its archetype", "Lamp", [](GameObject&) {}, R"({"Archetype": "Lamp"})"},
        {"one changed member", "Lamp", [](GameObject& o) { o.GetComponent<Dial>()->value = 7; },
         R"({"Archetype": "Lamp", "Components": {"Dial": {"Value": 7}}})"},
        {"a member changed and changed back", "Lamp",
         [](GameObject& o)
         {
             // The lamp archetype's dial stands at 3, so going to 7 and back to 3 leaves no
             // difference and no "Components" at all. The writer compares values and does not
             // track that a member was touched.
             o.GetComponent<Dial>()->value = 7;
             o.GetComponent<Dial>()->value = 3;
         },
         R"({"Archetype": "Lamp"})"},
        {"an archetype component removed", "Lamp",
         [](GameObject& o) { o.RemoveComponent(o.GetComponent<CameraViewable>()); },
         R"({"Archetype": "Lamp", "DeletedComponents": ["CameraViewable"]})"},
        {"a fresh component in place of the archetype's", "Lamp",
         [](GameObject& o)
         {
             // The new component is still compared with the archetype's, member by member: its
             // ParalaxScale of [0, 0] differs and is written, while IsCameraFocus agrees and is
             // left out. As the object has such a component again, nothing is listed as deleted.
             // Compare the next case, where Post has no CameraViewable to compare with and both
             // members are written.
             o.RemoveComponent(o.GetComponent<CameraViewable>());
             o.AddComponent(new CameraViewable());
         },
         R"({"Archetype": "Lamp", "Components": {"CameraViewable": {"ParalaxScale": [0, 0]}}})"},
        {"a component the archetype lacks", "Post",
         [](GameObject& o) { o.AddComponent(new CameraViewable()); },
         R"({"Archetype": "Post", "Components": {"CameraViewable": {"ParalaxScale": [0, 0], "IsCameraFocus": false}}})"},
        {"renamed", "Lamp", [](GameObject& o) { o.name = "Lamp "; },
         R"({"Archetype": "Lamp", "Name": "Lamp "})"},
        {"moved along y only", "Lamp", [](GameObject& o) { o.SetPosition(10.0f, 21.0f); },
         R"({"Archetype": "Lamp", "Pos": [10, 21]})"},
        {"with a child made from an archetype", "Lamp",
         [](GameObject& o)
         {
             // The child is written as a difference from its own archetype, not from its parent's.
             // The 9 is therefore measured against Post, and the entry names Post inside the
             // lamp's "Children" under the key "Child0".
             GameObject* child = FromArchetype("Post", false);
             child->GetComponent<Dial>()->value = 9;
             o.GetComponent<Transform>()->AddChild(child);
         },
         R"({"Archetype": "Lamp", "Children": {"Child0": {"Archetype": "Post", "Components": {"Dial": {"Value": 9}}}}})"},
        {"of no archetype", nullptr,
         [](GameObject& o)
         {
             // Without an archetype there is nothing to leave out, so the members of both
             // components are written even where they hold their defaults, such as a Scale of [1,
             // 1] or an empty Label. The position goes to "Pos" beside the components.
             o.name = "Bare";
             o.SetPosition(1.0f, 2.0f);
             o.AddComponent(new Dial());
         },
         R"({"Name": "Bare", "Pos": [1, 2], "Components": {"Transform":
             {"Is Gui Object": false, "Offset": [0, 0], "Scale": [1, 1], "Rotation": 0},
             "Dial": {"Value": 0, "Label": "", "Ratio": 0}}})"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameObject* object = nullptr;
        if (c.archetype)
            object = FromArchetype(c.archetype, false);
        else
        {
            // A bare object gets its Transform here, before the case runs, because it has no
            // archetype to bring one. The case that uses it sets a position and expects the
            // Transform among the written components.
            object = new GameObject(ObjectState::Active);
            object->AddComponent(new Transform());
        }
        c.change(*object);
        // This check does not stop the test on failure, so the object is still deleted and the
        // remaining cases still run, each named by the trace above.
        EXPECT_TRUE(SameJson(Written(*object), c.expected));
        delete object;
    }
}

// Saves a scene nobody edited, reads the saved document back and expects the same objects. The
// five cover overridden members, a deleted component, an object without an archetype, children of
// both kinds, and two objects that share the name "Lamp A".
TEST_F(SceneWriterTest, ASavedSceneReadsBackMemberForMember)
{
    const std::string scene = "EditorRoundTrip";
    ETInspector inspector; // takes the scene's authored form when it is loaded
    LoadScene(scene, R"({
        "Object1": {"Archetype": "Lamp", "Name": "Lamp A", "Pos": [-5, 7.5],
                    "Components": {"Dial": {"Value": 8, "Ratio": 0.25}}},
        "Object2": {"Archetype": "Post", "DeletedComponents": ["Dial"]},
        "Object3": {"Name": "Bare", "Pos": [3, 4],
                    "Components": {"Transform": {"Offset": [3, 4], "Scale": [2, 2]}, "Dial": {"Label": "x"}}},
        "Object4": {"Archetype": "Lamp", "Name": "Parent",
                    "Children": {"Child0": {"Archetype": "Post", "Components": {"Dial": {"Value": 5}}},
                                 "Child1": {"Name": "Leaf", "Pos": [1, 1], "Components": {"Dial": {"Ratio": 2}}}}},
        "Object5": {"Archetype": "Lamp", "Name": "Lamp A"}
    })");
    // The reference is taken from the live objects before the save, so it describes what loading
    // produced.
    const std::vector<std::string> loaded = DescribeScene();
    // Without this count, a scene that failed to load would compare two empty lists and pass. It
    // also shows that the second "Lamp A" was not dropped or merged with the first.
    ASSERT_EQ(loaded.size(), 5u);

    inspector.Save();

    // The live objects have to go before the document is read again; otherwise the second
    // description would still contain the ones from the first load.
    GameObjectManager::ClearObjects(ObjectState::Active);
    GameObjectManager::ReadObjects(SavedObjects(scene), ObjectState::Active);
    EXPECT_EQ(DescribeScene(), loaded);
    // Equal to its archetype but for its name, the last object is written with nothing else.
    EXPECT_TRUE(SameJson(*SavedObjects(scene).GetObject("Object5").value,
                         R"({"Archetype": "Lamp", "Name": "Lamp A"})"));
}

// Mixes changes made by play with noted edits, some on the same object, and lets objects die in
// both ways before the save. Only the notes tell the two apart: the live objects alone could not
// say whether a value or a death came from the designer.
TEST_F(SceneWriterTest, SavesTheSceneAsAuthoredNotAsPlayLeftIt)
{
    const std::string scene = "EditorAfterPlay";
    ETInspector inspector;
    LoadScene(scene, R"({
        "Object1": {"Archetype": "Post", "Name": "Hero"},
        "Object2": {"Archetype": "Post", "Name": "Peach"},
        "Object3": {"Archetype": "Lamp", "Name": "Edited"},
        "Object4": {"Archetype": "Lamp", "Name": "EditedThenCrumbled"},
        "Object5": {"Archetype": "Lamp", "Name": "RemovedInTheEditor"}
    })");
    // Loading is not an edit, so the flag has to be clear here for the later check on it to mean
    // anything.
    EXPECT_FALSE(EngineState::editorUnsavedChanges);
    auto find = [](const char* name) { return GameObjectManager::FindObject(name); };

    // Play moves the hero, collects the peach and changes a member of the lamp.
    find("Hero")->SetPosition(500.0f, 300.0f);
    // Sets the value without a note, while the label of the same Dial is noted just below. The
    // saved entry must then hold the label and not the 42, so edits are kept per member, not per
    // component.
    find("Edited")->GetComponent<Dial>()->value = 42;
    // The editor changes another member of that lamp, one of a lamp that play then removes, and removes one.
    find("Edited")->GetComponent<Dial>()->label = "cold";
    // The change comes first and the note second, since the note stands for what the object holds
    // at that moment. The component and the member are given by the names they have in the JSON.
    AuthoredScene::NoteEdit(find("Edited"), AuthoredScene::Part::Member, "Dial", "Label");
    find("EditedThenCrumbled")->GetComponent<Dial>()->value = 11;
    AuthoredScene::NoteEdit(find("EditedThenCrumbled"), AuthoredScene::Part::Member, "Dial", "Value");
    EXPECT_TRUE(EngineState::editorUnsavedChanges);
    // Noted while the object is still alive and the pointer valid, as the update below deletes it.
    // This note is the only difference from the peach, which dies the same way without one and so
    // stays in the saved scene.
    AuthoredScene::NoteRemoved(find("RemovedInTheEditor"));
    find("RemovedInTheEditor")->alive = false;
    find("Peach")->alive = false;
    find("EditedThenCrumbled")->alive = false;
    GameObjectManager manager;
    manager.Update(0.0f); // announces and deletes the dead
    // Five objects were loaded and three were marked dead, which leaves the hero and the edited
    // lamp. The saved entries for the peach and the crumbled lamp can therefore not come from live
    // objects.
    ASSERT_EQ(GameObjectManager::sceneObjects.size(), 2u);

    // An object the editor makes is written too.
    ETInspector::newObjectArchetype = GameObjectManager::GetArchetype("Post");
    ETInspector::newObjectName = "Made";
    // No note follows, unlike the hand-made edits above: creating the object through the inspector
    // has to be enough for the save to include it.
    ETInspector::CreateObject();
    // The two fields are static and would carry over into later tests, so they return to no
    // archetype and "NewObject".
    ETInspector::newObjectArchetype = nullptr;
    ETInspector::newObjectName = "NewObject";

    inspector.Save();
    const JsonObject saved = SavedObjects(scene);
    // The hero has no "Pos" in spite of its move to (500, 300), and the edited lamp has its label
    // but not the 42. The crumbled lamp keeps the 11 noted before it died. The entry removed in
    // the editor is gone, and the made object takes the number it had, "Object5".
    EXPECT_TRUE(SameJson(*saved.value, R"({
        "Object1": {"Archetype": "Post", "Name": "Hero"},
        "Object2": {"Archetype": "Post", "Name": "Peach"},
        "Object3": {"Archetype": "Lamp", "Name": "Edited", "Components": {"Dial": {"Label": "cold"}}},
        "Object4": {"Archetype": "Lamp", "Name": "EditedThenCrumbled", "Components": {"Dial": {"Value": 11}}},
        "Object5": {"Archetype": "Post", "Name": "Made", "Pos": [640, 360]}
    })"))
        << "the made object sits at the screen centre, which the identity matrices leave as it is";
}

// Covers a document that parses but has no member with the scene's name. The save has to say so on
// the error stream and return normally.
TEST_F(SceneWriterTest, ASceneDocumentWithoutItsSceneIsReportedNotFatal)
{
    // Set by hand because LoadScene would put the scene's name into the document, and that is the
    // very member that must be absent here.
    SceneManager::sceneList = {"EditorBrokenScene"};
    SceneManager::currentScene = "EditorBrokenScene";
    ASSERT_NE(Serialization::ParseDocument(SceneManager::ScenePath("EditorBrokenScene"), R"({"Other": {}})"),
              nullptr);
    ETInspector inspector;
    testing::internal::CaptureStderr();
    // A throw is recorded as a failure but the test goes on, so the capture begun above is still
    // ended by the next line. The report has to contain the scene's name.
    EXPECT_NO_THROW(inspector.Save());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("EditorBrokenScene"), std::string::npos);
}

// Follows one edit all the way from a scene file through the live object and the document back to
// the file. The other tests stop at the document in memory.
TEST_F(SceneWriterTest, ASaveReachesTheSceneFileOnDisk)
{
    // A run-time tree of its own, so that nothing of the game's data is touched.
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directories.
    const fs::path root = fs::temp_directory_path() / ("editor-save-" + std::to_string(::getpid()));
    fs::create_directories(root / "Resources" / "Data" / "SceneData");
    fs::create_directories(root / "build");
    const fs::path previous = fs::current_path();
    // The working directory moves into "build", with "Resources" beside it, so the scene's path
    // has to lead from there to the file made below. The former directory is kept first, as it
    // could not be asked for afterwards.
    fs::current_path(root / "build");
    const std::string scene = "EditorOnDisk";
    {
        // The inner block closes the stream at its end, which flushes the text, so the file is
        // complete before the scene is read from it.
        std::ofstream file(root / "Resources" / "Data" / "SceneData" / (scene + ".json"));
        file << R"({"EditorOnDisk": {"GameObjects": {"Object1": {"Archetype": "Lamp", "Name": "Kept"}}}})";
    }
    SceneManager::sceneList = {scene};
    SceneManager::currentScene = scene;
    ETInspector inspector;
    // LoadScene is not used, because it would parse a text handed to it under the scene's path.
    // Here the document has to come from the file, and the inspector is again built before the
    // event is fired.
    GameObjectManager::ReadObjects(
        JsonObject(SceneManager::ScenePath(scene), 0).GetObject(scene).GetObject("GameObjects"),
        ObjectState::Active);
    bool restart = false;
    Events::TriggerEvent("Scene Loaded", restart);

    GameObject* kept = GameObjectManager::FindObject("Kept");
    ASSERT_NE(kept, nullptr);
    kept->GetComponent<Dial>()->value = 12;
    AuthoredScene::NoteEdit(kept, AuthoredScene::Part::Member, "Dial", "Value");
    inspector.Save();
    Serialization serialization;
    // The save itself changes the document, and the file is looked at only after an update of the
    // serialization. No game loop runs in the test, so that update is called by hand.
    serialization.Update(0.0f);

    std::ifstream written(root / "Resources" / "Data" / "SceneData" / (scene + ".json"));
    // The extra parentheses around the first iterator are needed: without them C++ would read the
    // line as the declaration of a function named text.
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    rapidjson::Document document;
    document.Parse(text.c_str());
    // The directory is restored and the tree removed before the assertion below, which leaves the
    // test when it fails. The text has already been read into memory by then, so nothing later
    // needs the file.
    fs::current_path(previous);
    fs::remove_all(root);
    ASSERT_FALSE(document.HasParseError()) << text;
    EXPECT_TRUE(SameJson(document, R"({"EditorOnDisk": {"GameObjects": {"Object1":
        {"Archetype": "Lamp", "Name": "Kept", "Components": {"Dial": {"Value": 12}}}}}})"));
}

// Goes through the kinds of edit one by one, each on a lamp that play has already moved and whose
// dial ratio it has turned. An expected entry contains the file's own content and the one edit, so
// a play value leaking into any of them shows.
TEST_F(SceneWriterTest, EachKindOfEditIsSavedAndNothingPlayChangedBesideIt)
{
    struct Case
    {
        const char* what;
        std::function<void(GameObject&)> edit; // also notes the edit, as the editor's widgets do
        const char* expected;
    } cases[] = {
        {"a rename",
         [](GameObject& o)
         {
             // A rename is noted as a part of its own. The Dial value of 8 in the expected text
             // comes from the file, while the position and ratio set by play do not appear.
             o.name = "Renamed";
             AuthoredScene::NoteEdit(&o, AuthoredScene::Part::Name);
         },
         R"({"Archetype": "Lamp", "Name": "Renamed", "Components": {"Dial": {"Value": 8}}})"},
        {"a move",
         [](GameObject& o)
         {
             // The one case where "Pos" is expected: the noted (5, 6) takes the place of the (-40,
             // 90) play had put there just before.
             o.SetPosition(5.0f, 6.0f);
             AuthoredScene::NoteEdit(&o, AuthoredScene::Part::Position);
         },
         R"({"Archetype": "Lamp", "Name": "Lamp A", "Pos": [5, 6], "Components": {"Dial": {"Value": 8}}})"},
        {"a member back to the archetype's value",
         [](GameObject& o)
         {
             // The file overrides the dial with 8 and the archetype has 3. Setting it to 3 removes
             // the override, and with no other member overridden the whole "Components" entry goes
             // too.
             o.GetComponent<Dial>()->value = 3;
             AuthoredScene::NoteEdit(&o, AuthoredScene::Part::Member, "Dial", "Value");
         },
         R"({"Archetype": "Lamp", "Name": "Lamp A"})"},
        {"an archetype component removed",
         [](GameObject& o)
         {
             // The component is noted by name after it has left the object. That the object lacks
             // it while the archetype has it is what puts the name under "DeletedComponents".
             o.RemoveComponent(o.GetComponent<CameraViewable>());
             AuthoredScene::NoteEdit(&o, AuthoredScene::Part::Component, "CameraViewable");
         },
         R"({"Archetype": "Lamp", "Name": "Lamp A", "Components": {"Dial": {"Value": 8}},
             "DeletedComponents": ["CameraViewable"]})"},
        {"a component removed and added again",
         [](GameObject& o)
         {
             // Both steps are noted, as the editor would do, and the later state counts: no
             // deletion remains, and the fresh component is saved by its difference from the
             // archetype's, the ParalaxScale of [0, 0].
             o.RemoveComponent(o.GetComponent<CameraViewable>());
             AuthoredScene::NoteEdit(&o, AuthoredScene::Part::Component, "CameraViewable");
             o.AddComponent(new CameraViewable());
             AuthoredScene::NoteEdit(&o, AuthoredScene::Part::Component, "CameraViewable");
         },
         R"({"Archetype": "Lamp", "Name": "Lamp A",
             "Components": {"Dial": {"Value": 8}, "CameraViewable": {"ParalaxScale": [0, 0]}}})"},
        {"a child added",
         [](GameObject& o)
         {
             // The note names the parent, whose set of children changed, and not the new child.
             // The child equals its archetype, so its entry has nothing but the archetype's name.
             o.GetComponent<Transform>()->AddChild(FromArchetype("Post", false));
             AuthoredScene::NoteEdit(&o, AuthoredScene::Part::Children);
         },
         R"({"Archetype": "Lamp", "Name": "Lamp A", "Components": {"Dial": {"Value": 8}},
             "Children": {"Child0": {"Archetype": "Post"}}})"},
    };
    // One inspector serves all the cases, so each load has to replace the authored form and the
    // notes left from the scene before.
    ETInspector inspector;
    int number = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The counter gives each case its own scene, from "EditorEditKind1" on, and so a document
        // that no earlier save has touched.
        const std::string scene = "EditorEditKind" + std::to_string(++number);
        GameObject* object = LoadLampScene(scene);
        ASSERT_NE(object, nullptr);
        // Play moves the lamp and turns its dial; neither is level data.
        object->SetPosition(-40.0f, 90.0f);
        object->GetComponent<Dial>()->ratio = 0.9f;
        c.edit(*object);
        // Play moves the lamp once more after the edit, which must not reach the file either. The
        // move case is left out here, so its live position is still the edited one at the save;
        // play going on after a move is covered by the next test.
        if (std::string(c.what) != "a move")
            object->SetPosition(-40.0f, 90.0f);

        inspector.Save();
        EXPECT_TRUE(SameJson(*SavedObjects(scene).GetObject("Object1").value, c.expected));
        // The next case loads another "Lamp A", so the old one has to be gone for the lookup by
        // name to find the right object.
        GameObjectManager::ClearObjects(ObjectState::Active);
    }
}

// The level goes on playing while the designer edits: a moving platform moves on from the position just
// typed in, a behaviour steers a member just set or one of a component just added. The save writes the
// designer's value, every time.
TEST_F(SceneWriterTest, AnEditedPartIsSavedAsTheDesignerLeftItWhilePlayGoesOnChangingIt)
{
    struct Case
    {
        const char* what;
        std::function<void(GameObject&)> edit; // also notes the edit, as the editor's widgets do
        // Called with frame 1 and then 2, each time just before a save, and without a note, so
        // whatever it sets is play and must stay out of the file.
        std::function<void(GameObject&, int)> play;
        const char* expected;
    } cases[] = {
        {"a move",
         [](GameObject& o)
         {
             // The designer's position is (5, 6). Play then sets x to 15 before the first save and
             // to 25 before the second, and both saves must still write [5, 6].
             o.SetPosition(5.0f, 6.0f);
             AuthoredScene::NoteEdit(&o, AuthoredScene::Part::Position);
         },
         [](GameObject& o, int frame) { o.SetPosition(5.0f + 10.0f * frame, 6.0f); },
         R"({"Archetype": "Lamp", "Name": "Lamp A", "Pos": [5, 6], "Components": {"Dial": {"Value": 8}}})"},
        {"a member set twice",
         [](GameObject& o)
         {
             // The same member is noted at 12 and then at 13. The later note replaces the earlier
             // one, and neither of play's values, 41 and 42, gets through.
             o.GetComponent<Dial>()->value = 12;
             AuthoredScene::NoteEdit(&o, AuthoredScene::Part::Member, "Dial", "Value");
             o.GetComponent<Dial>()->value = 13;
             AuthoredScene::NoteEdit(&o, AuthoredScene::Part::Member, "Dial", "Value");
         },
         [](GameObject& o, int frame) { o.GetComponent<Dial>()->value = 40 + frame; },
         R"({"Archetype": "Lamp", "Name": "Lamp A", "Components": {"Dial": {"Value": 13}}})"},
        {"a member set back to the archetype's value",
         [](GameObject& o)
         {
             // When the save runs, the live value is 41 or 42 and does differ from the archetype's
             // 3. The member is left out all the same, so it is the noted value that is compared
             // with the archetype.
             o.GetComponent<Dial>()->value = 3;
             AuthoredScene::NoteEdit(&o, AuthoredScene::Part::Member, "Dial", "Value");
         },
         [](GameObject& o, int frame) { o.GetComponent<Dial>()->value = 40 + frame; },
         R"({"Archetype": "Lamp", "Name": "Lamp A"})"},
        {"a fresh component in place of the archetype's",
         [](GameObject& o)
         {
             // The component is held as it was when it was added, with a ParalaxScale of [0, 0],
             // although play sets (1, 1) and then (2, 2) on the live one.
             o.RemoveComponent(o.GetComponent<CameraViewable>());
             AuthoredScene::NoteEdit(&o, AuthoredScene::Part::Component, "CameraViewable");
             o.AddComponent(new CameraViewable());
             AuthoredScene::NoteEdit(&o, AuthoredScene::Part::Component, "CameraViewable");
         },
         [](GameObject& o, int frame)
         { o.GetComponent<CameraViewable>()->SetParalaxScale(glm::vec2(frame, frame)); },
         R"({"Archetype": "Lamp", "Name": "Lamp A",
             "Components": {"Dial": {"Value": 8}, "CameraViewable": {"ParalaxScale": [0, 0]}}})"},
        {"a component added, then a member of it set",
         [](GameObject& o)
         {
             // The file's 8 goes away with the old Dial. The expected 0 is the value of the fresh
             // one, not play's 41 or 42, so the note of the component has to hold all its members.
             o.RemoveComponent(o.GetComponent<Dial>());
             AuthoredScene::NoteEdit(&o, AuthoredScene::Part::Component, "Dial");
             o.AddComponent(new Dial());
             AuthoredScene::NoteEdit(&o, AuthoredScene::Part::Component, "Dial");
             // An edit inside a component that was itself just noted: the label is added to the
             // recorded fresh Dial, whose other members stay as they were when it was added.
             o.GetComponent<Dial>()->label = "cold";
             AuthoredScene::NoteEdit(&o, AuthoredScene::Part::Member, "Dial", "Label");
         },
         [](GameObject& o, int frame) { o.GetComponent<Dial>()->value = 40 + frame; },
         R"({"Archetype": "Lamp", "Name": "Lamp A",
             "Components": {"Dial": {"Value": 0, "Label": "cold", "Ratio": 0}}})"},
        {"a component added, a member of it set, and removed again",
         [](GameObject& o)
         {
             // Ends in the same state as a plain removal. The last note has to override both the
             // added component and the ParalaxScale of (2, 2) noted for it, or the entry would
             // hold members of a component the object no longer has. Play turns the Dial instead,
             // as the CameraViewable is gone by then.
             o.RemoveComponent(o.GetComponent<CameraViewable>());
             AuthoredScene::NoteEdit(&o, AuthoredScene::Part::Component, "CameraViewable");
             o.AddComponent(new CameraViewable());
             AuthoredScene::NoteEdit(&o, AuthoredScene::Part::Component, "CameraViewable");
             o.GetComponent<CameraViewable>()->SetParalaxScale(glm::vec2(2.0f, 2.0f));
             AuthoredScene::NoteEdit(&o, AuthoredScene::Part::Member, "CameraViewable", "ParalaxScale");
             o.RemoveComponent(o.GetComponent<CameraViewable>());
             AuthoredScene::NoteEdit(&o, AuthoredScene::Part::Component, "CameraViewable");
         },
         [](GameObject& o, int frame) { o.GetComponent<Dial>()->value = 40 + frame; },
         R"({"Archetype": "Lamp", "Name": "Lamp A", "Components": {"Dial": {"Value": 8}},
             "DeletedComponents": ["CameraViewable"]})"},
    };
    ETInspector inspector;
    int number = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string scene = "EditorWhilePlaying" + std::to_string(++number);
        GameObject* object = LoadLampScene(scene);
        ASSERT_NE(object, nullptr);
        c.edit(*object);
        // Saved after some play, then again after more.
        for (int frame = 1; frame <= 2; ++frame)
        {
            c.play(*object, frame);
            inspector.Save();
            EXPECT_TRUE(SameJson(*SavedObjects(scene).GetObject("Object1").value, c.expected))
                << "save " << frame;
        }
        GameObjectManager::ClearObjects(ObjectState::Active);
    }
}

// Takes the Dial away from the Lamp archetype and looks at one loaded scene and one that exists
// only as a document. Entries that override the component and entries that delete it both lose
// their mention of it.
TEST_F(SceneWriterTest, AComponentRemovedFromAnArchetypeLeavesItsObjectsInEveryScene)
{
    // Lamp A overrides the component, Lamp B had dropped it, the post is made from another archetype.
    const char* const objects = R"({
        "Object1": {"Archetype": "Lamp", "Name": "Lamp A", "Components": {"Dial": {"Value": 8}}},
        "Object2": {"Archetype": "Lamp", "Name": "Lamp B", "DeletedComponents": ["Dial"]},
        "Object3": {"Archetype": "Post", "Components": {"Dial": {"Value": 4}}},
        "Object4": {"Archetype": "Lamp", "Name": "Lamp C", "Components": {"Dial": {"Value": 3}}}})";
    // Lamp C's file held the archetype's own value, which the writer would have left out.
    const char* const expected = R"({
        "Object1": {"Archetype": "Lamp", "Name": "Lamp A"},
        "Object2": {"Archetype": "Lamp", "Name": "Lamp B"},
        "Object3": {"Archetype": "Post", "Components": {"Dial": {"Value": 4}}},
        "Object4": {"Archetype": "Lamp", "Name": "Lamp C"}})";
    // Built ahead of LoadScene, like in the tests above, so that it takes the authored form of
    // "Here" from the load event.
    ETInspector inspector;
    LoadScene("Here", objects);
    // A scene that is not loaded holds the same objects, one of them a child.
    const std::string other =
        std::string(R"({"Other": {"GameObjects": {
        "Object1": {"Name": "Shelf", "Children": {"Child0": )") +
        R"({"Archetype": "Lamp", "Name": "Lamp A", "Components": {"Dial": {"Value": 8}}}}},
        "Object2": {"Archetype": "Lamp", "Name": "Lamp B", "DeletedComponents": ["Dial"]},
        "Object3": {"Archetype": "Post", "Components": {"Dial": {"Value": 4}}}}}})";
    // Only parsed under its path: no objects are read from it and no load event is fired, so its
    // entries can change only through the document.
    ASSERT_NE(Serialization::ParseDocument(SceneManager::ScenePath("Other"), other), nullptr);
    // Has to come after LoadScene, which cut the list down to "Here". With the list left like
    // that, "Other" would not be among the scenes at all.
    SceneManager::sceneList = {"Here", "Other"};

    GameObject* lamp = Archetype("Lamp");
    // The archetype itself loses the component, not one object. No AuthoredScene note is made for
    // the lamps, so the removal has to reach their saved entries without one.
    ETArchetypes::RemoveComponent(lamp, lamp->GetComponent<Dial>());
    inspector.Save();
    // The save above deals with the loaded scene; this call deals with the scenes that are not
    // loaded, here "Other".
    ETArchetypes::ForgetRemovedComponentsInOtherScenes();

    // Lamp B's "DeletedComponents" goes as well, since its archetype has no Dial left to delete.
    // The post keeps its value of 4 because its own archetype was not changed.
    EXPECT_TRUE(SameJson(*SavedObjects("Here").value, expected));
    const JsonObject otherObjects = SavedObjects("Other");
    // The lamp inside the shelf is one level down, so the clean-up has to descend into "Children"
    // and not stop at the scene's own objects.
    EXPECT_TRUE(SameJson(*otherObjects.GetObject("Object1").GetObject("Children").GetObject("Child0").value,
                         R"({"Archetype": "Lamp", "Name": "Lamp A"})"));
    EXPECT_TRUE(
        SameJson(*otherObjects.GetObject("Object2").value, R"({"Archetype": "Lamp", "Name": "Lamp B"})"));
    EXPECT_TRUE(SameJson(*otherObjects.GetObject("Object3").value,
                         R"({"Archetype": "Post", "Components": {"Dial": {"Value": 4}}})"));
    // The list of removed components is static. Left filled, it would make later tests treat the
    // lamp's Dial as removed.
    ETArchetypes::removedComponents.clear();
}

// First saves without any edit and expects the document unchanged, then sets one member back and
// forth with a save after each step.
TEST_F(SceneWriterTest, SavesKeepTheFilesTextAndFollowEditsBackAndForth)
{
    // The file's own text for what nobody edits: numbers as written, members the writer would leave out.
    ETInspector inspector;
    // Lamp A's position equals its archetype's, which the writer leaves out; the post's is a fraction.
    const char* const objects = R"({
        "Object1": {"Archetype": "Lamp", "Name": "Lamp A", "Pos": [10, 20], "Components": {"Dial": {"Value": 8}}},
        "Object2": {"Archetype": "Post", "Name": "Post B", "Pos": [1.50, 0]}})";
    LoadScene("Here", objects);
    GameObject* lamp = GameObjectManager::FindObject("Lamp A");
    ASSERT_NE(lamp, nullptr);
    // Looks the entry up again on each call, so it shows the document as the latest save left it.
    const auto value = [] { return SavedObjects("Here").GetObject("Object1").GetObject("Components"); };
    // Changes the live dial and then notes it, in the order the notes need, so that each step of
    // the loop below is a full edit.
    const auto edit = [lamp](int to)
    {
        lamp->GetComponent<Dial>()->value = to;
        AuthoredScene::NoteEdit(lamp, AuthoredScene::Part::Member, "Dial", "Value");
    };
    // Comparing printed text is stricter than comparing values: the members' order and any member
    // that was dropped show up too. Both sides go through the same printing, so layout in the
    // test's literals does not matter.
    const auto printed = [](const rapidjson::Value& value)
    {
        std::string text;
        EXPECT_TRUE(Serialization::PrintDocument(value, text));
        return text;
    };

    inspector.Save();
    // Lamp A keeps its "Pos" of [10, 20] although it equals the archetype's and WriteObject would
    // leave it out. An object without a note is thus kept as the file has it and not written anew.
    EXPECT_EQ(printed(*SavedObjects("Here").value), printed(*Document(objects).value));
    // The file starts at 8. Going to 9 and back to 8 checks that a return to the loaded value is
    // still saved and not taken for no change, which would leave the 9 of the save before; the
    // last 9 checks the same after that return.
    for (int to : {9, 8, 9})
    {
        SCOPED_TRACE(to);
        edit(to);
        inspector.Save();
        EXPECT_EQ(value().GetObject("Dial").Get<int>("Value"), to);
    }
}

// A child added to an object leaves the text of the children already there as the file has it: members
// the writer leaves out (a position or a value equal to the archetype's) stay, and only the new child's
// lines come in.
TEST_F(SceneWriterTest, AddingAChildKeepsTheTextOfTheOtherChildren)
{
    // Built before the load, since keeping the first child's text depends on the authored form
    // recorded at the load event.
    ETInspector inspector;
    const char* const before = R"({
        "Object1": {"Archetype": "Lamp", "Name": "Lamp A", "Children": {
            "Child0": {"Archetype": "Post", "Pos": [0, 0], "Components": {"Dial": {"Value": 1}}}}}})";
    const char* const after = R"({
        "Object1": {"Archetype": "Lamp", "Name": "Lamp A", "Children": {
            "Child0": {"Archetype": "Post", "Pos": [0, 0], "Components": {"Dial": {"Value": 1}}},
            "Child1": {"Archetype": "Post"}}}})";
    LoadScene("Here", before);
    GameObject* lamp = GameObjectManager::FindObject("Lamp A");
    ASSERT_NE(lamp, nullptr);
    // The new child equals its archetype, so the one thing expected from it is the entry "Child1"
    // with the archetype's name, placed after the child already there.
    lamp->GetComponent<Transform>()->AddChild(FromArchetype("Post", false));
    AuthoredScene::NoteEdit(lamp, AuthoredScene::Part::Children);
    inspector.Save();

    std::string saved, expected;
    // The text is compared, as the point is that "Child0" keeps its position of [0, 0] and its
    // value member, which writing it from the live child would leave out.
    ASSERT_TRUE(Serialization::PrintDocument(*SavedObjects("Here").value, saved));
    ASSERT_TRUE(Serialization::PrintDocument(*Document(after).value, expected));
    EXPECT_EQ(saved, expected);
}

// A child made from an archetype that then loses a component: the component goes from the live child and
// stays gone from it on disk, whether its file entry overrode the component or held the archetype's own
// value (which the writer would leave out), the way it does for a scene object.
TEST_F(SceneWriterTest, AComponentRemovedFromAnArchetypeLeavesItsChildren)
{
    // 3 is the archetype's own dial value, so that entry holds what the writer would omit; 8 is a
    // true override. Both must end as the same entry without "Components".
    for (int value : {3, 8})
    {
        SCOPED_TRACE(value);
        ETInspector inspector;
        // Gives the scenes "ChildOverride3" and "ChildOverride8", so the second pass does not
        // start from the document the first one saved.
        const std::string scene = "ChildOverride" + std::to_string(value);
        LoadScene(scene,
                  R"({"Object1": {"Name": "Shelf", "Children": {"Child0": {"Archetype": "Lamp", "Name": )"
                  R"("Lamp C", "Components": {"Dial": {"Value": )" +
                      std::to_string(value) + "}}}}}}");
        GameObject* lamp = Archetype("Lamp");
        // Works on the archetype all lamps here are made from. The live child has to follow at
        // once, which is checked before the save; the save then has to bring its file entry into
        // line.
        ETArchetypes::RemoveComponent(lamp, lamp->GetComponent<Dial>());
        const GameObject* shelf = GameObjectManager::FindObject("Shelf");
        ASSERT_NE(shelf, nullptr);
        // The checked access throws if the shelf has no child, which fails the test instead of
        // reading past the end of the list.
        EXPECT_EQ(shelf->GetComponent<Transform>()->children.at(0)->GetComponentByName("Dial"), nullptr);
        inspector.Save();
        EXPECT_TRUE(SameJson(
            *SavedObjects(scene).GetObject("Object1").GetObject("Children").GetObject("Child0").value,
            R"({"Archetype": "Lamp", "Name": "Lamp C"})"));
        // The archetype and the list of removed components are shared by both passes. The list is
        // emptied and a Dial at 3 put back, or the second pass would have no component to remove
        // and no archetype value for its 8 to override.
        ETArchetypes::removedComponents.clear();
        lamp->AddComponent(new Dial());
        lamp->GetComponent<Dial>()->value = 3;
        GameObjectManager::ClearObjects(ObjectState::Active);
    }
}

// Play changes children as well (a button tints its own sprite while it is hovered). Adding, renaming or
// removing one child writes that child from its live state; its siblings keep the file's text, even where
// play has changed them and where a removal renumbers their entries.
TEST_F(SceneWriterTest, EditingOneChildKeepsTheTextOfItsSiblingsChangedByPlay)
{
    // This text includes its key because the left child is "Child0" in every expected result that
    // has it. The right child's text below has no key: it is "Child1" at first and becomes
    // "Child0" once the left one is removed.
    const char* const left = R"("Child0": {"Archetype": "Post", "Name": "Left"})";
    const char* const right =
        R"({"Archetype": "Post", "Name": "Right", "Pos": [0, 0], "Components": {"Dial": {"Value": 1}}})";
    struct Case
    {
        const char* what;
        std::function<void(GameObject& shelf, ETChildObjects& window)> edit;
        std::string children; // the saved "Children"
    } cases[] = {
        {"a child added",
         [](GameObject&, ETChildObjects& window)
         {
             // The name and archetype are static fields the window's creation step reads, so they
             // are set before the call. No note is made here; creating the child through the
             // window has to be enough. With two children present, the new one becomes "Child2".
             ETChildObjects::newChildName = "New";
             ETChildObjects::newChildArchetype = Archetype("Post");
             window.CreateChild();
         },
         std::string("{") + left + R"(, "Child1": )" + right +
             R"(, "Child2": {"Archetype": "Post", "Name": "New"}})"},
        {"a child renamed",
         [](GameObject& shelf, ETChildObjects&)
         {
             GameObject* child = shelf.GetComponent<Transform>()->children.at(0);
             child->name = "Far Left";
             // Takes the scene object and the child that changed, so the save can write this one
             // child and leave its sibling's text alone. A note of the whole "Children" part could
             // not say which child was edited.
             AuthoredScene::NoteChildEdit(&shelf, child);
         },
         std::string(R"({"Child0": {"Archetype": "Post", "Name": "Far Left"}, "Child1": )") + right + "}"},
        {"the child before it removed",
         [](GameObject& shelf, ETChildObjects&)
         {
             auto& children = shelf.GetComponent<Transform>()->children;
             GameObject* child = children.at(0);
             // The note comes first, while the child is still in the list and its pointer valid;
             // only then is it taken out and deleted. The right child moves from index 1 to 0, and
             // its text has to move with it to "Child0", still with the file's value of 1 and not
             // play's 9.
             AuthoredScene::NoteChildRemoved(&shelf, child);
             children.erase(children.begin());
             delete child;
         },
         std::string(R"({"Child0": )") + right + "}"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ETInspector inspector;
        LoadScene("Shelves", std::string(R"({"Object1": {"Name": "Shelf", "Children": {)") + left +
                                 R"(, "Child1": )" + right + "}}}");
        GameObject* shelf = GameObjectManager::FindObject("Shelf");
        ASSERT_NE(shelf, nullptr);
        // Play, not an edit.
        shelf->GetComponent<Transform>()->children.at(1)->GetComponent<Dial>()->value = 9;
        // Made for every case so that the edits share one signature, though only the case that
        // adds a child uses it.
        ETChildObjects window(shelf);
        c.edit(*shelf, window);
        inspector.Save();

        std::string saved, expected;
        // The right child's "Pos" and dial value are the sensitive part of this text: written from
        // its live state, the value would come out as 9.
        ASSERT_TRUE(Serialization::PrintDocument(
            *SavedObjects("Shelves").GetObject("Object1").GetObject("Children").value, saved));
        ASSERT_TRUE(Serialization::PrintDocument(*Document(c.children).value, expected));
        EXPECT_EQ(saved, expected);
        // Static fields again, returned to "NewObject" and no archetype so the next case and later
        // tests do not inherit them.
        ETChildObjects::newChildName = "NewObject";
        ETChildObjects::newChildArchetype = nullptr;
        GameObjectManager::ClearObjects(ObjectState::Active);
    }
}

// An edit deeper down (a child's child, say a button's label) writes that object from its live state and
// nothing else: the children holding it keep the file's text, members and other children alike, even where
// play has changed them (a hover tint, a position a behaviour moved).
TEST_F(SceneWriterTest, EditingADeeperChildKeepsTheTextOfTheChildrenHoldingIt)
{
    // The texts nest, seed inside leaf and leaf beside twig inside left, so that the loaded scene
    // and the expected results are built from the same pieces. They can then differ only where a
    // case passes a different piece.
    const std::string seed = R"({"Archetype": "Post", "Name": "Seed"})";
    const std::string leaf = R"({"Archetype": "Post", "Name": "Leaf", "Children": {"Child0": )" + seed + "}}";
    const std::string twig = R"({"Archetype": "Post", "Name": "Twig", "Components": {"Dial": {"Value": 2}}})";
    // Takes the leaf's text as a parameter, since that is the spot where the first two edits fall.
    // Left's own members and the twig next to the leaf stay fixed in every result.
    const auto left = [&twig](const std::string& leafText)
    {
        return R"({"Archetype": "Post", "Name": "Left", "Pos": [0, 0], "Components": {"Dial": {"Value": 1}},
                   "Children": {"Child0": )" +
               leafText + R"(, "Child1": )" + twig + "}}";
    };
    const std::string right = R"({"Archetype": "Post", "Name": "Right"})";
    const auto shelfChildren = [&right](const std::string& leftText)
    { return R"({"Child0": )" + leftText + R"(, "Child1": )" + right + "}"; };

    // The child of the shelf's child `path` leads to, renamed `name` and noted as the editor does.
    const auto rename = [](GameObject& shelf, std::vector<size_t> path, const std::string& name)
    {
        // Walks down from the shelf one index at a time: {0, 0} leads to Left and then to Leaf,
        // and {0, 0, 0} one step further to Seed. An index that does not exist throws.
        GameObject* object = &shelf;
        for (const size_t n : path)
            object = object->GetComponent<Transform>()->children.at(n);
        object->name = name;
        // The first argument is the scene object at the top of the tree, not the direct parent,
        // however deep the edited object lies.
        AuthoredScene::NoteChildEdit(&shelf, object);
    };
    struct Case
    {
        const char* what;
        std::function<void(GameObject& shelf)> edit;
        std::string children; // the saved "Children"
    } cases[] = {
        {"a grandchild renamed",
         [&rename](GameObject& shelf) {
             // The renamed leaf is written from its live state, its own child included, so the
             // expected entry still has the seed below the new name.
             rename(shelf, {0, 0}, "Bud");
         },
         shelfChildren(
             left(R"({"Archetype": "Post", "Name": "Bud", "Children": {"Child0": )" + seed + "}}"))},
        {"a great-grandchild renamed",
         [&rename](GameObject& shelf) {
             rename(shelf, {0, 0, 0}, "Pip");
         },
         shelfChildren(left(R"({"Archetype": "Post", "Name": "Leaf", "Children": {"Child0": )"
                            R"({"Archetype": "Post", "Name": "Pip"}}})"))},
        {"a grandchild renamed twice, and one under another child",
         [&rename](GameObject& shelf)
         {
             // The object is found by its path, so the second rename reaches the same one in spite
             // of its new name. The two notes must give one entry holding the last name, and the
             // edit under the other child must not disturb it.
             rename(shelf, {0, 0}, "Bud");
             rename(shelf, {0, 0}, "Bloom");
             GameObject* right = shelf.GetComponent<Transform>()->children.at(1);
             GameObject* sprout = FromArchetype("Post", false);
             sprout->name = "Sprout";
             // Children hang on a Transform, so one is added if the object has none. That is not
             // noted as an edit, and the expected entry for Right accordingly shows the new child
             // but no "Components".
             if (right->GetComponent<Transform>() == nullptr)
                 right->AddComponent(new Transform());
             right->GetComponent<Transform>()->AddChild(sprout);
             // The sprout is new, yet it is noted like an edited child. Its entry has to appear
             // under Right, which had no "Children" in the file, while Right's dial of 7 set by
             // play stays out.
             AuthoredScene::NoteChildEdit(&shelf, sprout);
         },
         R"({"Child0": )" +
             left(R"({"Archetype": "Post", "Name": "Bloom", "Children": {"Child0": )" + seed + "}}") +
             R"(, "Child1": {"Archetype": "Post", "Name": "Right",
                             "Children": {"Child0": {"Archetype": "Post", "Name": "Sprout"}}}})"},
    };
    int number = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ETInspector inspector;
        // A scene of its own: a document once read stays as the last save left it.
        const std::string scene = "Branches" + std::to_string(++number);
        LoadScene(scene, R"({"Object1": {"Name": "Shelf", "Children": )" + shelfChildren(left(leaf)) + "}}");
        GameObject* shelf = GameObjectManager::FindObject("Shelf");
        ASSERT_NE(shelf, nullptr);
        // Play, not an edit: the shelf's child moved and tinted, its other child and its sibling tinted.
        GameObject* leftObject = shelf->GetComponent<Transform>()->children.at(0);
        // Left has its position at [0, 0] and its dial at 1 in the file, and the twig has its dial
        // at 2. Had the save written either from live state, the expected text would show (4, 4)
        // or a 9 instead.
        leftObject->SetPosition(4.0f, 4.0f);
        leftObject->GetComponent<Dial>()->value = 9;
        leftObject->GetComponent<Transform>()->children.at(1)->GetComponent<Dial>()->value = 9;
        shelf->GetComponent<Transform>()->children.at(1)->GetComponent<Dial>()->value = 7;
        // The edit comes after play has changed the surrounding objects, so the live tree differs
        // from the file in several places when the note is made and when the scene is saved.
        c.edit(*shelf);
        inspector.Save();

        std::string saved, expected;
        ASSERT_TRUE(Serialization::PrintDocument(
            *SavedObjects(scene).GetObject("Object1").GetObject("Children").value, saved));
        ASSERT_TRUE(Serialization::PrintDocument(*Document(c.children).value, expected));
        EXPECT_EQ(saved, expected);
        // The next case loads another "Shelf" and finds it by name, so this tree has to be gone
        // first.
        GameObjectManager::ClearObjects(ObjectState::Active);
    }
}
