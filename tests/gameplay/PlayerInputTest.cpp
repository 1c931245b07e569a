// The player's key bindings, its debug keys, its members and copies, and its death and restart.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "gameplay/InkWave.h"
#include "objects/ComponentRegistry.h"
#include "objects/SceneManager.h"
#include "render/CameraSystem.h"
#include "render/Text.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{
using A = PlayerAction;

// One row of the binding table. A key is identified by device and code together, since the same
// number can mean different keys on different devices.
struct BindingCase
{
    // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
    // only letters and digits.
    const char* name;
    uint8_t device;
    int32_t key;
    PlayerAction action;
};

// Jump appears three times, on W, the comma and gamepad key 0; each row is pressed alone, and the
// counting of several keys together is tested further down.
const BindingCase kBindings[] = {
    {"A", InputKey::Keyboard, 65, A::Left},        {"D", InputKey::Keyboard, 68, A::Right},
    {"S", InputKey::Keyboard, 83, A::Down},        {"W", InputKey::Keyboard, 87, A::Jump},
    {"Comma", InputKey::Keyboard, 44, A::Jump},    {"Period", InputKey::Keyboard, 46, A::Dash},
    {"T", InputKey::Keyboard, 84, A::Teleport},    {"PadA", InputKey::Gamepad, 0, A::Jump},
    {"PadRight", InputKey::Gamepad, 11, A::Right}, {"PadLeft", InputKey::Gamepad, 13, A::Left},
};

class Bindings : public PlayerRig, public testing::WithParamInterface<BindingCase>
{
};
} // namespace

TEST_P(Bindings, EachBoundKeyHoldsItsActionUntilReleased)
{
    const BindingCase& c = GetParam();
    AddPlayer({0.0f, 500.0f});
    Key(c.key, true, 0, c.device);
    EXPECT_TRUE(player->IsHeld(c.action));
    EXPECT_TRUE(player->WasPressed(c.action));
    // Runs over the numeric values 1 to 6 of the actions. An action with a higher value would go
    // unchecked until this bound is raised.
    for (int other = 1; other <= 6; ++other)
    {
        if (static_cast<PlayerAction>(other) != c.action)
        {
            EXPECT_FALSE(player->IsHeld(static_cast<PlayerAction>(other))) << other;
        }
    }
    Key(c.key, false, 0, c.device);
    EXPECT_FALSE(player->IsHeld(c.action));
    EXPECT_TRUE(player->WasReleased(c.action));
    // A key on another device is another key: keyboard 0 and gamepad 65 are not bound.
    Key(c.key, true, 0, c.device == InputKey::Keyboard ? InputKey::Gamepad : InputKey::Keyboard);
    EXPECT_FALSE(player->IsHeld(c.action));
}

INSTANTIATE_TEST_SUITE_P(Keys, Bindings, testing::ValuesIn(kBindings),
                         [](const testing::TestParamInfo<BindingCase>& info) { return info.param.name; });

// The release must not count either: the press was ignored, so there is nothing held for it to
// end.
TEST_F(PlayerRig, AKeyPressedWithAModifierIsNotBound)
{
    AddPlayer({0.0f, 500.0f});
    Press(kKeyD, kShift);
    EXPECT_FALSE(player->IsHeld(A::Right));
    Release(kKeyD, kShift);
    EXPECT_FALSE(player->IsHeld(A::Right));
}

// A press must come without a modifier to count, but the release of a counted key has to be taken
// whatever modifiers are down by then. Otherwise the hold count would stay at 1 and the player
// would keep running.
TEST_F(PlayerRig, AKeyReleasedWhileAModifierIsHeldStillReleasesItsAction)
{
    AddFloor();
    AddPlayer({0.0f, 32.0f});
    Settle();
    Press(kKeyD);
    Frame(5);
    // Stops the test here if the player never got moving, since the zero speed checked at the end
    // would then prove nothing.
    ASSERT_GT(player->velocity.x, 0.0f);
    Release(kKeyD, kShift); // Shift went down while D was held
    EXPECT_FALSE(player->IsHeld(A::Right));
    EXPECT_TRUE(player->WasReleased(A::Right));
    Frame(30);
    EXPECT_EQ(player->velocity.x, 0.0f) << "the player stops instead of running for ever";
}

