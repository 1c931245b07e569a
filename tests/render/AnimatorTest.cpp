// The Animator and its one-shot users: which track decides the cell, how copies relate to their
// template, tracks added and stopped from a keyframe's event, and the puff that removes itself.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimationTest.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"
#include "render/PoofAnimate.h"
#include "render/SleepAnimate.h"

using namespace VLMEngine;
using namespace VLMEngine::Testing;

namespace
{

class AnimatorTest : public AnimationTest
{
protected:
    void TearDown() override
    {
        // Stored objects hold sprites and tracks: they go before the sheets and the templates.
        GameObjectManager::ClearObjects(ObjectState::Active);
        AnimationTest::TearDown();
    }

    static std::vector<std::string> Names(const Animator& animator)
    {
        std::vector<std::string> names;
        for (const auto& track : animator.tracks)
            names.push_back(track->name);
        return names;
    }

    // A stored puff: Transform, a red Sprite, an Animator and a PoofAnimate, in that order.
    static GameObject* AddPoof()
    {
        auto* object = new GameObject(ObjectState::Active);
        object->name = "Poof";
        object->AddComponent(new Transform());
        object->AddComponent(new Sprite(0, ShaderId::BasicColor, false, false, 0, "red", 1.0f));
        object->AddComponent(new Animator());
        object->AddComponent(new PoofAnimate());
        GameObjectManager::AddObject(object);
        return object;
    }
};

TEST_F(AnimatorTest, TheTrackUpdatedLastDecidesTheCellUntilItIsStopped)
{
    SpriteSource* grid = SpriteSourceManager::GetOrCreate("grid", 4, 2);
    Template("Under", true, {{1, 1.0f}}, grid); // cell 1: green, top row
    Template("Over", true, {{6, 1.0f}}, grid);  // cell 6: blue, bottom row
    GameObject* object = Make({0.0f, 0.0f}, {16.0f, 16.0f}, "red");
    auto* animator = new Animator();
    object->AddComponent(animator);
    Sprite* sprite = object->GetComponent<Sprite>();

    animator->AddTrack("Under")->Play(1.0f);
    AnimationTrack* over = animator->AddTrack("Over");
    over->Play(1.0f);
    animator->Update(0.016f);
    EXPECT_EQ(sprite->source, grid);
    EXPECT_EQ(sprite->frame, 6);
    DrawFrame();
    // Near the cell centre: linear filtering mixes in a little of the neighbour.
    EXPECT_TRUE(ColourNear(WorldPixel({0.0f, 0.0f}), blue, 32));

    over->playing = false; // stopped from outside, as the player's animation driver stops tracks
    over->finished = true;
    animator->Update(0.016f);
    EXPECT_EQ(Names(*animator), std::vector<std::string>{"Under"});
    EXPECT_EQ(sprite->frame, 1);
    DrawFrame();
    EXPECT_TRUE(ColourNear(WorldPixel({0.0f, 0.0f}), green, 32));

    // Paused: nothing advances, but the cell is still written.
    sprite->frame = 0;
    animator->Update(0.0f);
    EXPECT_EQ(sprite->frame, 1);
}

TEST_F(AnimatorTest, CopiesShareTheirTemplatesKeyframesButNothingElse)
{
    AnimationTrack& walk = Template("Walk", true, {{0, 1.0f}, {1, 1.0f}});
    Animator* animator = MakeAnimated();
    AnimationTrack* first = animator->AddTrack("Walk");
    AnimationTrack* second = animator->AddTrack("Walk");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, first);
    EXPECT_EQ(first->owner, animator);
    EXPECT_FALSE(first->playing) << "added, not started";

    first->Play(1.0f);
    second->Play(-1.0f);
    animator->Update(0.016f);
    EXPECT_EQ(first->index, 0u);
    EXPECT_EQ(second->index, 1u);
    EXPECT_EQ(walk.index, 0u) << "the template is never played";

    walk.keyframes[0]->time = 0.25f; // an editor's change of a keyframe shows in every copy
    EXPECT_EQ(first->keyframes[0]->time, 0.25f);
    walk.AddKeyframe(2, 1.0f, "", ""); // a new keyframe belongs to the template's list alone
    EXPECT_EQ(first->keyframes.size(), 2u);

    // A finished copy is not found: a find-or-add in the same frame adds a fresh one.
    EXPECT_EQ(animator->FindTrack("Walk"), first);
    first->finished = true;
    EXPECT_EQ(animator->FindTrack("Walk"), second);
    EXPECT_EQ(animator->FindTrack("walk"), nullptr) << "names are compared exactly";

    EXPECT_EQ(animator->AddTrack("Missing"), nullptr);
    EXPECT_EQ(animator->tracks.size(), 2u);
    EXPECT_EQ(AnimationManager::animations.count("Missing"), 0u);

    std::unique_ptr<Animator> clone(animator->Clone());
    EXPECT_TRUE(clone->tracks.empty()) << "tracks belong to the Animator that deletes them";
}

