// Cost of posting an event to its handlers, and of queueing and delivering events.

#include <benchmark/benchmark.h>

#include "engine/Events.h"

using namespace VLMEngine;

namespace
{
struct Sink
{
    // Wide because the sum runs over all iterations: a queued pass of 1000 adds 0 + 1 + ... + 999
    // = 499500, which would overflow a 32-bit int by pass 4300.
    long long total = 0;
    void OnEvent(const EventData& e)
    {
        if (const int* value = e.Get<int>())
            total += *value;
    }
};
} // namespace

static void BM_TriggerEvent(benchmark::State& state)
{
    Events events;
    events.Init();
    Sink sink;
    // The same sink and method are subscribed again for each handler, so the item count below
    // holds only if repeated subscriptions are each called.
    for (int i = 0; i < state.range(0); ++i)
        Events::Subscribe("Bench: Trigger", &sink, &Sink::OnEvent);
    int payload = 1;
    for (auto _ : state)
        Events::TriggerEvent("Bench: Trigger", payload);
    benchmark::DoNotOptimize(sink.total);
    state.SetItemsProcessed(state.iterations() * state.range(0)); // handler calls
    events.Shutdown();
}
BENCHMARK(BM_TriggerEvent)->Arg(1)->Arg(10)->Arg(100);

static void BM_QueueAndDeliver(benchmark::State& state)
{
    Events events;
    events.Init();
    Sink sink;
    Events::Subscribe("Bench: Queued", &sink, &Sink::OnEvent);
    for (auto _ : state)
    {
        for (int i = 0; i < state.range(0); ++i)
            Events::QueueEvent("Bench: Queued", i);
        // Delivery stays inside the timed loop, so an item covers both halves of an event's cost
        // and the queue doesn't pile up across iterations.
        events.Update(0.0f);
    }
    benchmark::DoNotOptimize(sink.total);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    events.Shutdown();
}
BENCHMARK(BM_QueueAndDeliver)->Arg(1000);
