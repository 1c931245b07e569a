// The per-frame cost of the sound system: Sound::Update with many instances playing (on the silent
// output, so the figure is the layer's own work), and Sound::Play restarting an owner's instance.

#include <benchmark/benchmark.h>

#include "engine/Sound.h"
#include "tests/platform/StudioTestSupport.h"

using namespace VLMEngine;

namespace
{

// A content tree of `events` looping events in a temporary folder, and a Sound system started on it.
class SoundBench
{
public:
    explicit SoundBench(int eventCount)
    {
        const std::string desktop = folder / "Assets/Sound/Build/Desktop/";
        StudioTest::WriteTone(desktop + "loop.wav", 1.0, 440);
        std::vector<StudioTest::EventSpec> specs;
        std::string list =
            StudioTest::GuidLine("bank:/B", 0) + "\n" + StudioTest::GuidLine("bus:/", 1) + "\n";
        for (int i = 0; i < eventCount; ++i)
        {
            const std::string path = "event:/E" + std::to_string(i);
            specs.push_back({path, "loop.wav", "bus:/", true});
            list += StudioTest::GuidLine(path, i + 2) + "\n";
        }
        StudioTest::WriteText(desktop + "B.bank", StudioTest::Manifest({"bus:/"}, "", specs));
        StudioTest::WriteText(folder / "Assets/Sound/Build/GUIDs.txt", list);
        settings.clock = clock.Function();
        settings.output = Studio::OutputChoice::Silent;
        Sound::assetFolder = folder / "Assets";
        Sound::outputSettings = &settings;
        sound.Init();
    }
    ~SoundBench()
    {
        sound.Shutdown();
        Sound::outputSettings = nullptr;
    }

    StudioTest::TempFolder folder;
    StudioTest::ManualClock clock;
    Studio::OutputSettings settings;
    Sound sound;
};

void BM_UpdateWithInstancesPlaying(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    SoundBench bench(count);
    for (int i = 0; i < count; ++i)
        Sound::Play("E" + std::to_string(i), "Owner");
    for (auto _ : state)
    {
        bench.clock.now += 1.0 / 60.0;
        bench.sound.Update(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateWithInstancesPlaying)->Arg(8)->Arg(64)->Arg(512);

void BM_PlayRestartsTheOwnersInstance(benchmark::State& state)
{
    SoundBench bench(1);
    Sound::Play("E0", "Keyframe");
    for (auto _ : state)
        benchmark::DoNotOptimize(Sound::Play("E0", "Keyframe"));
}
BENCHMARK(BM_PlayRestartsTheOwnersInstance);

} // namespace
