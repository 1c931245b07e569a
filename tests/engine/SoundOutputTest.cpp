// Real output: the Sound system plays through OpenAL Soft's wave writer, and the written file shows
// which sounds came out. Each phase plays a tone of its own frequency, so the file can be read
// without knowing when each phase ran.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/Sound.h"
#include "platform/studio/AudioClip.h"
#include "tests/platform/StudioTestSupport.h"

using namespace VLMEngine;

namespace
{

constexpr int Rate = 22050;
constexpr double FrequencyA = 660;     // SFX at full volume
constexpr double FrequencyB = 990;     // SFX while the master bus is at 0
constexpr double FrequencyC = 1320;    // SFX while the master bus is muted
constexpr double FrequencyD = 880;     // SFX while Music is at 0
constexpr double FrequencyMusic = 330; // music while Music is at 0

void WriteContent(const std::string& assets)
{
    using StudioTest::EventSpec;
    const std::string desktop = assets + "/Sound/Build/Desktop/";
    StudioTest::WriteTone(desktop + "a.wav", 2.0, FrequencyA, Rate);
    StudioTest::WriteTone(desktop + "b.wav", 2.0, FrequencyB, Rate);
    StudioTest::WriteTone(desktop + "c.wav", 2.0, FrequencyC, Rate);
    StudioTest::WriteTone(desktop + "d.wav", 2.0, FrequencyD, Rate);
    StudioTest::WriteTone(desktop + "m.wav", 1.0, FrequencyMusic, Rate);
    StudioTest::WriteText(desktop + "Master.bank",
                          StudioTest::Manifest({"bus:/", "bus:/SFX", "bus:/Music"}, "",
                                               {EventSpec{"event:/SFX/A", "a.wav", "bus:/SFX"},
                                                EventSpec{"event:/SFX/B", "b.wav", "bus:/SFX"},
                                                EventSpec{"event:/SFX/C", "c.wav", "bus:/SFX"},
                                                EventSpec{"event:/SFX/D", "d.wav", "bus:/SFX"},
                                                EventSpec{"event:/Music/M", "m.wav", "bus:/Music", true}}));
    std::string list;
    int n = 0;
    for (const char* path : {"bank:/Master", "bus:/", "bus:/Music", "bus:/SFX", "event:/Music/M",
                             "event:/SFX/A", "event:/SFX/B", "event:/SFX/C", "event:/SFX/D"})
        list += StudioTest::GuidLine(path, ++n) + "\n";
    StudioTest::WriteText(assets + "/Sound/Build/GUIDs.txt", list);
}

// Lets frames run for `seconds` of real time.
void RunFrames(Sound& sound, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        sound.Update(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

// Plays `key` for a while, stops it and lets the mixer move past it.
void PlayFor(Sound& sound, const std::string& key)
{
    ASSERT_EQ(Sound::Play(key, "Test"), 0) << key;
    RunFrames(sound, 0.4);
    ASSERT_EQ(Sound::Stop(key, "Test"), 0) << key;
    RunFrames(sound, 0.2);
}

// The amplitude of `frequency` in one Hann-windowed block (Goertzel).
double BlockAmplitude(const double* block, size_t size, double frequency)
{
    const double w = 2.0 * M_PI * frequency / Rate;
    double s1 = 0.0, s2 = 0.0, windowSum = 0.0;
    for (size_t i = 0; i < size; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / (size - 1));
        windowSum += window;
        const double s0 = block[i] * window + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / windowSum;
}

// How strongly `samples` hold a tone at `frequency` for at least 150 ms. In each 50 ms block (every
// 25 ms) the tone counts only by how far it stands above its neighbours 80 Hz away, so the broadband
// click of an immediate stop, or a block cut by a tone's start, counts for nothing; of those values
// the sixth strongest is taken.
double SustainedTone(const std::vector<double>& samples, double frequency)
{
    const size_t block = Rate / 20;
    std::vector<double> prominence;
    for (size_t start = 0; start + block <= samples.size(); start += block / 2)
    {
        const double* at = samples.data() + start;
        const double tone = BlockAmplitude(at, block, frequency);
        const double around = std::max(BlockAmplitude(at, block, frequency - 80.0),
                                       BlockAmplitude(at, block, frequency + 80.0));
        prominence.push_back(std::max(0.0, tone - around));
    }
    constexpr size_t held = 6;
    if (prominence.size() < held)
        return 0.0;
    std::nth_element(prominence.begin(), prominence.begin() + (held - 1), prominence.end(), std::greater<>());
    return prominence[held - 1];
}

} // namespace

// Runs in a child process whose OpenAL writes its output to a wave file.
TEST(SoundWaveOutput, Child)
{
    const char* dir = std::getenv("OSSIVANE_SOUND_WAVE_DIR");
    if (!dir)
        GTEST_SKIP() << "runs only as the child of SoundWaveOutput.SfxSoundsMasterSilencesMusicLeavesSfx";
    WriteContent(std::string(dir) + "/Assets");
    Sound::assetFolder = std::string(dir) + "/Assets";
    Sound sound;
    ASSERT_NO_THROW(sound.Init());
    Studio::OutputKind kind = Studio::OutputKind::Silent;
    Sound::studioSystem->getOutputKind(&kind);
    ASSERT_EQ(kind, Studio::OutputKind::Device) << "the wave writer did not open";
    RunFrames(sound, 0.2);

    PlayFor(sound, "SFX/A");

    ASSERT_EQ(Sound::SetBusVolume("", 0.0f), 0);
    sound.Update(0.0f);
    PlayFor(sound, "SFX/B");
    ASSERT_EQ(Sound::SetBusVolume("", 1.0f), 0);

    ASSERT_TRUE(Sound::SetBusMute("", true));
    PlayFor(sound, "SFX/C");
    ASSERT_TRUE(Sound::SetBusMute("", false));

    ASSERT_EQ(Sound::SetBusVolume("Music", 0.0f), 0);
    sound.Update(0.0f);
    ASSERT_EQ(Sound::Play("Music/M", "Test"), 0);
    PlayFor(sound, "SFX/D");
    Sound::StopAll();
    RunFrames(sound, 0.2);
    sound.Shutdown(); // closes the device, which completes the file
}

TEST(SoundWaveOutput, SfxSoundsMasterSilencesMusicLeavesSfx)
{
    StudioTest::TempFolder folder;
    const std::string wave = folder / "out.wav";
    const std::string config = folder / "alsoft.conf";
    StudioTest::WriteText(config,
                          "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = " +
                              std::to_string(Rate) + "\n[wave]\nfile = " + wave + "\n");
    ASSERT_EQ(
        StudioTest::RunInChild("SoundWaveOutput.Child", {{"OSSIVANE_SOUND_WAVE_DIR", folder.path.string()},
                                                         {"ALSOFT_CONF", config},
                                                         {"ALSOFT_DRIVERS", "wave"}}),
        0);

    Studio::AudioClip clip;
    std::string error;
    ASSERT_EQ(clip.DecodeFile(wave, &error), Studio::Ok) << error;
    ASSERT_EQ(clip.sampleRate, Rate);
    ASSERT_GT(clip.LengthSeconds(), 2.0);
    std::vector<double> left;
    for (size_t i = 0; i < clip.samples.size(); i += static_cast<size_t>(clip.channels))
        left.push_back(clip.samples[i] / 32768.0);

    const double a = SustainedTone(left, FrequencyA);
    const double d = SustainedTone(left, FrequencyD);
    EXPECT_GT(a, 0.1) << "an SFX event at full volume makes sound";
    EXPECT_GT(d, 0.1) << "SFX stays audible while Music is at 0";
    EXPECT_LT(SustainedTone(left, FrequencyB), a * 0.01) << "master volume 0 silences";
    EXPECT_LT(SustainedTone(left, FrequencyC), a * 0.01) << "a muted master silences";
    EXPECT_LT(SustainedTone(left, FrequencyMusic), a * 0.01) << "Music at 0 silences the music";
}
