// The eased move on a named event: where the ease puts the object, a move reversed half way, the
// end-point swap over two moves, a "Move Time" of 0, moving the offset, and the subscription that
// follows the event's name.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "gameplay/TriggerMovement.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{
constexpr const char* kEvent = "Slide Panel";

class TriggerRig : public PlayerRig
{
protected:
    // An object at `position` with a TriggerMovement on kEvent toward `end`, taking `moveTime`.
    TriggerMovement* AddMover(glm::vec2 position, glm::vec2 end, float moveTime)
    {
        object = new GameObject(ObjectState::Active);
        object->name = "Panel";
        object->AddComponent(new Transform());
        object->SetPosition(position);
        auto* mover = new TriggerMovement();
        mover->SetEventToRespondTo(kEvent);
        mover->SetEndPosition(end);
        mover->SetMoveTime(moveTime);
        object->AddComponent(mover);
        GameObjectManager::AddObject(object);
        return mover;
    }
    static void Post(const std::string& name = kEvent)
    {
        int payload = 0;
        Events::TriggerEvent(name, payload);
    }
    // `seconds` of frames of 1/64 s.
    void Run(float seconds) { Frame(static_cast<int>(seconds * 64.0f + 0.5f)); }

    GameObject* object = nullptr;
};

struct EaseCase
{
    float seconds;
    float expectedX; // of a two-second move from x 0 to x 100
};

class TheEase : public TriggerRig, public testing::WithParamInterface<EaseCase>
{
};

TEST_P(TheEase, IsSlowAtBothEndsAndFastInTheMiddle)
{
    AddMover({0.0f, 10.0f}, {100.0f, 10.0f}, 2.0f);
    Post();
    Run(GetParam().seconds);
    EXPECT_NEAR(object->position.x, GetParam().expectedX, 1e-3f);
    EXPECT_EQ(object->position.y, 10.0f);
}

const EaseCase kEase[] = {{0.25f, 3.125f},  {0.5f, 12.5f},  {1.0f, 50.0f}, {1.5f, 87.5f},
                          {1.75f, 96.875f}, {2.0f, 100.0f}, {3.0f, 100.0f}};
INSTANTIATE_TEST_SUITE_P(Times, TheEase, testing::ValuesIn(kEase),
                         [](const testing::TestParamInfo<EaseCase>& info) {
                             return "After" + std::to_string(static_cast<int>(info.param.seconds * 1000.0f)) +
                                    "ms";
                         });
} // namespace

