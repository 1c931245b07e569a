// The level controller: only clones bind their handlers, "PlayGame" starts the first level two updates
// later, checkpoints are remembered with where the ink stood and applied on a restart, Ctrl+I starts and
// stops the ink, and the music follows the scene and the controller's state.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InkTestSupport.h"
#include "engine/InputKey.h"
#include "gameplay/SceneController.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{

constexpr const char* kMusic = "Music/Music_Level1";

// Each test builds a level through the object store, posts the events the engine would send and
// reads the results from statics: SceneManager for requested scenes, RespawnRecord for the
// checkpoint, Sound for the music. The object pointers kept here are valid only until the next
// Reload or ClearObjects.
class SceneControllerTest : public InkFixture
{
protected:
    void SetUp() override
    {
        InkFixture::SetUp();
        // The scene list is static and outlives the fixture, so it is saved here and put back in
        // TearDown; otherwise later suites would see these two scenes.
        savedSceneList = SceneManager::sceneList;
        SceneManager::sceneList = {"Level", "WinMenu"};
        archetype = std::make_unique<GameObject>(ObjectState::Archetype);
        archetype->name = "LevelController";
        auto* controller = new SceneController();
        controller->musicTrack = kMusic;
        controller->collectibleSound = "SFX/SFX_Checkpoint";
        controller->firstLevel = "Level";
        archetype->AddComponent(controller);
    }
    void TearDown() override
    {
        // The archetype is never added to the object store, so clearing the store doesn't free it;
        // the fixture owns it and drops it here.
        archetype.reset();
        SceneManager::sceneList = savedSceneList;
        InkFixture::TearDown();
    }

    // A scene object cloned from the archetype, as the scene reader makes it.
    SceneController* AddController()
    {
        GameObject* object = archetype->CloneAs(ObjectState::Active);
        // A raw back pointer into the fixture's unique_ptr: the archetype has to outlive the
        // clones that refer to it.
        object->archetype = archetype.get();
        GameObjectManager::AddObject(object);
        return object->GetComponent<SceneController>();
    }
    // A controller made fresh on a scene object, as the editor or a scene entry without archetype does.
    static SceneController* AddFreshController()
    {
        GameObject* object = AddObject("LevelController", {0.0f, 0.0f});
        auto* controller = new SceneController();
        // The same first level as the archetype's, so a missing scene request can't be blamed on
        // an empty name.
        controller->firstLevel = "Level";
        object->AddComponent(controller);
        return controller;
    }
    // The level as its file puts it: the player, the ink and two checkpoints.
    void BuildLevel()
    {
        AddPlayer({0.0f, 0.0f});
        AddInk({0.0f, -800.0f});
        firstCheckpoint = AddCheckpoint({100.0f, 0.0f});
        secondCheckpoint = AddCheckpoint({900.0f, 300.0f});
    }
    static GameObject* AddCheckpoint(glm::vec2 position)
    {
        GameObject* object = MakeBox("Checkpoint", position, {64.0f, 128.0f});
        object->AddComponent(new Checkpoint());
        GameObjectManager::AddObject(object);
        return object;
    }
    static void PostCheckpoint(glm::vec2 position) { Events::TriggerEvent("Checkpoint", position); }
    static void PostSceneLoaded(bool restart) { Events::TriggerEvent("Scene Loaded", restart); }
    static void PressKey(int32_t key, uint8_t mods)
    {
        InputKey input{key, InputKey::Keyboard, mods, 1};
        Events::TriggerEvent("Input: Key pressed", input);
    }
    // The scene goes and comes back from its file.
    void Reload()
    {
        // Deletes the player, the ink, both checkpoints and the controller. BuildLevel then
        // refills the fixture's pointers, but a pointer a test took itself, such as a controller
        // or an InkWave, dangles afterwards. RespawnRecord is static and survives, which is what
        // lets a restart find the checkpoint.
        GameObjectManager::ClearObjects(ObjectState::Active);
        BuildLevel();
        AddController();
    }

    std::unique_ptr<GameObject> archetype;
    std::vector<std::string> savedSceneList;
    GameObject* firstCheckpoint = nullptr;
    GameObject* secondCheckpoint = nullptr;
};

