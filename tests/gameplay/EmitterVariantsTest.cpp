// The emitter variants: when a collision, event or perpetual emitter arms an emission, and how the
// player switches its trail and after-image.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "DrawnPlayerRig.h"
#include "render/AfterImage.h"
#include "render/CollisionEmitter.h"
#include "render/CollisionEmitterTwo.h"
#include "render/OnEventEmitter.h"
#include "render/ParticleManager.h"
#include "render/PerpetualEmitter.h"
#include "render/PerpetualEmitterTwo.h"

namespace GameplayTest
{

namespace
{

// The index of the first world segment of the object's collider that faces `facing`.
int32_t SegmentFacing(GameObject* object, Direction facing)
{
    // Segments are matched by facing and not by a fixed index, so the tests do not depend on the
    // order in which a collider lists its sides.
    const std::vector<ColliderSegment>& segments = ColliderOf(object)->GetWorldSegments();
    for (size_t i = 0; i < segments.size(); ++i)
        if (segments[i].facing == facing)
            return static_cast<int32_t>(i);
    // ADD_FAILURE marks the test as failed without leaving it, so an index still has to be
    // returned. The test then runs on with segment 0, and this message is the one to read first.
    ADD_FAILURE() << "no segment with that facing";
    return 0;
}

// Builds a collision by hand, so a test can choose mover, obstacle and side freely without moving
// anything. The event is delivered before this returns, which is why callers look at the emitter
// on the very next line and why a local payload is enough.
void PostCollision(GameObject* mover, GameObject* obstacle, int32_t segment, glm::vec2 contact)
{
    CollisionEventData hit;
    hit.mover = mover;
    hit.obstacle = obstacle;
    hit.obstacleSegment = segment;
    hit.contact = contact;
    hit.fraction = 0.5f;
    Events::TriggerEvent("Collision occured", hit);
}

// An emission counts as armed while it has time left. Tests disarm an emitter by writing 0 to
// timeLeft, so that a later burst can be told from an earlier one.
bool Armed(const ParticleEmitter& emitter)
{
    return emitter.timeLeft > 0.0f;
}

} // namespace

class EmitterVariantsTest : public DrawnPlayerRig
{
protected:
    // Particle types and instances are static and would carry over into the next test. They are
    // cleared once the rig is down, and the check on the types proves that the clearing worked.
    void TearDown() override
    {
        DrawnPlayerRig::TearDown();
        ParticleManager::Clear();
        EXPECT_TRUE(ParticleManager::types.empty());
    }

    // A stored Solid 200 x 40 centred on `center` with a CollisionEmitter whose four side flags are
    // `flags` (Right, Up, Left, Down).
    CollisionEmitter* AddBurstingSolid(glm::vec2 center, std::array<bool, 4> flags = {true, true, true, true})
    {
        // The block is 40 high, so its top edge lies 20 above `center`; the contact points with y
        // = 20 in the tests below come from that.
        GameObject* object = AddSolid("Block", center, {200.0f, 40.0f});
        auto* emitter = new CollisionEmitter();
        emitter->sideFlags = flags;
        // The object owns the emitter from here on. The returned pointer is borrowed and lasts no
        // longer than the object.
        object->AddComponent(emitter);
        return emitter;
    }
};

// ---- Collision emitters --------------------------------------------------------------------------

TEST_F(EmitterVariantsTest, ACollisionBurstsOnlyOnTheSidesWhoseFlagIsOn)
{
    struct Case
    {
        const char* name;
        std::array<bool, 4> flags;
        Direction hit;
        bool armed;
    };
    // Flags are indexed Right, Up, Left, Down. In the last case only index 0 is on and the hit
    // side is Left, index 2, so nothing may arm. The direction is that of the side that was hit,
    // not the way the player moves: landing on a floor is Up.
    const Case cases[] = {
        {"floor only, landed on top", {false, true, false, false}, Direction::Up, true},
        {"floor only, hit the side", {false, true, false, false}, Direction::Left, false},
        {"ceiling only, hit from below", {false, false, false, true}, Direction::Down, true},
        {"right-facing wall only", {true, false, false, false}, Direction::Right, true},
        {"right-facing wall only, hit the left side", {true, false, false, false}, Direction::Left, false},
    };
    // The player is placed far above the block and no frame is run, so the posted events are the
    // only collisions the emitter hears of.
    AddPlayer({0.0f, 500.0f});
    CollisionEmitter* emitter = AddBurstingSolid({0.0f, 0.0f});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The flags change on an emitter that is already attached, so this also shows that they
        // are read at each collision and not fixed when the component is added.
        emitter->sideFlags = c.flags;
        // Without this reset the burst armed by the first case would still be running in the
        // second, which expects none.
        emitter->timeLeft = 0.0f;
        PostCollision(playerObject, emitter->GetOwner(), SegmentFacing(emitter->GetOwner(), c.hit),
                      {1.0f, 20.0f});
        EXPECT_EQ(Armed(*emitter), c.armed);
    }
}

