#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EventSubscription.h"
#include "engine/Events.h"

using namespace VLMEngine;

namespace
{

// Every test starts with a live, empty registry and ends by shutting it down.
class EventsTest : public testing::Test
{
protected:
    void SetUp() override { events.Init(); }
    void TearDown() override { events.Shutdown(); }

    Events events;
};

std::vector<std::string> calls;

void RecordA(const EventData&)
{
    calls.push_back("A");
}
void RecordB(const EventData&)
{
    calls.push_back("B");
}
void RecordC(const EventData&)
{
    calls.push_back("C");
}

struct Counter
{
    int hits = 0;
    void OnEvent(const EventData&) { ++hits; }
    static void OnEventStatic(const EventData&, Counter* self) { ++self->hits; }
};

} // namespace

TEST(EventNameFolding, FoldsAsciiLettersOnly)
{
    struct Case
    {
        std::string in, out;
    } cases[] = {
        {"Input: Key pressed", "INPUT: KEY PRESSED"},
        {"already UPPER 123 !?", "ALREADY UPPER 123 !?"},
        {"", ""},
        {"caf\xc3\xa9 \xff", "CAF\xc3\xa9 \xff"}, // bytes over 127 stay as they are
        {"a-z[`{]", "A-Z[`{]"},                   // the neighbours of 'a' and 'z' stay too
    };
    for (const Case& c : cases)
        EXPECT_EQ(Events::FoldName(c.in), c.out) << c.in;
}

TEST_F(EventsTest, NamesMatchRegardlessOfCaseButNotOfBlanks)
{
    struct Case
    {
        std::string subscribed, posted;
        bool delivered;
    } cases[] = {
        {"Input: Key Pressed", "Input: Key pressed", true},
        {"Scenemanager is changing", "SceneManager Is Changing", true},
        {"Input: Key pressed", "Input:  Key pressed", false},
        {"Input: Key pressed", "Input: Key pressed ", false},
        {"Caf\xc3\xa9", "CAF\xc3\x89", false}, // non-ASCII letters are not folded
    };
    for (const Case& c : cases)
    {
        Counter counter;
        EventHandle handle = Events::Subscribe(c.subscribed, &counter, &Counter::OnEvent);
        int payload = 0;
        Events::TriggerEvent(c.posted, payload);
        EXPECT_EQ(counter.hits, c.delivered ? 1 : 0) << c.subscribed << " / " << c.posted;
        Events::Unsubscribe(handle);
    }
}

TEST_F(EventsTest, HandlersRunInSubscriptionOrderAcrossUnsubscribeAndResubscribe)
{
    calls.clear();
    EventHandle a = Events::Subscribe("Order", &RecordA);
    EventHandle b = Events::Subscribe("order", &RecordB);
    Events::Subscribe("ORDER", &RecordC);
    int payload = 0;
    Events::TriggerEvent("Order", payload);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C"}));

    // Removing and adding again puts a handler at the end, and other handles stay valid.
    calls.clear();
    Events::Unsubscribe(a);
    Events::Subscribe("Order", &RecordA);
    Events::Unsubscribe(b);
    Events::Unsubscribe(b); // a second removal of the same handle does nothing
    Events::TriggerEvent("Order", payload);
    EXPECT_EQ(calls, (std::vector<std::string>{"C", "A"}));
}

TEST_F(EventsTest, PayloadAddressReachesEveryForm)
{
    static int seen = 0;
    int payload = 42;
    Counter counter;
    Events::Subscribe("Payload", [](const EventData& e) { seen = *e.Get<int>(); });
    Events::Subscribe("Payload", &Counter::OnEventStatic, &counter);
    Events::Subscribe("Payload", &counter, &Counter::OnEvent);
    Events::TriggerEvent("Payload", payload);
    EXPECT_EQ(seen, 42);
    EXPECT_EQ(counter.hits, 2);
}

// Handlers that change the registry while it is being walked. Run under the sanitizers, these
// catch any entry read after it was freed.
namespace
{
struct Mutator
{
    std::vector<std::string>* log;
    std::string label;
    EventHandle self, victim;
    bool removeSelf = false, removeVictim = false, subscribeNew = false, postNested = false;

