// The player's animations: which tracks a sequence of the player's events leaves on its Animator,
// the same chain driven by the real Player, and the dash puff that goes once its animation ends.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "gameplay/PlayerAnimate.h"
#include "render/AnimationManager.h"
#include "render/Animator.h"
#include "render/PoofAnimate.h"

namespace GameplayTest
{
namespace
{

// Every track the player uses, one long keyframe each; none has a sheet, so no Sprite is needed.
void MakeTemplates()
{
    const std::pair<const char*, bool> names[] = {
        {"IdleAnim", true},   {"RunAnim", true},     {"JumpAnim", false},     {"JumpApexAnim", true},
        {"FallAnim", true},   {"WallRunAnim", true}, {"WallSlideAnim", true}, {"DashAnim", false},
        {"DeathAnim", false}, {"SpinAnim", false},   {"SpinAnimLoop", true},  {"FightAnim", false},
    };
    for (const auto& [name, loops] : names)
    {
        auto track = std::make_unique<AnimationTrack>();
        track->name = name;
        track->loops = loops;
        track->AddKeyframe(0, 100.0f, "", "");
        AnimationManager::animations.insert_or_assign(name, std::move(track));
    }
}

std::vector<std::string> Names(const Animator& animator)
{
    std::vector<std::string> names;
    for (const auto& track : animator.tracks)
        names.push_back(track->name);
    return names;
}

class PlayerAnimateTest : public PlayerRig
{
protected:
    void SetUp() override
    {
        PlayerRig::SetUp();
        MakeTemplates();
    }
    void TearDown() override
    {
        PlayerRig::TearDown();
        AnimationManager().Shutdown();
    }

    // The Animator and PlayerAnimate on the rig's player, in the archetype's order.
    Animator* Animate(GameObject* object)
    {
        auto* animator = new Animator();
        object->AddComponent(animator);
        animate = new PlayerAnimate();
        object->AddComponent(animate);
        return animator;
    }

