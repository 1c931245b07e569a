/*
 * Each test gets its own folder, clock, settings and sound object, while the asset folder and
 * output settings reach the sound system through statics that SetUp fills and TearDown resets.
 * SetUp writes the banks and audio but neither writes the GUID list nor calls Init, so a test can
 * either call Start or write a list of its own with WriteList and call Init itself. After that,
 * Frame moves time forward.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Sound.h"
#include "engine/SoundError.h"
#include "tests/platform/StudioTestSupport.h"

// A sound content tree in a temporary folder (GUID list, banks, audio), a Sound system pointed at it
// on the silent output with a hand-driven clock, and helpers to start and drive it.
class SoundTestFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        using StudioTest::EventSpec;
        const std::string desktop = folder / "Assets/Sound/Build/Desktop/";
        StudioTest::WriteTone(desktop + "Audio/half.wav", 0.5, 440);
        StudioTest::WriteTone(desktop + "Audio/second.wav", 1.0, 220);
        StudioTest::WriteText(
            desktop + "Master.bank",
            StudioTest::Manifest({"bus:/", "bus:/SFX", "bus:/Music"},
                                 R"({"name": "GameStatus", "minimum": 0, "maximum": 1, "pausesEvents": true},
                                                      {"name": "Distance From Ink", "minimum": 0, "maximum": 2})",
                                 {}));
        // These events name buses that only the Master.bank manifest lists; this bank's own bus
        // list is empty.
        StudioTest::WriteText(
            desktop + "SFX.bank",
            StudioTest::Manifest({}, "",
                                 {EventSpec{"event:/SFX/Hit", "Audio/half.wav", "bus:/SFX", false, true},
                                  EventSpec{"event:/SFX/Loop", "Audio/second.wav", "bus:/SFX", true, true},
                                  EventSpec{"event:/SFX/Menu", "Audio/half.wav", "bus:/SFX"},
                                  EventSpec{"event:/Music/Theme", "Audio/second.wav", "bus:/Music", true}}));
        settings.clock = clock.Function();
        settings.output = VLMEngine::Studio::OutputChoice::Silent;
        VLMEngine::Sound::assetFolder = folder / "Assets";
        // The static holds the address of a fixture member, so it must be cleared before the
        // fixture is destroyed.
        VLMEngine::Sound::outputSettings = &settings;
    }
    void TearDown() override
    {
        // Runs even for a test that never called Start or whose Init threw.
        sound.Shutdown();
        VLMEngine::Sound::assetFolder = "..\\Resources\\Assets\\";
        VLMEngine::Sound::outputSettings = nullptr;
    }

    // The GUID list with the fixture's banks, buses and events, one line each, joined by `lineEnd`.
    static std::vector<std::string> GoodLines()
    {
        using StudioTest::GuidLine;
        return {
            GuidLine("bank:/Master", 1),   GuidLine("bank:/SFX", 2),       GuidLine("bus:/", 3),
            GuidLine("bus:/Music", 4),     GuidLine("bus:/SFX", 5),        GuidLine("event:/Music/Theme", 6),
            GuidLine("event:/SFX/Hit", 7), GuidLine("event:/SFX/Loop", 8), GuidLine("event:/SFX/Menu", 9)};
    }
    // The ending follows the last line too: "a" and "b" with "\n" give "a\nb\n", and an empty list
    // gives an empty text.
    static std::string Join(const std::vector<std::string>& lines, const std::string& lineEnd = "\n")
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + lineEnd;
        return text;
    }
    void WriteList(const std::string& text)
    {
        StudioTest::WriteText(folder / "Assets/Sound/Build/GUIDs.txt", text);
    }

    // Writes the good list and starts the system.
    void Start()
    {
        WriteList(Join(GoodLines()));
        // A throw here fails the test but returns only from Start; the test body carries on unless
        // it checks for a fatal failure.
        ASSERT_NO_THROW(sound.Init());
    }
    void Frame(double seconds)
    {
        // The clock moves before Update, so Frame(0.5) updates with both the clock and the step
        // already 0.5 s further on.
        clock.now += seconds;
        sound.Update(static_cast<float>(seconds));
    }
    static VLMEngine::Studio::PlaybackState StateOf(VLMEngine::Studio::EventInstance* instance)
    {
        // This start value is what the caller gets if the call below writes no state.
        VLMEngine::Studio::PlaybackState state = VLMEngine::Studio::PlaybackState::Stopped;
        instance->getPlaybackState(&state);
        return state;
    }

    // Members are destroyed in reverse order, so the sound object goes first, while the settings,
    // clock and folder still exist.
    StudioTest::TempFolder folder;
    StudioTest::ManualClock clock;
    VLMEngine::Studio::OutputSettings settings;
    VLMEngine::Sound sound;
};