TEST_F(SceneControllerTest, OnlyAControllerClonedFromAnArchetypeReacts)
{
    BuildLevel();
    // Both passes share one level, so the scene name, the checkpoint flag and the ink's motion are
    // reset first. The fresh controller goes first and must leave all three untouched; the clone
    // must change all three.
    for (bool cloned : {false, true})
    {
        SCOPED_TRACE(cloned ? "cloned" : "made fresh");
        SceneManager::nextScene.clear();
        RespawnRecord::hasCheckpoint = false;
        inkObject->GetComponent<InkWave>()->isMoving = false;
        SceneController* controller = cloned ? AddController() : AddFreshController();

        Events::TriggerEvent("PlayGame", *controller);
        // Two updates, because the request comes only in the second one after "PlayGame".
        controller->Update(0.016f);
        controller->Update(0.016f);
        PostCheckpoint({900.0f, 300.0f});
        PressKey(73, 2);
        EXPECT_EQ(SceneManager::nextScene, cloned ? "Level" : "");
        EXPECT_EQ(RespawnRecord::hasCheckpoint, cloned);
        EXPECT_EQ(inkObject->GetComponent<InkWave>()->isMoving, cloned);
        controller->GetOwner()->alive = false;
        // A dead object is deleted by the update's dead-object pass. Without it this pass's
        // controller would still be there to answer the next pass's events.
        GameObjectManager().Update(0.0f);
    }
}

TEST_F(SceneControllerTest, PlayGameRequestsTheFirstLevelOnceInTheSecondUpdate)
{
    SceneController* controller = AddController();
    // An update before "PlayGame" must not count towards the two.
    controller->Update(0.016f);
    EXPECT_FALSE(SceneManager::sceneChangeRequested);
    Events::TriggerEvent("PlayGame", *controller);
    controller->Update(0.016f);
    EXPECT_FALSE(SceneManager::sceneChangeRequested);
    controller->Update(0.0f); // the frame time plays no part
    EXPECT_TRUE(SceneManager::sceneChangeRequested);
    EXPECT_EQ(SceneManager::nextScene, "Level");
    // Cleared by hand, so that a second request in the five updates below would show.
    SceneManager::sceneChangeRequested = false;
    for (int i = 0; i < 5; ++i)
        controller->Update(0.016f);
    EXPECT_FALSE(SceneManager::sceneChangeRequested);
}

TEST_F(SceneControllerTest, ARestartPutsThePlayerAtTheCheckpointAndTheInkBelowWhereItStood)
{
    BuildLevel();
    AddController();
    inkObject->SetPosition({20.0f, -300.0f}); // the ink has risen since the level began
    PostCheckpoint(secondCheckpoint->position);
    EXPECT_TRUE(RespawnRecord::hasCheckpoint);
    EXPECT_EQ(RespawnRecord::inkPosition, glm::vec2(20.0f, -300.0f));

    // Puts the ink back at (0, -800) and the player at (0, 0), so the positions checked next can
    // only come from the record.
    Reload();
    PostSceneLoaded(true);
    EXPECT_EQ(playerObject->position, glm::vec2(900.0f, 300.0f));
    // The ink returns 50 below where it stood at the checkpoint: -300 - 50 = -350, with x
    // unchanged.
    EXPECT_EQ(inkObject->position, glm::vec2(20.0f, -350.0f));
    // The checkpoint that was touched is shown reached, whichever comes first in the store.
    EXPECT_TRUE(secondCheckpoint->GetComponent<Checkpoint>()->activated);
    EXPECT_FALSE(ColliderOf(secondCheckpoint)->IsEnabled());
    EXPECT_FALSE(firstCheckpoint->GetComponent<Checkpoint>()->activated);
    EXPECT_TRUE(ColliderOf(firstCheckpoint)->IsEnabled());

    // A second restart keeps the same checkpoint.
    Reload();
    PostSceneLoaded(true);
    EXPECT_EQ(playerObject->position, glm::vec2(900.0f, 300.0f));
    EXPECT_TRUE(secondCheckpoint->GetComponent<Checkpoint>()->activated);
}