TEST_F(AnimatorTest, AKeyframeEventMayAddAndStopTracksOfTheAnimatorThatIsUpdating)
{
    Template("Trigger", true, {{0, 0.0f}, {1, 1.0f, "", "Spawn"}});
    Template("Filler", true, {{0, 0.0f}, {1, 1.0f}});
    Template("Victim", true, {{2, 1.0f}});
    Animator* animator = MakeAnimated();
    AnimationTrack* victim = animator->AddTrack("Victim");
    victim->Play(1.0f);
    animator->AddTrack("Trigger")->Play(1.0f);
    animator->AddTrack("Victim")->Play(1.0f); // one more after the trigger: the walk must go on past it

    struct Spawner
    {
        void On(const EventData&)
        {
            // Enough new tracks that the list moves, and a stop of a track updated before.
            for (int i = 0; i < 32; ++i)
                added.push_back(animator->AddTrack("Filler"));
            for (AnimationTrack* track : added)
                track->Play(1.0f);
            victim->playing = false;
            victim->finished = true;
        }
        Animator* animator;
        AnimationTrack* victim;
        std::vector<AnimationTrack*> added;
    } spawner{animator, victim, {}};
    EventSubscription subscription("Spawn", &spawner, &Spawner::On);

    animator->Update(0.016f); // "Trigger" steps to its second keyframe and posts "Spawn"
    ASSERT_EQ(spawner.added.size(), 32u);
    EXPECT_EQ(animator->tracks.size(), 35u);
    for (const AnimationTrack* track : spawner.added)
        EXPECT_EQ(track->index, 0u) << "tracks added during the update wait for the next one";

    animator->Update(0.016f);
    EXPECT_NE(animator->FindTrack("Victim"), victim) << "the stopped copy went";
    EXPECT_EQ(animator->tracks.size(), 34u);
    for (const AnimationTrack* track : spawner.added)
        EXPECT_EQ(track->index, 1u);
}

TEST_F(AnimatorTest, APoofShowsItsFirstCellAtOnceAndIsRemovedWhenItsTrackEnds)
{
    SpriteSource* strip = SpriteSourceManager::GetOrCreate("strip", 4, 1);
    Template("PoofAnim", false, {{0, 0.1f}, {1, 0.1f}, {2, 0.1f}}, strip);
    GameObject* poof = AddPoof();
    EXPECT_EQ(poof->GetComponent<Sprite>()->source, strip) << "never a frame of the Sprite's own sheet";
    EXPECT_EQ(poof->GetComponent<Sprite>()->frame, 0);

    // Three keyframes of 0.1 s at 16 ms: seven updates each, the track finishes in the 21st, and
    // the puff (which looks after the Animator) goes at the end of that frame.
    GameObjectManager manager;
    int frames = 0;
    while (GameObjectManager::FindObject("Poof") != nullptr && frames < 100)
    {
        manager.Update(0.016f);
        ++frames;
    }
    EXPECT_EQ(frames, 21);
}

TEST_F(AnimatorTest, APoofWhoseTrackTheAnimatorDeletedGoesWithoutReadingIt)
{
    Template("PoofAnim", false, {{0, 1.0f}});
    GameObject* poof = AddPoof();
    auto* animator = poof->GetComponent<Animator>();
    auto* poofAnimate = poof->GetComponent<PoofAnimate>();

    // Stopped from outside; the Animator deletes the track before the PoofAnimate looks again.
    animator->tracks[0]->finished = true;
    animator->Update(0.016f);
    ASSERT_TRUE(animator->tracks.empty());
    poofAnimate->Update(0.016f);
    EXPECT_FALSE(poof->alive);
}

TEST_F(AnimatorTest, WithoutAnimatorOrTemplateTheOneShotsDoNothingAndTheObjectStays)
{
    struct Case
    {
        const char* name;
        bool animator;
    };
    for (const Case& c : {Case{"no Animator", false}, Case{"no template", true}})
    {
        SCOPED_TRACE(c.name);
        auto* object = new GameObject(ObjectState::Active);
        object->name = "Stays";
        if (c.animator)
            object->AddComponent(new Animator());
        auto* poof = new PoofAnimate();
        object->AddComponent(poof);
        auto* sleep = new SleepAnimate();
        object->AddComponent(sleep);
        GameObjectManager::AddObject(object);
        EXPECT_FALSE(poof->hasTrack);
        EXPECT_EQ(sleep->track, nullptr);
        GameObjectManager manager;
        for (int i = 0; i < 10; ++i)
            manager.Update(0.016f);
        EXPECT_EQ(GameObjectManager::FindObject("Stays"), object);
        GameObjectManager::ClearObjects(ObjectState::Active);
    }
}

TEST_F(AnimatorTest, SleepAnimateStartsTheLoopingSleepForAsLongAsTheObjectLives)
{
    Template("SleepingAnim", true, {{0, 0.05f}, {1, 0.05f}});
    Animator* animator = MakeAnimated();
    auto* sleep = new SleepAnimate();
    animator->GetOwner()->AddComponent(sleep);
    ASSERT_NE(sleep->track, nullptr);
    EXPECT_EQ(animator->FindTrack("SleepingAnim"), sleep->track);
    EXPECT_TRUE(sleep->track->playing);
    for (int i = 0; i < 100; ++i)
        animator->Update(0.016f);
    EXPECT_EQ(animator->tracks.size(), 1u);
    EXPECT_TRUE(animator->tracks[0]->playing);
}

} // namespace
