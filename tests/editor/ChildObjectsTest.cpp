// The child objects window driven through Dear ImGui's IO: made from the Inspector's selection, it lists,
// creates, clones and removes the children of its parent, and lets go of a parent that is removed.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EditorDriver.h"
#include "EditorTestSupport.h"
#include "editor/ETChildObjects.h"
#include "tests/support/EventCounter.h"

using namespace VLMEngine;
using namespace EditorTest;
using VLMEngine::Testing::EventCounter;

namespace
{

// Opens the children window the way a user does, by selecting the parent in the level list and
// pressing a button in the Inspector, and then works on it by clicks or by direct calls. The
// Inspector owns that window, so the tests fetch it again through Window() at each use and read
// the outcome from the parent's Transform, which holds the children. The name for a new child, its
// archetype and the popup flags are static, shared between the window and the tests.
class ChildObjectsTest : public EditorStoreTest
{
protected:
    void SetUp() override
    {
        EditorStoreTest::SetUp();
        driver = std::make_unique<EditorDriver>();
        parent = FromArchetype("Lamp");
        // The name has to be set before the first frame, because the list entry clicked below and
        // the names of the child window and its popups are built from it.
        parent->name = "Tree";
        AuthoredScene::TakeLoadedScene();
        driver->Frame();
        driver->ClickOn("/Level objects", "Tree##" + std::to_string(parent->id), 20.0f);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may count on an
        // open window.
        ASSERT_EQ(ETInspector::selection, parent);
        ASSERT_TRUE(driver->ClickOn("/Object Properties", "View Children"));
        driver->Frame();
    }
    void TearDown() override
    {
        // The driver goes first, while the objects its editor shows still exist. The statics are
        // then put back so that the next test starts with the default name and no archetype.
        driver.reset();
        ETChildObjects::newChildArchetype = nullptr;
        ETChildObjects::newChildName = "NewObject";
        ETChildObjects::nameEmptyShown = false;
        EditorStoreTest::TearDown();
    }

    // Null once the Inspector has deleted a closed window, so the pointer should not be kept
    // across frames.
    ETChildObjects* Window() const { return Inspector().GetChildWindow(); }
    // Relies on the Inspector being the first tab; with another one there the cast would give null
    // and be dereferenced.
    static ETInspector& Inspector() { return *dynamic_cast<ETInspector*>(EWEditor::tabs.at(0)); }
    // A reference into the parent's Transform, which is valid only while the parent lives.
    std::vector<GameObject*>& Children() const { return parent->GetComponent<Transform>()->children; }

    bool Click(const std::string& window, const std::string& label, float dx = 12.0f)
    {
        const std::optional<ImVec2> point =
            driver->Locate(ImGui::FindWindowByName(window.c_str()), label, dx);
        if (point)
            driver->Click(*point);
        return point.has_value();
    }
    bool ClickButton(const std::string& label, float dx = 12.0f)
    {
        return Click("GameObject Tree's children", label, dx);
    }

    std::unique_ptr<EditorDriver> driver;
    GameObject* parent = nullptr;
};

} // namespace

TEST_F(ChildObjectsTest, CreatesChildrenUnderValidNamesWithTheParentsTransform)
{
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->open);
    EXPECT_EQ(Window()->parent, parent);
    // The parent's scale of 3 and the archetype's offset of 9 are chosen to differ from the 1 and
    // 0 expected of the child, so a value copied from the wrong source would show.
    parent->GetComponent<Transform>()->scale = glm::vec2(3.0f, 3.0f);
    GameObjectManager::GetArchetype("Post")->GetComponent<Transform>()->offset = glm::vec2(9.0f, 9.0f);
    EventCounter selected("Editor: Selected Child Changed");

    // An emptied name is refused with a message until the popup closes.
    ASSERT_TRUE(ClickButton("Add##Tree"));
    ASSERT_TRUE(EditorPopupFlags::childAddPopupOpen);
    driver->Frame();
    ASSERT_TRUE(Click("Add New GameObject Child##Tree", "Name##childObjectAddNew"));
    driver->Tap(ImGuiKey_End);
    // "NewObject" has nine characters, so nine strokes from its end empty the field.
    for (int i = 0; i < 9; ++i)
        driver->Tap(ImGuiKey_Backspace);
    ASSERT_TRUE(Click("Add New GameObject Child##Tree", "Create##Tree"));
    EXPECT_TRUE(ETChildObjects::nameEmptyShown);
    EXPECT_TRUE(EditorPopupFlags::childAddPopupOpen);
    EXPECT_TRUE(Children().empty());
    driver->Frame();
    EXPECT_TRUE(HeadlessImGui::ShowsAll(ImGui::FindWindowByName("Add New GameObject Child##Tree")))
        << "the message whole";
    ASSERT_TRUE(Click("Add New GameObject Child##Tree", "#CLOSE", -12.0f)) << "its close button";
    EXPECT_FALSE(EditorPopupFlags::childAddPopupOpen);
    EXPECT_FALSE(ETChildObjects::nameEmptyShown);
    EXPECT_EQ(ETChildObjects::newChildName, "NewObject");
    // Neither the refused name nor closing the popup changed the scene, so nothing is marked for
    // saving.
    EXPECT_FALSE(EngineState::editorUnsavedChanges);

    // Made from an archetype, a child takes its Transform from its parent, at scale 1.
    ETChildObjects::newChildArchetype = GameObjectManager::GetArchetype("Post");
    ASSERT_TRUE(ClickButton("Add##Tree"));
    driver->Frame();
    ASSERT_TRUE(Click("Add New GameObject Child##Tree", "Create##Tree"));
    ASSERT_EQ(Children().size(), 1u);
    GameObject* child = Children()[0];
    EXPECT_EQ(child->name, "NewObject");
    EXPECT_EQ(child->archetype, GameObjectManager::GetArchetype("Post"));
    const Transform* transform = child->GetComponent<Transform>();
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->scale, glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(transform->offset, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(Window()->selectedChild, child);
    EXPECT_EQ(selected.count, 1);
    EXPECT_TRUE(EngineState::editorUnsavedChanges) << "a new child is an edit";

    // The parent is saved with its child, whose Transform differs from the archetype's by its offset.
    rapidjson::Document document;
    // A rapidjson document starts as null and has to be made an object before members can be
    // added. The wrapper only points at this local document, so it must not outlive it.
    document.SetObject();
    JsonObject list;
    list.name = "GameObjects";
    list.value = &document;
    list.document = &document;
    AuthoredScene::WriteScene(list);
    // Offset is written because the child has 0 where Post was given 9 above; Scale is 1 in both
    // and is left out.
    EXPECT_TRUE(SameJson(document, R"({"Object1": {"Archetype": "Lamp", "Name": "Tree",
        "Children": {"Child0": {"Archetype": "Post", "Name": "NewObject",
                                "Components": {"Transform": {"Offset": [0, 0]}}}}}})"));
}

