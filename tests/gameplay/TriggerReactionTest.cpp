/*
 * Checks components that react to named events, by posting an event and reading back the state it
 * changed. Post sends the name through Events::TriggerEvent to the components attached to live
 * GameObjects, and the expectations then look at object state, a button's flag or SceneManager's
 * next scene. The scene names and list are static and outlive a test, so the menu test puts them
 * back at its end.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "GameplayTestSupport.h"
#include "gameplay/MenuController.h"
#include "gameplay/ToggleEnableOnTrigger.h"
#include "gameplay/TriggerActive.h"
#include "gameplay/TriggerButton.h"
#include "objects/SceneManager.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{

// Records the states its object reports to its components.
class StateLog : public Component
{
public:
    StateLog() : Component(ComponentTypeName<StateLog>()) {}
    StateLog* Clone() const override { return new StateLog(*this); }
    // Appends the number of the state being left, so a run of changes reads as a digit string:
    // Active to Inactive adds "0", and back again adds "1".
    void OnStateChanged(ObjectState previous) override { seen += std::to_string(static_cast<int>(previous)); }
    std::string seen;
};

void Post(const std::string& name)
{
    // The payload is a throwaway value; these tests depend on the event's name alone.
    int nothing = 0;
    Events::TriggerEvent(name, nothing);
}

using TriggerReactionTest = GameplayFixture;

} // namespace

TEST_F(TriggerReactionTest, TriggerActiveSwitchesItsObjectOffAndBackOn)
{
    std::unique_ptr<GameObject> panel(new GameObject(ObjectState::Active));
    auto* toggle = new TriggerActive();
    toggle->SetEventToRespondTo("Panel Toggle");
    panel->AddComponent(toggle);
    auto* log = new StateLog();
    panel->AddComponent(log);
    // Drops anything logged during setup, so the string holds only the changes caused by the posts
    // below.
    log->seen.clear();

    // The case differs from the name that was set, so matching must ignore case.
    Post("PANEL TOGGLE");
    EXPECT_EQ(panel->state, ObjectState::Inactive);
    Post("panel toggle"); // still listening while switched off
    EXPECT_EQ(panel->state, ObjectState::Active);
    EXPECT_EQ(log->seen, "01") << "each change reports the state before it";

    // An archetype is never a panel of the scene; its clone answers to the name it copied.
    panel->SetState(ObjectState::Archetype);
    std::unique_ptr<GameObject> copy(panel->CloneAs(ObjectState::Active));
    Post("Panel Toggle");
    EXPECT_EQ(panel->state, ObjectState::Archetype);
    EXPECT_EQ(copy->state, ObjectState::Inactive);

    // Renamed, the old name does nothing at once; the default name answers only to itself.
    copy->GetComponent<TriggerActive>()->SetEventToRespondTo("Other");
    // The copy is Inactive here, so a reaction to the old name would show as Active.
    Post("Panel Toggle");
    EXPECT_EQ(copy->state, ObjectState::Inactive);
    Post("Other");
    EXPECT_EQ(copy->state, ObjectState::Active);
    EXPECT_EQ(TriggerActive().GetEventToRespondTo(), "GUI TRIGGER: [ name not set ]");
}

TEST_F(TriggerReactionTest, ToggleEnableOnTriggerFlipsTheButtonOfItsObject)
{
    std::unique_ptr<GameObject> object(new GameObject(ObjectState::Inactive));
    auto* button = new TriggerButton();
    object->AddComponent(button);
    auto* toggle = new ToggleEnableOnTrigger();
    toggle->SetEventToRespondTo("PauseTrigger");
    object->AddComponent(toggle);

    Post("PauseTrigger");
    EXPECT_FALSE(button->active) << "it reacts whatever the owner's state";
    Post("PauseTrigger");
    EXPECT_TRUE(button->active);

    // Without a button there is nothing to flip.
    object->RemoveComponent(button);
    // The toggle is still attached and still gets the event, so it has to cope with finding no
    // button.
    Post("PauseTrigger");
    EXPECT_EQ(object->GetComponent<TriggerButton>(), nullptr);
}

TEST_F(TriggerReactionTest, PlayGameStartsTheFirstLevelTwoUpdatesLaterOnce)
{
    // EXPECT checks don't leave the test on failure, so the restore at the end still runs.
    const auto savedList = SceneManager::sceneList;
    SceneManager::sceneList = {"MainMenu", "Section1_Test"};
    SceneManager::currentScene = SceneManager::nextScene = "MainMenu";

    std::unique_ptr<GameObject> menu(new GameObject(ObjectState::Active));
    auto* controller = new MenuController();
    menu->AddComponent(controller);
    // The archetype table's copy never counts down.
    std::unique_ptr<GameObject> archetype(menu->CloneAs(ObjectState::Archetype));

    Post("PlayGame");
    EXPECT_EQ(archetype->GetComponent<MenuController>()->playGameCountdown, 0);
    menu->Update(0.016f);
    EXPECT_EQ(SceneManager::nextScene, "MainMenu");
    menu->Update(0.016f);
    EXPECT_EQ(SceneManager::nextScene, "Section1_Test");
    // Puts the menu back as the next scene so that a repeated request would show; two more
    // updates, as many as the first start needed, must leave it alone.
    SceneManager::nextScene = "MainMenu";
    menu->Update(0.016f);
    menu->Update(0.016f);
    EXPECT_EQ(SceneManager::nextScene, "MainMenu");

    SceneManager::sceneList = savedList;
    SceneManager::currentScene.clear();
    SceneManager::nextScene.clear();
    SceneManager::sceneChangeRequested = false;
}