TEST_F(EmitterVariantsTest, OnlyThePlayerRunningIntoTheEmittersObjectArmsIt)
{
    AddPlayer({0.0f, 500.0f});
    CollisionEmitter* emitter = AddBurstingSolid({0.0f, 0.0f});
    GameObject* other = AddSolid("Other", {500.0f, 0.0f}, {10.0f, 10.0f});
    // One index serves for all four posts. Each post breaks a single condition and leaves the rest
    // in order, so an unexpected burst points at the check that failed. No reset is needed in
    // between, because none of them may arm.
    const int32_t top = SegmentFacing(emitter->GetOwner(), Direction::Up);

    PostCollision(other, emitter->GetOwner(), top, {0.0f, 20.0f});
    EXPECT_FALSE(Armed(*emitter)) << "the mover is no player";
    PostCollision(emitter->GetOwner(), playerObject, top, {0.0f, 20.0f});
    EXPECT_FALSE(Armed(*emitter)) << "the emitter's object is the mover";
    PostCollision(playerObject, other, top, {0.0f, 20.0f});
    EXPECT_FALSE(Armed(*emitter)) << "another obstacle";

    // Mover, obstacle and side are all right this time; the state of the object alone has to hold
    // the burst back.
    emitter->GetOwner()->SetState(ObjectState::Inactive);
    PostCollision(playerObject, emitter->GetOwner(), top, {0.0f, 20.0f});
    EXPECT_FALSE(Armed(*emitter)) << "an inactive object";
}

TEST_F(EmitterVariantsTest, TheBurstStartsAtTheContactPointOrAtTheObject)
{
    AddPlayer({0.0f, 500.0f});
    CollisionEmitter* emitter = AddBurstingSolid({10.0f, 0.0f});
    const int32_t top = SegmentFacing(emitter->GetOwner(), Direction::Up);
    emitter->SetEmissionTimeSpan(0.5f);
    // Equal ends of the range leave nothing to chance, so the count can be compared exactly with
    // 8.
    emitter->SetAmountRange({8.0f, 8.0f});

    PostCollision(playerObject, emitter->GetOwner(), top, {40.0f, 20.0f});
    // The offset is relative to the object: contact (40, 20) less position (10, 0) gives (30, 20).
    // The block stands off the origin so that a world position stored by mistake would show up as
    // 40.
    EXPECT_EQ(emitter->spawn.emissionOffset, glm::vec2(30.0f, 20.0f));
    EXPECT_EQ(emitter->timeLeft, 0.5f);
    EXPECT_EQ(emitter->count, 8.0f);

    // The first burst left an offset of (30, 20) behind. Reading zero after the second shows that
    // arming writes the offset in this mode too and does not keep the old one.
    emitter->fromPoint = false;
    PostCollision(playerObject, emitter->GetOwner(), top, {40.0f, 20.0f});
    EXPECT_EQ(emitter->spawn.emissionOffset, glm::vec2(0.0f, 0.0f));
}

// The real player: a landing on the top of a floor-only emitter bursts at the feet, a jump off it
// bursts again; running along it bursts nothing more.
TEST_F(EmitterVariantsTest, LandingAndJumpingOffTheFloorBurst)
{
    // Centred at y = -20 and 40 high, the block has its top edge at world y = 0, which is 20 above
    // its centre. That is the 20 expected of both offsets below.
    CollisionEmitter* emitter = AddBurstingSolid({0.0f, -20.0f}, {false, true, false, false});
    AddPlayer({0.0f, 60.0f});
    int frames = 0;
    // Stops in the very frame that arms the emitter, so the offset is read before anything can
    // change it. The limit of 60 frames turns a missing burst into a failure instead of an endless
    // loop.
    while (!Armed(*emitter) && frames++ < 60)
        Frame();
    ASSERT_TRUE(Armed(*emitter)) << "no burst on landing";
    EXPECT_NEAR(emitter->spawn.emissionOffset.y, 20.0f, 16.0f) << "the burst is at the top edge";

    // Ends the landing burst by hand. Otherwise its remaining time could pass for a new burst
    // during the ten frames of standing still.
    emitter->timeLeft = 0.0f;
    Frame(10);
    EXPECT_FALSE(Armed(*emitter)) << "standing still bursts nothing";

    // The key stays down until the burst is seen or 20 frames have passed, and is released in both
    // cases before the checks.
    Press(kKeyW);
    frames = 0;
    while (!Armed(*emitter) && frames++ < 20)
        Frame();
    Release(kKeyW);
    EXPECT_TRUE(Armed(*emitter)) << "no burst on the jump";
    EXPECT_NEAR(emitter->spawn.emissionOffset.y, 20.0f, 1.0f) << "the take-off point is on the edge";
}