TEST_F(SceneControllerTest, LoadsThatAreNotRestartsAndWinsForgetTheCheckpoint)
{
    struct Case
    {
        const char* what;
        bool win;
        bool restart;
    };
    // Two separate ways to forget: the first load isn't a restart; the second is one, but the win
    // before it has already dropped the checkpoint.
    for (const Case c : {Case{"the next level", false, false}, Case{"a restart after a win", true, true}})
    {
        SCOPED_TRACE(c.what);
        GameObjectManager::ClearObjects(ObjectState::Active);
        BuildLevel();
        AddController();
        PostCheckpoint(secondCheckpoint->position);
        if (c.win)
        {
            Events::TriggerEvent("Player Wins", *playerObject);
            EXPECT_EQ(SceneManager::nextScene, "WinMenu");
        }
        Reload();
        PostSceneLoaded(c.restart);
        EXPECT_FALSE(RespawnRecord::hasCheckpoint);
        // The positions BuildLevel gives, so nothing was moved after the load.
        EXPECT_EQ(playerObject->position, glm::vec2(0.0f, 0.0f));
        EXPECT_EQ(inkObject->position, glm::vec2(0.0f, -800.0f));
        EXPECT_FALSE(secondCheckpoint->GetComponent<Checkpoint>()->activated);
    }
}

TEST_F(SceneControllerTest, ACheckpointInALevelWithoutInkKeepsTheInkPositionBefore)
{
    BuildLevel();
    AddController();
    // A value that no object in the level has, so it can be recognised later.
    RespawnRecord::inkPosition = {7.0f, 70.0f};
    // The controller finds the ink by its object's name, so renaming it makes the level count as
    // one without ink.
    inkObject->name = "Ink";
    PostCheckpoint(firstCheckpoint->position);
    EXPECT_EQ(RespawnRecord::inkPosition, glm::vec2(7.0f, 70.0f));
    Reload();
    PostSceneLoaded(true);
    // Reload made an ink with its usual name again, so the kept position applies, 50 lower: 70 -
    // 50 = 20.
    EXPECT_EQ(inkObject->position, glm::vec2(7.0f, 20.0f));
    EXPECT_EQ(playerObject->position, firstCheckpoint->position);
}

TEST_F(SceneControllerTest, CtrlIAloneStartsAndStopsTheInk)
{
    BuildLevel();
    AddController();
    InkWave* wave = inkObject->GetComponent<InkWave>();
    struct Case
    {
        int32_t key;
        uint8_t mods;
        bool moving;
    };
    const Case cases[] = {{73, 2, false}, {73, 2, true}, {73, 0, true}, {73, 3, true}, {74, 2, true}};
    for (const Case& c : cases)
    {
        PressKey(c.key, c.mods);
        EXPECT_EQ(wave->isMoving, c.moving) << c.key << " mods " << int(c.mods);
    }
}

TEST_F(SceneControllerTest, TheMusicStartsWithTheSceneAndStopsWhenTheControllerLeavesActive)
{
    SceneController* controller = AddController();
    PostSceneLoaded(false);
    EXPECT_TRUE(IsPlaying(kMusic, SceneController::musicOwner));
    GameObject* object = controller->GetOwner();
    object->SetState(ObjectState::Inactive);
    EXPECT_TRUE(Sound::playing.empty());
    // Going back to Active is enough to start the track again; no second "Scene Loaded" is posted.
    object->SetState(ObjectState::Active);
    EXPECT_TRUE(IsPlaying(kMusic, SceneController::musicOwner));
    // A controller that dies with its scene stops every sound.
    GameObjectManager::ClearObjects(ObjectState::Active);
    EXPECT_TRUE(Sound::playing.empty());
}

} // namespace

// "Checkpoint" posted by a name in data (a keyframe, a button) carries no position, or another payload:
// the controller takes no checkpoint from it, nor moves the ink's restart point.
TEST_F(SceneControllerTest, ACheckpointWithoutItsPositionIsNoCheckpoint)
{
    BuildLevel();
    AddController();
    RespawnRecord::hasCheckpoint = false;
    RespawnRecord::checkpointPosition = {1.0f, 2.0f};
    RespawnRecord::inkPosition = {3.0f, 4.0f};
    int other = 7;
    Events::DispatchEvent(Events::FoldName("Checkpoint"), EventData::Empty("a keyframe"));
    Events::TriggerEvent("Checkpoint", other);
    Events::QueueEvent("Checkpoint", other);
    Events().Update(0.0f); // the queued one
    EXPECT_FALSE(RespawnRecord::hasCheckpoint);
    EXPECT_EQ(RespawnRecord::checkpointPosition, glm::vec2(1.0f, 2.0f));
    EXPECT_EQ(RespawnRecord::inkPosition, glm::vec2(3.0f, 4.0f));
}