TEST_F(TriggerRig, NothingMovesBeforeTheEventAndAMoveEndsWithTheEndPointsSwapped)
{
    TriggerMovement* mover = AddMover({0.0f, 0.0f}, {100.0f, 50.0f}, 1.0f);
    Run(1.0f);
    EXPECT_EQ(object->position, glm::vec2(0.0f, 0.0f));
    Post();
    Run(1.0f);
    EXPECT_EQ(object->position, glm::vec2(100.0f, 50.0f));
    EXPECT_FALSE(mover->moving);
    EXPECT_EQ(mover->GetEndPosition(), glm::vec2(0.0f, 0.0f));
    EXPECT_TRUE(mover->GetIsInTheOutPosition());

    // The next event brings it back: the first end point and the flag are as they were.
    Post();
    Run(1.0f);
    EXPECT_EQ(object->position, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(mover->GetEndPosition(), glm::vec2(100.0f, 50.0f));
    EXPECT_FALSE(mover->GetIsInTheOutPosition());
}

// Half a second into a two-second move a second event turns it round: it is back where it started
// half a second later, gliding through the turn without a jump.
TEST_F(TriggerRig, AnEventDuringAMoveTurnsItRoundWhereItIs)
{
    TriggerMovement* mover = AddMover({0.0f, 0.0f}, {100.0f, 0.0f}, 2.0f);
    Post();
    Run(0.5f);
    const float atTheTurn = object->position.x;
    ASSERT_NEAR(atTheTurn, 12.5f, 1e-3f);
    Post();
    Frame();
    EXPECT_NEAR(object->position.x, atTheTurn, 1.0f); // about a frame of the way out
    EXPECT_LT(object->position.x, atTheTurn);
    Run(0.5f - 1.0f / 64.0f - 1.0f / 64.0f);
    EXPECT_TRUE(mover->moving);
    EXPECT_GT(object->position.x, 0.0f);
    Frame();
    EXPECT_EQ(object->position.x, 0.0f);
    EXPECT_FALSE(mover->moving);
    // The reversed move went back toward where the first was heading from; it ends there.
    EXPECT_EQ(mover->GetEndPosition(), glm::vec2(100.0f, 0.0f));
}

TEST_F(TriggerRig, AMoveTimeOfZeroTakesOneSecondAndReadsOneAfterwards)
{
    TriggerMovement* mover = AddMover({0.0f, 0.0f}, {100.0f, 0.0f}, 0.0f);
    Post();
    Run(0.5f);
    EXPECT_NEAR(object->position.x, 50.0f, 1e-3f);
    EXPECT_EQ(mover->GetMoveTime(), 1.0f);
    Run(0.5f);
    EXPECT_EQ(object->position.x, 100.0f);
    EXPECT_FALSE(mover->moving);
}

// A reversal before the first frame of a move whose time is below 0 must not start the way back
// from a negative time (the ease would then run the object past its end).
TEST_F(TriggerRig, AReversalWithANegativeMoveTimeStaysWithinTheTwoPoints)
{
    AddMover({0.0f, 0.0f}, {100.0f, 0.0f}, -3.0f);
    Post();
    Post();
    for (int frame = 0; frame < 64; ++frame)
    {
        Frame();
        ASSERT_GE(object->position.x, 0.0f);
        ASSERT_LE(object->position.x, 100.0f);
    }
}

TEST_F(TriggerRig, WithTheOffsetSwitchItMovesTheTransformOffsetAndLeavesThePosition)
{
    TriggerMovement* mover = AddMover({7.0f, 8.0f}, {0.25f, 0.0f}, 1.0f);
    mover->SetUsesOffset(true);
    Transform* transform = object->GetComponent<Transform>();
    transform->offset = {-0.25f, 0.0f};
    Post();
    Run(0.5f);
    EXPECT_NEAR(transform->offset.x, 0.0f, 1e-5f);
    EXPECT_TRUE(transform->dirty);
    Run(0.5f);
    EXPECT_EQ(transform->offset, glm::vec2(0.25f, 0.0f));
    EXPECT_EQ(mover->GetEndPosition(), glm::vec2(-0.25f, 0.0f));
    EXPECT_EQ(object->position, glm::vec2(7.0f, 8.0f));
}

TEST_F(TriggerRig, TheEventNameIsFollowedAndACopyHearsItToo)
{
    TriggerMovement* mover = AddMover({0.0f, 0.0f}, {100.0f, 0.0f}, 1.0f);
    mover->SetEventToRespondTo("Open Door");
    Post(kEvent);
    Run(1.0f);
    EXPECT_EQ(object->position.x, 0.0f) << "the old name still moved it";
    Post("OPEN DOOR"); // names compare without regard to case
    EXPECT_TRUE(mover->moving);

    auto holder = std::make_unique<GameObject>(ObjectState::Active);
    holder->AddComponent(new Transform());
    auto* copy = mover->Clone();
    holder->AddComponent(copy);
    EXPECT_EQ(copy->GetEventToRespondTo(), "Open Door");
    EXPECT_TRUE(copy->moving);
    EXPECT_EQ(Events::HandlerCount(Events::FoldName("Open Door")), 2u);
    Post("Open Door"); // reverses both
    EXPECT_EQ(mover->fromPoint, glm::vec2(100.0f, 0.0f));
    EXPECT_EQ(copy->fromPoint, glm::vec2(100.0f, 0.0f));
    holder.reset();
    EXPECT_EQ(Events::HandlerCount(Events::FoldName("Open Door")), 1u);
}

// An inactive panel (a hidden menu) still slides, so it is in place when it is shown. An archetype
// does not: it is never updated, and its copies would start in the middle of its move.
TEST_F(TriggerRig, TheEventMovesAnInactiveObjectButNoArchetype)
{
    TriggerMovement* mover = AddMover({0.0f, 0.0f}, {100.0f, 0.0f}, 1.0f);
    object->SetState(ObjectState::Inactive);
    Post();
    EXPECT_TRUE(mover->moving);

    auto archetype = std::make_unique<GameObject>(ObjectState::Archetype);
    auto* onArchetype = new TriggerMovement();
    onArchetype->SetEventToRespondTo(kEvent);
    archetype->AddComponent(onArchetype);
    Post();
    EXPECT_FALSE(onArchetype->moving);
    std::unique_ptr<GameObject> copy(archetype->CloneAs(ObjectState::Active));
    EXPECT_FALSE(copy->GetComponent<TriggerMovement>()->moving);
}

TEST_F(TriggerRig, TheMembersLoadFromTheirKeys)
{
    TriggerMovement* mover = AddMover({0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f);
    const JsonObject json = Document(R"({"Event to respond to": "Counter Slide", "Move Time": 0.5,
        "End Position": [3, 4], "System Size": [5, 6], "Is In The Out Position": true,
        "Uses offset instead of position": true})");
    for (ModifiableMemberInternal* member : mover->GetMembers())
        member->Load(mover, json);
    EXPECT_EQ(mover->GetMoveTime(), 0.5f);
    EXPECT_EQ(mover->GetEndPosition(), glm::vec2(3.0f, 4.0f));
    EXPECT_EQ(mover->GetSystemSize(), glm::vec2(5.0f, 6.0f));
    EXPECT_TRUE(mover->GetIsInTheOutPosition());
    EXPECT_TRUE(mover->GetUsesOffset());
    Post("Counter Slide");
    EXPECT_TRUE(mover->moving);
}