// Follows the hold count: W and comma bring it to 2, releasing W leaves 1, so Jump is still held.
// Pressing W again makes it 2 without starting from 0, hence no new press. The last two releases
// reach 0, and only that sets released.
TEST_F(PlayerRig, TwoKeysOfOneActionCountTogether)
{
    AddPlayer({0.0f, 500.0f});
    Press(kKeyW);
    Press(kKeyComma);
    EXPECT_TRUE(player->WasPressed(A::Jump));
    // Without this frame the pressed bit of the very first press would still be set when the
    // second press of W is checked.
    Frame(); // clears the one-frame bits
    Release(kKeyW);
    EXPECT_TRUE(player->IsHeld(A::Jump));
    EXPECT_FALSE(player->WasReleased(A::Jump));
    Press(kKeyW);
    EXPECT_FALSE(player->WasPressed(A::Jump)) << "only the first press of the count sets pressed";
    Release(kKeyW);
    Release(kKeyComma);
    EXPECT_FALSE(player->IsHeld(A::Jump));
    EXPECT_TRUE(player->WasReleased(A::Jump));
}

// W alone makes the count 1. If the modified release of the comma were taken, the count would drop
// to 0 and Jump would end while W is still down.
TEST_F(PlayerRig, AnIgnoredModifiedPressDoesNotReleaseTheSameActionHeldByAnotherKey)
{
    AddPlayer({0.0f, 500.0f});
    Press(kKeyW);
    Press(kKeyComma, kShift);   // not bound: not counted
    Release(kKeyComma, kShift); // so its release is not counted either
    EXPECT_TRUE(player->IsHeld(A::Jump));
}

// Were the count to fall to -1, the following press would only bring it back to 0 and would not
// register as a press, which is what the last check guards.
TEST_F(PlayerRig, AReleaseWithoutAPressLeavesTheCountAtZeroAndSetsReleased)
{
    AddPlayer({0.0f, 500.0f});
    Release(kKeyA);
    EXPECT_EQ(player->actions[static_cast<size_t>(A::Left)].held, 0);
    EXPECT_TRUE(player->WasReleased(A::Left));
    Press(kKeyA);
    EXPECT_TRUE(player->WasPressed(A::Left));
}

TEST_F(PlayerRig, KeysAreIgnoredWhileTheObjectIsNotActive)
{
    AddPlayer({0.0f, 500.0f});
    playerObject->state = ObjectState::Inactive;
    Press(kKeyD);
    // Ctrl+P is the debug key that kills the player, so this covers the debug keys as well as the
    // bound ones.
    Press(80, kControl);
    EXPECT_FALSE(player->IsHeld(A::Right));
    EXPECT_FALSE(player->dead);
}

TEST_F(PlayerRig, CtrlJTogglesEndlessJumpsWhichAllowJumpsInTheAir)
{
    // There is no floor and the player has never stood, so no surface or coyote time could allow
    // the jump. The one counted jump can come only from the toggle.
    AddPlayer({0.0f, 500.0f});
    EventCounter jumps("Jump");
    Press(74, kControl);
    Release(74, kControl);
    EXPECT_TRUE(player->endlessJump);
    Frame(3);
    Press(kKeyW);
    Frame();
    Release(kKeyW);
    EXPECT_EQ(jumps.count, 1);
    Press(74, kShift); // other modifiers do not toggle
    EXPECT_TRUE(player->endlessJump);
    Press(74, kControl);
    EXPECT_FALSE(player->endlessJump);
}

// -- Death and restart --------------------------------------------------------------------------