    void OnEvent(const EventData&)
    {
        log->push_back(label);
        if (removeVictim)
            Events::Unsubscribe(victim);
        if (removeSelf)
            Events::Unsubscribe(self);
        if (subscribeNew)
            Events::Subscribe("Mutate", &RecordA);
        if (postNested)
        {
            postNested = false; // once, or the nesting would never end
            int payload = 0;
            Events::TriggerEvent("Mutate", payload);
        }
    }
};
} // namespace

TEST_F(EventsTest, DispatchSurvivesHandlersChangingTheRegistry)
{
    std::vector<std::string> log;
    Mutator first{&log, "first", {}, {}}, second{&log, "second", {}, {}}, third{&log, "third", {}, {}};
    first.self = Events::Subscribe("Mutate", &first, &Mutator::OnEvent);
    second.self = Events::Subscribe("Mutate", &second, &Mutator::OnEvent);
    third.self = Events::Subscribe("Mutate", &third, &Mutator::OnEvent);

    // The first handler removes itself and the one after it: the second is not called.
    first.removeSelf = true;
    first.removeVictim = true;
    first.victim = second.self;
    int payload = 0;
    Events::TriggerEvent("Mutate", payload);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(Events::HandlerCount("Mutate"), 1u);

    // A handler subscribed during a dispatch of its own name waits for the next post; a nested
    // post runs at once, inside the current call.
    log.clear();
    calls.clear();
    third.subscribeNew = true;
    third.postNested = true;
    Events::TriggerEvent("Mutate", payload);
    EXPECT_EQ(log, (std::vector<std::string>{"third", "third"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"A"})); // the first new handler, seen by the nested post
    EXPECT_EQ(Events::HandlerCount("Mutate"), 3u);
}

TEST_F(EventsTest, QueuedEventsWaitForUpdateAndIncludeThoseQueuedDuringTheDrain)
{
    static std::vector<int> delivered;
    delivered.clear();
    Events::Subscribe("Queued",
                      [](const EventData& e)
                      {
                          int value = *e.Get<int>();
                          delivered.push_back(value);
                          if (value == 1)
                              Events::QueueEvent("Queued",
                                                 3); // queued during the drain: same Update, after 2
                      });
    {
        int one = 1;
        Events::QueueEvent("queued", one);
        one = 99; // the payload was copied when queued
    }
    Events::QueueEvent("QUEUED", 2);
    EXPECT_TRUE(delivered.empty());
    events.Update(0.0f);
    EXPECT_EQ(delivered, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Events::QueuedCount(), 0u);
}

TEST_F(EventsTest, ShutdownDropsQueuedEventsAndLaterUnsubscribesDoNothing)
{
    static int hits = 0;
    hits = 0;
    Events::Subscribe("Dropped", [](const EventData&) { ++hits; });
    Events::QueueEvent("Dropped", 0);
    Counter counter;
    auto late = std::make_unique<EventSubscription>("Dropped", &Counter::OnEventStatic, &counter);
    events.Shutdown();
    EXPECT_FALSE(Events::IsAlive());
    late.reset(); // unsubscribing after shutdown is quiet
    events.Init();
    events.Update(0.0f);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(Events::HandlerCount("Dropped"), 0u);
}

TEST_F(EventsTest, SubscriptionsUnsubscribeWhenDestroyedAndCopiesSubscribeAnew)
{
    Counter original, copy;
    auto subscription = std::make_unique<EventSubscription>("Tick Event", &original, &Counter::OnEvent);
    // A clone builds its own subscription from the kept name, as given (not folded).
    EXPECT_EQ(subscription->GetName(), "Tick Event");
    EventSubscription copied(subscription->GetName(), &copy, &Counter::OnEvent);
    EXPECT_NE(copied.GetHandle(), subscription->GetHandle());

    int payload = 0;
    Events::TriggerEvent("TICK EVENT", payload);
    subscription.reset();
    Events::TriggerEvent("tick event", payload);
    EXPECT_EQ(original.hits, 1);
    EXPECT_EQ(copy.hits, 2);

    // Moving hands the registration over; the moved-from object no longer unsubscribes it.
    EventSubscription moved(std::move(copied));
    EXPECT_FALSE(copied.IsSubscribed());
    Events::TriggerEvent("Tick Event", payload);
    EXPECT_EQ(copy.hits, 3);
}