TEST_F(ChildObjectsTest, ClonesListsAndRemovesChildren)
{
    ETChildObjects::newChildArchetype = nullptr;
    // Creating a child also selects it, which gives CloneSelected its source.
    Window()->CreateChild();
    Window()->CloneSelected();
    ASSERT_EQ(Children().size(), 2u);
    EXPECT_EQ(Children()[1]->name, "NewObject");
    EXPECT_EQ(Window()->selectedChild, Children()[1]);
    driver->Frame();

    // Two children of one name are two entries.
    ImGuiWindow* listWindow = EditorDriver::Window("/Child Objects##Tree");
    ASSERT_TRUE(driver->Locate(listWindow, "NewObject##0", 20.0f));
    ASSERT_TRUE(driver->Locate(listWindow, "NewObject##1", 20.0f));
    driver->Click(*driver->Locate(listWindow, "NewObject##0", 20.0f));
    EXPECT_EQ(Window()->selectedChild, Children()[0]);

    // Removing the selected child posts no selection event.
    GameObject* kept = Children()[1];
    // Made after the click that selected the first child, so it counts only what the removal
    // posts.
    EventCounter selected("Editor: Selected Child Changed");
    ASSERT_TRUE(ClickButton("Remove##Tree", 120.0f));
    ASSERT_TRUE(EditorPopupFlags::childRemovePopupOpen);
    driver->Frame();
    // The window's own button has the same label, so the popup's name decides which one is
    // pressed. The offset comes to 142 - 70 + 16 = 88.
    ASSERT_TRUE(Click("Remove Object##Tree", "Remove##Tree", 284.0f * 0.5f - 70.0f + 16.0f));
    EXPECT_FALSE(EditorPopupFlags::childRemovePopupOpen);
    EXPECT_EQ(Children(), (std::vector<GameObject*>{kept}));
    EXPECT_EQ(Window()->selectedChild, nullptr);
    EXPECT_EQ(selected.count, 0);
}

TEST_F(ChildObjectsTest, AGuiChildsCloneShowsAtTheMiddleOfTheWindow)
{
    // A GUI panel away from the middle, the camera far from the origin as in a level.
    parent->GetComponent<Transform>()->SetIsGuiObject(true);
    parent->SetPosition(glm::vec2(0.25f, -0.125f));
    // Column 3 of a glm matrix holds the translation, so the middle of the view lies at (4000,
    // -900) in the world. A GUI clone placed by that would land far outside the window.
    ScreenToWorldMatrix[3] = glm::vec4(4000.0f, -900.0f, 0.0f, 1.0f);
    ETChildObjects::newChildArchetype = nullptr;
    Window()->CreateChild();
    Window()->selectedChild->SetPosition(glm::vec2(0.0f, 0.0625f));
    Window()->CloneSelected();
    ASSERT_EQ(Children().size(), 2u);
    GameObject* clone = Children()[1];
    const Transform* transform = clone->GetComponent<Transform>();
    ASSERT_NE(transform, nullptr);
    EXPECT_TRUE(transform->isGuiObject);
    EXPECT_EQ(transform->GetWorldPosition(), glm::vec2(0.0f, 0.0f)) << "drawn at the window's middle";
    // A child's position is relative to its parent: 0.25 - 0.25 and -0.125 + 0.125 give the
    // middle. These fractions are exact in binary, so comparing with == is sound.
    EXPECT_EQ(clone->position, glm::vec2(-0.25f, 0.125f));
}

TEST_F(ChildObjectsTest, ClosesWhenItsParentIsRemoved)
{
    Window()->CreateChild();
    EditorPopupFlags::childAddPopupOpen = true;
    // From the update below on, the fixture's `parent` points to a deleted object, so the checks
    // go through Window() alone.
    parent->alive = false;
    GameObjectManager manager;
    manager.Update(0.0f); // announces and deletes the parent with its children
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->parent, nullptr);
    EXPECT_EQ(Window()->selectedChild, nullptr);
    EXPECT_FALSE(EditorPopupFlags::childAddPopupOpen) << "its popup closes with it";

    // The update only detaches the window from its parent; it takes drawn frames for the Inspector
    // to notice and delete it.
    driver->Frames(2);
    EXPECT_EQ(Window(), nullptr) << "the Inspector deletes the closed window";
    EXPECT_EQ(ETInspector::selection, nullptr);
}
