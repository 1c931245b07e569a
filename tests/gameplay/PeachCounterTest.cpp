/*
 * Drives a persistent counter object through simulated scene changes and checks the running total,
 * the shown text and how often "Counter Slide" is posted. The fixture builds the object by hand
 * and puts it in the scene manager's first persistent slot. The tests then alternate between
 * posting touch events and changing scenes, with no frames run in between. The total and the scene
 * names are static state that outlives the object, so both ends of the fixture reset what they
 * touch.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "GameplayTestSupport.h"
#include "gameplay/PeachCounter.h"
#include "gameplay/TriggerMovement.h"
#include "objects/SceneManager.h"
#include "render/Text.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{

// The persistent counter object as the scene manager keeps it: a Text, the count and its slide.
class PeachCounterTest : public GameplayFixture
{
protected:
    void SetUp() override
    {
        GameplayFixture::SetUp();
        PeachCounter::total = 0;
        counter = new GameObject(ObjectState::Active);
        text = new Text();
        counter->AddComponent(text);
        count = new PeachCounter();
        counter->AddComponent(count);
        slide = new TriggerMovement();
        slide->eventToRespondTo = "Counter Slide";
        counter->AddComponent(slide);
        SceneManager::persistentObjects[0] = counter;
    }
    void TearDown() override
    {
        // The slot is emptied before the delete so that the scene manager never holds a pointer to
        // a freed object.
        SceneManager::persistentObjects[0] = nullptr;
        delete counter;
        SceneManager::currentScene.clear();
        SceneManager::nextScene.clear();
        PeachCounter::total = 0;
        GameplayFixture::TearDown();
    }

    void Collect(int peaches)
    {
        for (int i = 0; i < peaches; ++i)
        {
            int nothing = 0;
            Events::TriggerEvent("Collectible touched", nothing);
        }
    }
    // The scene change from the current scene to `next`, as far as the counter takes part.
    void ChangeTo(const std::string& next)
    {
        // The handler gets an empty event and has to read both scene names from the scene manager.
        // The new name is therefore set before the call, and the current one is replaced only
        // after it.
        SceneManager::nextScene = next;
        SceneManager::OnSceneChanging(EventData{});
        // "Restart" is a request, not a scene: after a restart in Section2 the current scene is
        // still Section2.
        SceneManager::currentScene = next == "Restart" ? SceneManager::currentScene : next;
    }

    GameObject* counter = nullptr;
    Text* text = nullptr;
    PeachCounter* count = nullptr;
    TriggerMovement* slide = nullptr;
};

} // namespace

TEST_F(PeachCounterTest, CountsAcrossLevelsRestartsAndTheMenu)
{
    EventCounter slides("Counter Slide");
    SceneManager::currentScene = "MainMenu";

    ChangeTo("Section1_Test");
    EXPECT_EQ(slides.count, 1) << "entering a level slides the counter out";
    // No frames run here, so the slide never finishes by itself. Without this flag the next level
    // change would not find the counter already out.
    slide->isInTheOutPosition = true; // as the finished slide leaves it
    Collect(3);
    EXPECT_EQ(text->content, "x3");

    ChangeTo("Section2");
    EXPECT_EQ(PeachCounter::total, 3) << "a level left keeps its peaches";
    EXPECT_EQ(count->ownCount, 0);
    EXPECT_EQ(slides.count, 1) << "already out";
    Collect(2);
    EXPECT_EQ(text->content, "x5");

    // The total had already grown to 5 while collecting. The restart takes the level's own 2 off
    // again, which leaves 3.
    ChangeTo("Restart");
    EXPECT_EQ(PeachCounter::total, 3);
    EXPECT_EQ(text->content, "x3") << "back to the total before the level";
    EXPECT_EQ(slides.count, 1);

    ChangeTo("Credits");
    EXPECT_EQ(PeachCounter::total, 3);
    EXPECT_EQ(slides.count, 2) << "out on the way to the credits: it slides back, once";
    slide->isInTheOutPosition = false;

    ChangeTo("MainMenu");
    EXPECT_EQ(PeachCounter::total, 0);
    EXPECT_EQ(count->ownCount, 0);
    EXPECT_EQ(text->content, "x0");
    EXPECT_EQ(slides.count, 2) << "already in";

    // The same scene again changes nothing.
    Collect(1);
    // Current and next scene are equal here, so the reset that entering the menu otherwise brings
    // does not happen and the peach just collected stays.
    ChangeTo("MainMenu");
    EXPECT_EQ(PeachCounter::total, 1);
}

TEST_F(PeachCounterTest, ASwitchedOffCounterAndOneWithoutItsSlideStandStill)
{
    counter->SetState(ObjectState::Inactive);
    Collect(2);
    EXPECT_EQ(PeachCounter::total, 0);
    counter->SetState(ObjectState::Active);
    Collect(2);

    // With the slide gone, even the change to the menu, which would normally zero the total,
    // leaves the 2 peaches and the text alone.
    counter->RemoveComponent(slide);
    SceneManager::currentScene = "Section1_Test";
    ChangeTo("MainMenu");
    EXPECT_EQ(PeachCounter::total, 2);
    EXPECT_EQ(text->content, "x2");
}