TEST_F(EmitterVariantsTest, ACloneHasTheFlagsAndSubscriptionsOfItsOwn)
{
    AddPlayer({0.0f, 500.0f});
    std::unique_ptr<GameObject> originalObject(MakeBox("Block", {0.0f, 0.0f}, {200.0f, 40.0f}));
    auto* original = new CollisionEmitter();
    originalObject->AddComponent(original);
    original->sideFlags = {true, false, true, false};
    original->fromPoint = false;
    std::unique_ptr<GameObject> copyObject(originalObject->Clone());
    auto* copy = copyObject->GetComponent<CollisionEmitter>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->sideFlags, original->sideFlags);
    EXPECT_FALSE(copy->fromPoint);

    // The original goes before the event is posted. If the copy relied on the original's
    // subscription, nothing would reach it any more and it would stay unarmed.
    originalObject.reset();
    // Left is index 2, one of the two flags copied as on. The contact point has no bearing on the
    // result, since the copy has fromPoint off.
    PostCollision(playerObject, copyObject.get(), SegmentFacing(copyObject.get(), Direction::Left),
                  {0.0f, 0.0f});
    EXPECT_TRUE(Armed(*copy));
}

TEST_F(EmitterVariantsTest, EachTwinIsReadUnderItsOwnName)
{
    // The component registries are static, so all three are put back at the end for the tests that
    // follow.
    const auto savedLoaders = GameObjectManager::componentLoaders;
    const auto savedNames = GameObjectManager::componentNames;
    const auto savedFactories = GameObjectManager::componentFactories;
    // Emptied first, so that the loop below runs the loaders of this one registration and none
    // left from an earlier one.
    GameObjectManager::componentLoaders.clear();
    GameObjectManager::RegisterComponentTypes();
    auto object = std::make_unique<GameObject>(ObjectState::Active);
    object->AddComponent(new Transform());
    // The twins are attached beforehand while the document names just the plain kinds. Loading
    // must therefore create the plain emitters beside them and leave the twins at their defaults.
    object->AddComponent(new CollisionEmitterTwo());
    object->AddComponent(new PerpetualEmitterTwo());
    const JsonObject components = Document(R"({"CollisionEmitter": {"Emits on floor collision": false},
        "PerpetualEmitter": {"Emission Time Span": 3}, "OnEventEmitter": {"Event name": "Landed"}})");
    for (const auto& loader : GameObjectManager::componentLoaders)
        loader(components, *object, false);
    ASSERT_NE(object->GetComponentByName("CollisionEmitter"), nullptr);
    // Index 1 is Up, the floor side, which the document switches off. The twin's flag must still
    // be on, or the loader wrote to the wrong component.
    EXPECT_FALSE(
        static_cast<CollisionEmitter*>(object->GetComponentByName("CollisionEmitter"))->sideFlags[1]);
    EXPECT_TRUE(object->GetComponent<CollisionEmitterTwo>()->sideFlags[1]);
    EXPECT_EQ(static_cast<PerpetualEmitter*>(object->GetComponentByName("PerpetualEmitter"))
                  ->emission.emissionTimeSpan,
              3.0f);
    // The document's 3 went to the plain emitter; 1 is the default the twin keeps.
    EXPECT_EQ(object->GetComponent<PerpetualEmitterTwo>()->emission.emissionTimeSpan, 1.0f);
    EXPECT_EQ(object->GetComponent<OnEventEmitter>()->GetEventName(), "Landed");
    // 22 shared members, then the kind's own.
    EXPECT_EQ(object->GetComponent<CollisionEmitter>()->GetMembers().size(), 27u);
    // 23 is the shared 22 and one more. The collision kind adds five to reach 27, and the
    // perpetual kind adds none.
    EXPECT_EQ(object->GetComponent<OnEventEmitter>()->GetMembers().size(), 23u);
    EXPECT_EQ(object->GetComponent<PerpetualEmitter>()->GetMembers().size(), 22u);
    GameObjectManager::componentLoaders = savedLoaders;
    GameObjectManager::componentNames = savedNames;
    GameObjectManager::componentFactories = savedFactories;
}