TEST_F(PlayerRig, CtrlPKillsThePlayerWhoWaitsForJumpToRestart)
{
    AddPlayer({0.0f, 500.0f});
    EventCounter playerDeath("Player Death");
    EventCounter death("Death");
    // Both events are posted while the key press is handled, before any frame has run.
    Press(80, kControl);
    EXPECT_TRUE(player->dead);
    EXPECT_EQ(playerDeath.count, 1);
    EXPECT_EQ(playerDeath.payloads[0], nullptr);
    EXPECT_EQ(death.count, 1);

    // Without any "InkWave", "Death" comes every frame; nothing moves.
    const glm::vec2 at = Position();
    // One "Death" from the key press and one from each of the 3 frames make 4. The player hangs in
    // the air with no floor, so an unchanged position also shows that gravity has stopped.
    Frame(3);
    EXPECT_EQ(death.count, 4);
    EXPECT_EQ(Position(), at);
    EXPECT_FALSE(SceneManager::sceneChangeRequested);

    // Jump restarts in the same frame, and the player object goes.
    Press(kKeyW);
    Frame();
    EXPECT_TRUE(SceneManager::sceneChangeRequested);
    EXPECT_EQ(SceneManager::nextScene, "Restart");
    // Looked up by name because the frame has removed the object; the rig's own pointers to it
    // must not be used from here on.
    EXPECT_TRUE(GameObjectManager::FindObject("Player") == nullptr) << "removed by the dead-object pass";
}

struct InkCase
{
    const char* name;
    // With 10 the ink is just past the threshold and with -10 just short of it, so the two rows
    // bracket the point where the player is swallowed.
    float above; // the ink object's y relative to the view's y + a quarter of its height
    bool swallowed;
};

const InkCase kInk[] = {
    {"InkAboveTheLowerQuarterOfTheView", 10.0f, true},
    {"InkStillBelowIt", -10.0f, false},
};

class DeathAndInk : public PlayerRig, public testing::WithParamInterface<InkCase>
{
};

TEST_P(DeathAndInk, TheDeadPlayerWaitsForTheInkToRiseIntoView)
{
    const InkCase& c = GetParam();
    const CameraSystem::View view = CameraSystem::GetCurrentView();
    auto* ink = new GameObject(ObjectState::Active);
    ink->name = "InkWave";
    ink->AddComponent(new Transform());
    ink->AddComponent(new InkWave());
    // Worked out from the current view rather than from fixed numbers, so the rows hold for
    // whatever size and position the camera has.
    ink->SetPosition({0.0f, view.position.y + 0.25f * view.height + c.above});
    GameObjectManager::AddObject(ink);
    AddPlayer({300.0f, 500.0f});
    // A speed other than zero makes both outcomes visible: swallowing has to clear it, and while
    // the ink is still too low the dead player must stay put in spite of it.
    player->velocity = {5.0f, 5.0f};
    player->Die();
    // Created after the death so that it counts only what the following frame posts.
    EventCounter death("Death");
    Frame();
    // The ink is found in both cases; its height decides only whether the player is swallowed.
    EXPECT_EQ(player->inkWave, ink->GetComponent<InkWave>());
    EXPECT_EQ(death.count, c.swallowed ? 1 : 0);
    if (c.swallowed)
    {
        EXPECT_EQ(Position(), view.position);
        EXPECT_EQ(player->velocity, glm::vec2(0.0f, 0.0f));
    }
    else
        EXPECT_EQ(Position(), glm::vec2(300.0f, 500.0f));
}

INSTANTIATE_TEST_SUITE_P(Ink, DeathAndInk, testing::ValuesIn(kInk),
                         [](const testing::TestParamInfo<InkCase>& info) { return info.param.name; });

// -- Members, layer and copies ------------------------------------------------------------------