    PlayerAnimate* animate = nullptr;
};

TEST_F(PlayerAnimateTest, EachEventStopsWhatItEndsAndStartsItsOwnTrack)
{
    Animator* animator = Animate(AddPlayer({0.0f, 500.0f}));
    // An archetype's copy hears the same events and must leave them alone (or "EndSpin" would add
    // its tracks twice).
    auto* archetype = new GameObject(ObjectState::Archetype);
    archetype->name = "Player";
    archetype->AddComponent(new Animator());
    auto* archetypeAnimate = new PlayerAnimate();
    archetype->AddComponent(archetypeAnimate);
    GameObjectManager::AddArchetype(archetype);

    using Tracks = std::vector<std::string>;
    ASSERT_EQ(Names(*animator), Tracks{"IdleAnim"});
    EXPECT_TRUE(animator->tracks[0]->playing);

    struct Step
    {
        const char* event;
        Tracks after; // the tracks left once the Animator deleted the stopped ones
        bool update = true;
    };
    const Step steps[] = {
        {"WalkStart", {"IdleAnim", "RunAnim"}},
        {"WalkStart", {"IdleAnim", "RunAnim"}},
        {"Jump", {"IdleAnim", "RunAnim", "JumpAnim"}},
        {"Jump", {"IdleAnim", "RunAnim", "JumpAnim"}},
        {"JumpApex", {"IdleAnim", "RunAnim", "JumpApexAnim"}},
        {"JumpApex", {"IdleAnim", "RunAnim", "JumpApexAnim"}},
        {"WalkEnd", {"IdleAnim", "JumpApexAnim"}},
        {"StartFall", {"IdleAnim", "JumpApexAnim", "FallAnim"}},
        {"Dash", {"IdleAnim", "FallAnim", "DashAnim"}},
        {"Landed", {"IdleAnim"}},
        {"StartWallRun", {"IdleAnim", "WallRunAnim"}},
        {"StopWallRun", {"IdleAnim"}},
        {"WallSlide", {"IdleAnim", "WallSlideAnim"}},
        {"WallSlide", {"IdleAnim", "WallSlideAnim"}},
        {"WallSlideEnd", {"IdleAnim", "WallSlideAnim"}, false},
        {"WallSlide", {"IdleAnim"}}, // the stopped copy was still listed: nothing was added
        {"Fight!", {"IdleAnim", "FightAnim"}},
        {"WalkStart", {"IdleAnim", "RunAnim"}},
        {"Fight!", {"IdleAnim", "RunAnim"}},
        {"EndSpin", {"IdleAnim", "RunAnim", "SpinAnimLoop", "SpinAnim"}},
        {"EndSpin", {"IdleAnim", "RunAnim", "SpinAnimLoop", "SpinAnim", "SpinAnimLoop", "SpinAnim"}},
        {"EndSpinEnd", {"IdleAnim", "RunAnim"}},
        {"Death", {"DeathAnim"}},
        {"Death", {"DeathAnim"}},
        {"WalkStart", {"DeathAnim", "RunAnim"}},
        {"WalkEnd", {"DeathAnim", "RunAnim"}}, // ignored once dead
    };
    int number = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(testing::Message() << "step " << ++number << ": " << step.event);
        const std::string name = step.event;
        if (name == "EndSpin" || name == "EndSpinEnd")
            Events::TriggerEvent(name, *playerObject); // the goal's spin carries the player object
        else
            Events::TriggerEvent(name, *player);
        if (step.update)
            animator->Update(0.0f);
        EXPECT_EQ(Names(*animator), step.after);
        if (name == "Jump")
        {
            EXPECT_EQ(animator->FindTrack("JumpAnim")->speed, 3.0f);
        }
    }
    EXPECT_TRUE(animate->dead);
    EXPECT_FALSE(archetypeAnimate->dead);
    for (const auto& track : animator->tracks)
        EXPECT_TRUE(track->playing) << track->name;
}

TEST_F(PlayerAnimateTest, TheRealPlayerRunsJumpsAndFallsThroughItsAnimations)
{
    AddFloor();
    Animator* animator = Animate(AddPlayer({0.0f, 32.0f}));
    Settle();
    EXPECT_EQ(Names(*animator), std::vector<std::string>{"IdleAnim"});

    Press(kKeyD);
    Frame(4);
    EXPECT_NE(animator->FindTrack("RunAnim"), nullptr);
    Release(kKeyD);
    Frame(40); // comes to a stop
    EXPECT_EQ(animator->FindTrack("RunAnim"), nullptr);

    Press(kKeyW);
    Frame(4);
    EXPECT_NE(animator->FindTrack("JumpAnim"), nullptr);
    Release(kKeyW);
    bool fell = false;
    for (int i = 0; i < 200 && !fell; ++i)
    {
        Frame();
        fell = animator->FindTrack("FallAnim") != nullptr || animator->FindTrack("JumpApexAnim") != nullptr;
    }
    EXPECT_TRUE(fell);
    for (int i = 0; i < 200 && player->standingSurface == nullptr; ++i)
        Frame();
    Frame();
    EXPECT_EQ(Names(*animator), std::vector<std::string>{"IdleAnim"}) << "landing ends the air tracks";
}

TEST_F(PlayerAnimateTest, EveryDashPuffIsRemovedOnceItsAnimationEnds)
{
    auto poofTrack = std::make_unique<AnimationTrack>();
    poofTrack->name = "PoofAnim";
    poofTrack->AddKeyframe(0, 2.0f * kDt, "", "");
    poofTrack->AddKeyframe(1, 2.0f * kDt, "", "");
    AnimationManager::animations["PoofAnim"] = std::move(poofTrack);
    auto* archetype = new GameObject(ObjectState::Archetype);
    archetype->name = "Poof";
    archetype->AddComponent(new Transform());
    archetype->AddComponent(new Animator());
    archetype->AddComponent(new PoofAnimate());
    GameObjectManager::AddArchetype(archetype);

    AddPlayer({0.0f, 2000.0f});
    auto puffs = []
    {
        int count = 0;
        for (const auto& [layer, object] : GameObjectManager::sceneObjects)
            count += object->name == "Poof" ? 1 : 0;
        return count;
    };
    for (int dash = 0; dash < 3; ++dash)
    {
        SCOPED_TRACE(testing::Message() << "dash " << dash + 1);
        player->dashAvailable = true;
        Press(kKeyPeriod);
        Frame();
        Release(kKeyPeriod);
        EXPECT_EQ(puffs(), 1);
        // Two keyframes of two frames each: three updates apiece (time must exceed the keyframe's).
        Frame(6);
        EXPECT_EQ(puffs(), 0);
        Frame(4); // the dash ends
    }
    EXPECT_EQ(GameObjectManager::sceneObjects.size(), 1u) << "only the player is left";
}

} // namespace
} // namespace GameplayTest