// ---- Event emitters ------------------------------------------------------------------------------

TEST_F(EmitterVariantsTest, AnEventEmitterArmsOnItsEventInAnyLetterCase)
{
    // Inactive on purpose: unlike a collision emitter, an event emitter arms whatever the state of
    // its object.
    auto object = std::make_unique<GameObject>(ObjectState::Inactive);
    auto* emitter = new OnEventEmitter();
    object->AddComponent(emitter);
    EXPECT_EQ(emitter->GetEventName(), "Invalid Event");
    emitter->SetEventName("Collectible touched");
    int payload = 0;
    Events::TriggerEvent("COLLECTIBLE TOUCHED", payload);
    EXPECT_TRUE(Armed(*emitter)) << "whatever the state of its object";
    EXPECT_EQ(emitter->spawn.emissionOffset, glm::vec2(0.0f));

    emitter->timeLeft = 0.0f;
    // A new name has to replace the subscription and not add a second one, so the old event must
    // leave the emitter unarmed.
    emitter->SetEventName("Checkpoint");
    EXPECT_EQ(emitter->GetEventName(), "Checkpoint");
    Events::TriggerEvent("Collectible touched", payload);
    EXPECT_FALSE(Armed(*emitter));

    // The clone belongs to the caller and has no object. Deleting the object with the original
    // emitter must not silence it.
    std::unique_ptr<OnEventEmitter> copy(emitter->Clone());
    object.reset();
    Events::TriggerEvent("checkpoint", payload);
    EXPECT_TRUE(Armed(*copy)) << "the copy has a subscription of its own";
}

// ---- Perpetual emitters --------------------------------------------------------------------------

TEST_F(EmitterVariantsTest, APerpetualEmitterStreamsWhileActive)
{
    auto object = std::make_unique<GameObject>(ObjectState::Active);
    auto* stream = new PerpetualEmitter();
    object->AddComponent(stream);
    // Five seconds outlast the few updates made here, so the number of live instances equals the
    // number emitted.
    stream->SetLifetimeRange({5.0f, 5.0f});
    stream->SetAmountRange({64.0f, 64.0f});
    stream->Update(kDt);
    const size_t first = ParticleManager::instances.size();
    EXPECT_EQ(first, 1u) << "64 per second, one per frame of 1/64 s";
    stream->Update(kDt);
    EXPECT_EQ(ParticleManager::instances.size(), 2u);

    // Switching off freezes timeLeft as well, so the emission is paused where it was and not run
    // out.
    stream->active = false;
    const float timeLeft = stream->timeLeft;
    stream->Update(kDt);
    EXPECT_EQ(ParticleManager::instances.size(), 2u) << "off stops it at once; the particles stay";
    EXPECT_EQ(stream->timeLeft, timeLeft);

    std::unique_ptr<PerpetualEmitter> copy(stream->Clone());
    EXPECT_FALSE(copy->active);

    // A span of 0 re-arms with nothing to run and never emits.
    stream->active = true;
    stream->SetEmissionTimeSpan(0.0f);
    for (int i = 0; i < 10; ++i)
        stream->Update(kDt);
    EXPECT_EQ(ParticleManager::instances.size(), 2u);
}

TEST_F(EmitterVariantsTest, ThePlayersTrailAndAfterImageRunWhileItMoves)
{
    AddFloor();
    AddPlayer({0.0f, 32.0f});
    auto* stream = new PerpetualEmitter();
    auto* afterImage = new AfterImage();
    // Streaming is on by default, as the test above shows, so reading `active` as false after the
    // still frames proves that the player switched it off.
    playerObject->AddComponent(stream);
    playerObject->AddComponent(afterImage);
    Settle();
    Frame(4);
    EXPECT_FALSE(stream->active);
    EXPECT_FALSE(afterImage->active);

    Press(kKeyD);
    Frame(2);
    EXPECT_TRUE(stream->active);
    EXPECT_TRUE(afterImage->active);
    Release(kKeyD);
}

} // namespace GameplayTest