TEST_F(PlayerRig, MembersAreTheArchetypeKeysAndAllStartAtZero)
{
    Player fresh;
    std::vector<std::string> names;
    for (const ModifiableMemberInternal* member : fresh.GetMembers())
        names.push_back(member->name);
    // Compares order as well as spelling. Values are loaded by these names, so a renamed member
    // would no longer pick up the value stored under its old key.
    EXPECT_EQ(names, (std::vector<std::string>{"Damage: Launch Speed",
                                               "Damage: Invulnerability Time",
                                               "Fall: Acceleration",
                                               "Fall: Maximum Speed",
                                               "Run: Acceleration",
                                               "Run: Maximum Speed",
                                               "Jump: Speed",
                                               "Jump: Maximum Time",
                                               "Jump: Hang Time",
                                               "Jump: Delay Time",
                                               "Dash: Speed",
                                               "Dash: Time",
                                               "Wall Run: Slide Speed",
                                               "Wall Run: Unstick Minimum Speed",
                                               "Wall Jump: Coyote Time",
                                               "Wall Jump: Ease Time",
                                               "Wall Jump: Velocity",
                                               "Wall Run: Minimum Speed",
                                               "Wall Run: Maximum Time",
                                               "Jump: Coyote Time",
                                               "Jump: Apex Speed",
                                               "Starting Health"}));
    EXPECT_EQ(fresh.jumpSpeed, 0.0f);
    EXPECT_EQ(fresh.startingHealth, 0);

    auto object = std::make_unique<GameObject>(ObjectState::Active);
    object->AddComponent(new Transform());
    // Gives just three of the keys, which shows that a partial document loads; a vector is written
    // as an array of two numbers.
    GameObjectManager::ReadComponent<Player>(
        *object,
        Document(R"({"Jump: Speed": 900, "Wall Jump: Velocity": [400, 700], "Starting Health": 3})"));
    Player* loaded = object->GetComponent<Player>();
    EXPECT_EQ(loaded->jumpSpeed, 900.0f);
    EXPECT_EQ(loaded->wallJumpVelocity, glm::vec2(400.0f, 700.0f));
    EXPECT_EQ(loaded->startingHealth, 3);
    EXPECT_EQ(loaded->health, 3) << "health followed the starting health it equalled";
    // Health now differs from the starting health of 3, so raising that to 4 must leave it at 1.
    // Before loading both were 0, which is why health went along to 3.
    loaded->health = 1;
    loaded->SetStartingHealth(4);
    EXPECT_EQ(loaded->health, 1);
    EXPECT_EQ(object->layer, 0);
}

TEST_F(PlayerRig, ACopyKeepsValuesAndStateButNoKeysAndHearsKeysOnItsOwn)
{
    AddPlayer({0.0f, 500.0f});
    // Held before the copy is made, so a copied key state would show up as Right being held on the
    // twin.
    Press(kKeyD);
    player->velocity = {12.0f, 34.0f};
    // A fade under way on the source; the copy must start with -1, the idle value, instead of 0.5.
    player->deathFadeTimer = 0.5f;
    GameObject* copy = playerObject->CloneAs(ObjectState::Active);
    GameObjectManager::AddObject(copy);
    Player* twin = copy->GetComponent<Player>();
    EXPECT_EQ(copy->layer, 0);
    EXPECT_EQ(twin->jumpSpeed, player->jumpSpeed);
    EXPECT_EQ(twin->velocity, player->velocity);
    EXPECT_EQ(twin->deathFadeTimer, -1.0f);
    EXPECT_FALSE(twin->IsHeld(A::Right));
    // Both players respond to the one key press, so the copy listens for itself and does not take
    // the keys away from its source.
    Press(kKeyA);
    EXPECT_TRUE(twin->IsHeld(A::Left));
    EXPECT_TRUE(player->IsHeld(A::Left));
}

TEST_F(PlayerRig, FadeInDeathTextRunsTheTimerToOneInASecondAndTheTextFollows)
{
    AddPlayer({0.0f, 500.0f});
    auto* text = new Text();
    playerObject->AddComponent(text);
    // The alpha is written during the frame, so one has to run before the hidden state can be
    // checked.
    Frame();
    EXPECT_EQ(text->color.a, 0.0f) << "hidden while the fade is idle";
    int payload = 0;
    Events::TriggerEvent("Fade in death text", payload);
    EXPECT_EQ(player->deathFadeTimer, 0.0f);
    // A frame lasts 1/64 of a second, so 32 frames give exactly 0.5. Binary floats hold these sums
    // without rounding, which is why equality can be tested directly.
    Frame(32);
    EXPECT_EQ(player->deathFadeTimer, 0.5f);
    EXPECT_EQ(text->color.a, 0.5f);
    // 72 frames in all would come to 1.125, so this also checks that the timer stops at 1.
    Frame(40);
    EXPECT_EQ(player->deathFadeTimer, 1.0f);
    EXPECT_EQ(text->color.a, 1.0f);
}