TEST_F(EventsTest, StaleHandleFromAnEarlierRunIsIgnored)
{
    EventHandle stale = Events::Subscribe("Stale", &RecordA);
    events.Shutdown();
    events.Init();
    calls.clear();
    Events::Subscribe("Stale", &RecordB);
    Events::Unsubscribe(stale); // must not remove the new handler
    int payload = 0;
    Events::TriggerEvent("Stale", payload);
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
}

namespace
{

struct Jump
{
    float x = 0.0f;
};

// What one handler that reads a Jump found in the last post: the value, or that it found none.
struct JumpReader
{
    std::vector<std::string> seen;
    void OnEvent(const EventData& e)
    {
        const Jump* jump = e.Get<Jump>();
        seen.push_back(jump != nullptr ? std::to_string(jump->x) : "none");
    }
};

} // namespace

// A handler reads its payload only when the poster gave one of the type it reads: a null payload, one of
// another type (however alike in size and layout) and one posted through the queue all come through it.
TEST_F(EventsTest, APayloadIsReadOnlyAsTheTypeItWasPostedWith)
{
    JumpReader reader;
    Events::Subscribe("Jumped", &reader, &JumpReader::OnEvent);
    testing::internal::CaptureStderr();

    Jump jump{2.0f};
    const Jump constant{3.0f};
    float alike = 4.0f; // the same bytes as a Jump, but not one
    int other = 5;
    Jump* pointer = &jump;
    Events::TriggerEvent("Jumped", jump);
    Events::TriggerEvent("Jumped", constant);
    Events::DispatchEvent(Events::FoldName("Jumped"), EventData{});
    Events::TriggerEvent("Jumped", alike);
    Events::TriggerEvent("Jumped", other);
    Events::TriggerEvent("Jumped", pointer);
    Events::QueueEvent("Jumped", Jump{6.0f});
    Events::QueueEvent("Jumped", 7);
    events.Update(0.0f);

    testing::internal::GetCapturedStderr();
    EXPECT_EQ(reader.seen, (std::vector<std::string>{std::to_string(2.0f), std::to_string(3.0f), "none",
                                                     "none", "none", "none", std::to_string(6.0f), "none"}));
}

// A payload a handler did not expect is said once per event name, with where the name came from and what
// was found; a payload that is right says nothing, nor does a handler that reads none.
TEST_F(EventsTest, AnUnexpectedPayloadIsTracedOncePerNameWithItsOrigin)
{
    JumpReader reader;
    Counter counter;
    Events::Subscribe("Traced jump", &reader, &JumpReader::OnEvent);
    Events::Subscribe("Traced jump (other)", &reader, &JumpReader::OnEvent);
    Events::Subscribe("Untraced", &counter, &Counter::OnEvent);

    Jump jump;
    int number = 1;
    testing::internal::CaptureStderr();
    Events::TriggerEvent("Traced jump", jump);
    Events::TriggerEvent("Untraced", number);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame)
        Events::DispatchEvent(Events::FoldName("traced jump"), EventData::Empty("keyframe 2 of \"Idle\""));
    Events::TriggerEvent("Traced jump", number, "a button");
    Events::QueueEvent("Traced jump (other)", number, "the TriggerButton of \"Door\"");
    events.Update(0.0f);
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(said,
              "Ossivane: the event \"TRACED JUMP\" from keyframe 2 of \"Idle\" came with no payload where "
              "a handler reads a (anonymous namespace)::Jump; it was ignored\n"
              "Ossivane: the event \"TRACED JUMP (OTHER)\" from the TriggerButton of \"Door\" came with a "
              "payload of type int where a handler reads a (anonymous namespace)::Jump; it was ignored\n");
}
