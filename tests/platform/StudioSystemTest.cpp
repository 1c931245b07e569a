/*
 * Drives the studio sound layer through its public calls and checks result codes, error details,
 * playback states, positions and volumes. Most tests share a fixture that writes tones and two
 * bank manifests to a temporary folder and starts a system on the silent output. Time stands still
 * until a test moves the manual clock, and update() then lets the system act on the new time, so
 * results don't depend on how fast the machine runs. Banks must be loaded before events, buses or
 * parameters can be looked up, and sample data is loaded before instances are started. The last
 * tests leave the output choice at its default, to cover a limited pool of sources and a start
 * without a usable driver.
 */
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "platform/studio/Studio.h"
#include "tests/platform/StudioTestSupport.h"

using namespace VLMEngine::Studio;
using StudioTest::EventSpec;
using StudioTest::Manifest;
using StudioTest::WriteText;
using StudioTest::WriteTone;

namespace
{

// The two objects stand without surrounding brackets, since Manifest() puts this text inside the
// "parameters" list it writes.
const std::string Parameters =
    R"({"name": "GameStatus", "minimum": 0, "maximum": 1, "pausesEvents": true},
       {"name": "Distance", "minimum": 0, "maximum": 2, "default": 2})";

// A system on the silent output with a hand-driven clock, and two banks: "Master" with the buses and
// parameters, "Sounds" with the events.
class StudioSystemTest : public testing::Test
{
protected:
    // Writes the files first and starts the system last, once its settings are complete. A failed
    // ASSERT here makes the framework skip the test body but still run TearDown.
    void SetUp() override
    {
        WriteTone(folder / "Audio/half.wav", 0.5, 440);
        WriteTone(folder / "Audio/second.wav", 1.0, 220);
        WriteTone(folder / "Audio/tenth.wav", 0.1, 880);
        WriteText(folder / "Master.bank",
                  Manifest({"bus:/", "bus:/SFX", "bus:/SFX/Steps", "bus:/Music"}, Parameters, {}));
        // "bus:/SFX" is listed here as well as in Master, which the unloading test relies on. The
        // bus of event:/Lost is in neither bank, to exercise the fallback. The gain curve of
        // event:/SFX/Near falls from 1 at Distance 0 to 0 at Distance 2.
        WriteText(folder / "Sounds.bank",
                  Manifest({"bus:/SFX"}, "",
                           {{"event:/SFX/OneShot", "Audio/half.wav", "bus:/SFX", false, true, 0.8},
                            {"event:/SFX/Loop", "Audio/second.wav", "bus:/SFX", true, true},
                            {"event:/Menu/Click", "Audio/tenth.wav", "bus:/SFX"},
                            {"event:/SFX/Step", "Audio/tenth.wav", "bus:/SFX/Steps"},
                            {"event:/Lost", "Audio/tenth.wav", "bus:/Nowhere/Deep"},
                            {"event:/SFX/Near", "Audio/half.wav", "bus:/", true, false, 1.0,
                             R"(, "gains": [{"parameter": "Distance", "points": [[0, 1], [2, 0]]}])"}}));
        // The function captures the address of the fixture's clock, so the system must be released
        // before the clock is destroyed. TearDown runs before the members are destroyed, which
        // keeps that order.
        settings.clock = clock.Function();
        settings.output = OutputChoice::Silent;
        ASSERT_EQ(System::create(&system), Ok);
        ASSERT_EQ(system->initialize(32, InitNormal, InitNormal, &settings), Ok);
    }
    void TearDown() override
    {
        // Null when create() failed in SetUp, as TearDown runs even then.
        if (system)
            system->release();
    }

    // The ASSERTs leave this helper only, not the calling test, which goes on after a failure
    // here.
    void LoadBoth()
    {
        ASSERT_EQ(system->loadBankFile(folder / "Master.bank", LoadBankNormal, &master), Ok)
            << system->lastErrorDetail();
        ASSERT_EQ(system->loadBankFile(folder / "Sounds.bank", LoadBankNormal, &sounds), Ok)
            << system->lastErrorDetail();
        // Master needs no such call, as it defines no events and so names no audio.
        ASSERT_EQ(sounds->loadSampleData(), Ok) << system->lastErrorDetail();
    }

    // Answers null when the path is not found. It uses EXPECT because ASSERT needs a function that
    // returns void. Every call creates a new instance, so two calls with one path give two
    // independent sounds.
    EventInstance* Start(const std::string& path)
    {
        EventDescription* description = nullptr;
        EXPECT_EQ(system->getEvent(path, &description), Ok) << path;
        EventInstance* instance = nullptr;
        if (!description)
            return nullptr;
        EXPECT_EQ(description->createInstance(&instance), Ok);
        EXPECT_EQ(instance->start(), Ok);
        return instance;
    }

    // Moves the clock and then updates exactly once. The size of a step therefore matters: a
    // change that takes hold at an update can't show before the next Advance.
    void Advance(double seconds)
    {
        clock.now += seconds;
        ASSERT_EQ(system->update(), Ok);
    }

    static PlaybackState State(EventInstance* instance)
    {
        PlaybackState state = PlaybackState::Stopped;
        EXPECT_EQ(instance->getPlaybackState(&state), Ok);
        return state;
    }
    static int Position(EventInstance* instance)
    {
        // No valid position is negative, so a call that left its output unwritten would stand out.
        int ms = -1;
        EXPECT_EQ(instance->getTimelinePosition(&ms), Ok);
        return ms;
    }
    static float FinalVolume(EventInstance* instance)
    {
        float volume = -1.0f;
        // The first output is the instance's own volume, passed as null because it is not wanted
        // here. The second is the volume after curves and buses have been applied.
        EXPECT_EQ(instance->getVolume(nullptr, &volume), Ok);
        return volume;
    }
    Bus* GetBus(const std::string& path)
    {
        Bus* bus = nullptr;
        EXPECT_EQ(system->getBus(path, &bus), Ok) << path;
        return bus;
    }

    // Declared first and so destroyed last, which keeps the audio and bank files in place while
    // the other members go.
    StudioTest::TempFolder folder;
    StudioTest::ManualClock clock;
    OutputSettings settings;
    System* system = nullptr;
    Bank* master = nullptr;
    Bank* sounds = nullptr;
};

} // namespace

// --- Codes and life cycle -----------------------------------------------------------------------

TEST(StudioResult, EveryCodeHasItsOwnTextAndUnknownCodesAreNamed)
{
    std::set<std::string> seen;
    // Walks the numeric range, so the codes from Ok to ErrInternal must stay without gaps: an
    // unused number would give the unknown-code text and fail.
    for (int32_t code = Ok; code <= ErrInternal; ++code)
    {
        const std::string text = ErrorString(code);
        EXPECT_FALSE(text.empty()) << code;
        // -1 is not a result code, so its text serves as the sample of the unknown-code answer.
        EXPECT_NE(text, ErrorString(-1)) << code;
        // insert() reports false in second when the text is in the set already, which reveals a
        // text used for two codes.
        EXPECT_TRUE(seen.insert(text).second) << "two codes share the text " << text;
    }
    EXPECT_NE(std::string(ErrorString(Ok)).find("succeeded"), std::string::npos);
    EXPECT_STREQ(ErrorString(9999), "Unknown result code.");
}

TEST(StudioLifeCycle, RefusesMisuseWithItsCode)
{
    System* system = nullptr;
    EXPECT_EQ(System::create(nullptr), ErrInvalidParam);
    EXPECT_EQ(System::create(&system, HeaderVersion + 1), ErrHeaderMismatch);
    // A refused create() must leave the caller's pointer as it was.
    EXPECT_EQ(system, nullptr);
    ASSERT_EQ(System::create(&system), Ok);

    Bank* bank = nullptr;
    Bus* bus = nullptr;
    // The system exists but has not been initialized, so the four calls must be refused with the
    // same code, ahead of complaints about a file, path or name.
    EXPECT_EQ(system->update(), ErrNotInitialized);
    EXPECT_EQ(system->loadBankFile("x.bank", LoadBankNormal, &bank), ErrNotInitialized);
    EXPECT_EQ(system->getBus("bus:/", &bus), ErrNotInitialized);
    EXPECT_EQ(system->setParameterByName("GameStatus", 1.0f), ErrNotInitialized);

    OutputSettings silent;
    silent.output = OutputChoice::Silent;
    // A count of 0 is refused, and the refusal must leave the system uninitialized: the same call
    // with 32 succeeds next, and only the one after that is a repeat.
    EXPECT_EQ(system->initialize(0, InitNormal, InitNormal, &silent), ErrInvalidParam);
    EXPECT_EQ(system->initialize(32, InitNormal, InitNormal, &silent), Ok);
    EXPECT_EQ(system->initialize(32, InitNormal, InitNormal, &silent), ErrAlreadyInitialized);
    // Starts as the opposite of the expected answer, so the check can't pass on an untouched
    // variable.
    OutputKind kind = OutputKind::Device;
    EXPECT_EQ(system->getOutputKind(&kind), Ok);
    EXPECT_EQ(kind, OutputKind::Silent);
    EXPECT_EQ(system->update(), Ok);
    EXPECT_EQ(system->release(), Ok);
}

// --- Banks and lookups --------------------------------------------------------------------------

TEST_F(StudioSystemTest, BankFailuresSayWhichFileAndWhy)
{
    Bank* bank = nullptr;
    EXPECT_EQ(system->loadBankFile(folder / "Missing.bank", LoadBankNormal, &bank), ErrFileNotFound);
    EXPECT_NE(system->lastErrorDetail().find("Missing.bank"), std::string::npos);
    EXPECT_EQ(bank, nullptr);

    // Valid JSON with a number where a list belongs. The failure must be reported as a bad file,
    // with both the bank and the key in the detail.
    WriteText(folder / "Broken.bank", "{\"format\": \"ossivane-sound-bank\", \"version\": 1, \"buses\": 3}");
    EXPECT_EQ(system->loadBankFile(folder / "Broken.bank", LoadBankNormal, &bank), ErrFileBad);
    EXPECT_NE(system->lastErrorDetail().find("Broken.bank"), std::string::npos);
    EXPECT_NE(system->lastErrorDetail().find("\"buses\" must be a list"), std::string::npos);

    // Loads on the same system after two failures, which shows that failed loads don't block later
    // ones.
    LoadBoth();
    // The same file again, also written with the other separator: the bank already loaded is handed back.
    std::string windowsPath = folder / "Sounds.bank";
    std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
    EXPECT_EQ(system->loadBankFile(windowsPath, LoadBankNormal, &bank), ErrBankAlreadyLoaded);
    EXPECT_EQ(bank, sounds);

    // Defines an event path that Sounds.bank holds already. A second definition makes the new bank
    // bad as a whole, even though its audio file exists and differs.
    WriteText(folder / "Again.bank", Manifest({}, "", {{"event:/SFX/Loop", "Audio/half.wav"}}));
    EXPECT_EQ(system->loadBankFile(folder / "Again.bank", LoadBankNormal, &bank), ErrFileBad);
    EXPECT_NE(system->lastErrorDetail().find("already defined by"), std::string::npos);

    WriteText(folder / "NoAudio.bank", Manifest({}, "", {{"event:/Silent", "Audio/none.ogg"}}));
    // Loading a bank doesn't need its audio to be present. The missing file comes to light in
    // loadSampleData(), whose detail must name both the event and the file.
    ASSERT_EQ(system->loadBankFile(folder / "NoAudio.bank", LoadBankNormal, &bank), Ok);
    EXPECT_EQ(bank->loadSampleData(), ErrFileNotFound);
    EXPECT_NE(system->lastErrorDetail().find("event:/Silent"), std::string::npos);
    EXPECT_NE(system->lastErrorDetail().find("none.ogg"), std::string::npos);
}

TEST_F(StudioSystemTest, LooksUpBusesAndEventsByTheirFullPaths)
{
    LoadBoth();
    Bus* bus = nullptr;
    EventDescription* event = nullptr;
    EXPECT_EQ(system->getBus("bus:/", &bus), Ok);
    EXPECT_EQ(system->getBus("bus:/SFX/Steps", &bus), Ok);
    EXPECT_EQ(system->getEvent("event:/SFX/OneShot", &event), Ok);
    struct Case
    {
        std::string path;
        bool isBus;
        Result code;
    };
    // A path without its prefix is invalid, while a well-formed path that no bank defines is not
    // found. "event:/" alone is invalid because no name follows, unlike "bus:/", which is the
    // master bus.
    for (const Case& c : std::vector<Case>{{"SFX", true, ErrInvalidPath},
                                           {"bus:/Nope", true, ErrPathNotFound},
                                           {"event:/", false, ErrInvalidPath},
                                           {"SFX/OneShot", false, ErrInvalidPath},
                                           {"event:/SFX/Nope", false, ErrPathNotFound}})
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.isBus ? system->getBus(c.path, &bus) : system->getEvent(c.path, &event), c.code);
        EXPECT_FALSE(system->lastErrorDetail().empty());
    }
}

TEST_F(StudioSystemTest, UnloadingABankTakesOnlyWhatNoOtherBankDefines)
{
    LoadBoth();
    // Leaves an instance playing while its bank is unloaded. The pointer is not used after the
    // unload.
    EventInstance* loop = Start("event:/SFX/Loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(sounds->unload(), Ok);
    EventDescription* event = nullptr;
    Bus* bus = nullptr;
    EXPECT_EQ(system->getEvent("event:/SFX/Loop", &event), ErrPathNotFound);
    EXPECT_EQ(system->getBus("bus:/SFX", &bus), Ok); // Master defines it too
    EXPECT_EQ(system->unloadAll(), Ok);
    EXPECT_EQ(system->getBus("bus:/SFX", &bus), ErrPathNotFound);
    ParameterDescription description;
    EXPECT_EQ(system->getParameterDescriptionByName("GameStatus", &description), ErrParameterNotFound);
    // Updating must still work after the bank of a playing instance, and then the other bank, have
    // gone.
    EXPECT_EQ(system->update(), Ok);
}

// --- Playback on the clock ----------------------------------------------------------------------

TEST_F(StudioSystemTest, AOneShotPlaysForItsLengthAndStartRestartsIt)
{
    LoadBoth();
    EventDescription* description = nullptr;
    ASSERT_EQ(system->getEvent("event:/SFX/OneShot", &description), Ok);
    int length = 0;
    EXPECT_EQ(description->getLength(&length), Ok);
    // The tone has 0.5 * 22050 = 11025 frames, which is 500 ms.
    EXPECT_EQ(length, 500);
    EventInstance* instance = nullptr;
    ASSERT_EQ(description->createInstance(&instance), Ok);
    EXPECT_EQ(State(instance), PlaybackState::Stopped); // created, not started

    ASSERT_EQ(instance->start(), Ok);
    // Playing is reported straight after start(), before any update.
    EXPECT_EQ(State(instance), PlaybackState::Playing);
    Advance(0.3);
    EXPECT_EQ(State(instance), PlaybackState::Playing);
    EXPECT_EQ(Position(instance), 300);
    ASSERT_EQ(instance->start(), Ok); // starts again from the beginning
    EXPECT_EQ(Position(instance), 0);
    // Only 0.3 s into the second run. Without the restart, 0.6 s would have passed and the 0.5 s
    // tone would be over. The next step brings the run to 0.55 s, past its end.
    Advance(0.3);
    EXPECT_EQ(State(instance), PlaybackState::Playing);
    Advance(0.25);
    EXPECT_EQ(State(instance), PlaybackState::Stopped);

    ASSERT_EQ(instance->start(), Ok);
    EXPECT_EQ(instance->stop(StopMode::Immediate), Ok);
    EXPECT_EQ(State(instance), PlaybackState::Stopped); // at once, before any update
}

TEST_F(StudioSystemTest, ALoopPlaysOnAndWrapsItsTimeline)
{
    LoadBoth();
    EventInstance* loop = Start("event:/SFX/Loop");
    // The tone lasts 1 s, so 2.0 + 0.5 = 2.5 s of play is two full rounds and 500 ms into the
    // third.
    Advance(2.0);
    Advance(0.5);
    EXPECT_EQ(State(loop), PlaybackState::Playing);
    EXPECT_EQ(Position(loop), 500);
    loop->stop(StopMode::AllowFadeout); // no fade-out exists: it stops at once
    EXPECT_EQ(State(loop), PlaybackState::Stopped);
}

TEST_F(StudioSystemTest, ReleasedInstancesAreDestroyedOnceStopped)
{
    LoadBoth();
    EventDescription* description = nullptr;
    ASSERT_EQ(system->getEvent("event:/SFX/Loop", &description), Ok);
    EventInstance* a = Start("event:/SFX/Loop");
    // A second instance, never released by itself, so that the count can tell one destroyed
    // instance from all of them.
    Start("event:/SFX/Loop");
    int count = 0;
    // release() gives up the handle but doesn't end the sound. Releasing again or starting is
    // refused from here on, while stop() below still takes effect.
    EXPECT_EQ(a->release(), Ok);
    EXPECT_EQ(a->release(), ErrInvalidHandle);
    EXPECT_EQ(a->start(), ErrInvalidHandle);
    Advance(0.1);
    description->getInstanceCount(&count);
    EXPECT_EQ(count, 2); // still playing: kept
    a->stop(StopMode::Immediate);
    // The update after the stop destroys the released instance, so `a` must not be used past this
    // line.
    Advance(0.1);
    description->getInstanceCount(&count);
    EXPECT_EQ(count, 1);
    // Here the count drops to 0 at once, without an update, although the second loop was still
    // playing.
    EXPECT_EQ(description->releaseAllInstances(), Ok);
    description->getInstanceCount(&count);
    EXPECT_EQ(count, 0);
}

TEST_F(StudioSystemTest, GameStatusPausesOnlyTheEventsMarkedToPause)
{
    LoadBoth();
    EventInstance* oneShot = Start("event:/SFX/OneShot"); // marked, 0.5 s
    EventInstance* loop = Start("event:/SFX/Loop");       // marked
    EventInstance* click = Start("event:/Menu/Click");    // not marked, 0.1 s
    Advance(0.05);
    // Only sets the value. Instances already playing are paused at the next update, which is why a
    // short step follows.
    ASSERT_EQ(system->setParameterByName("GameStatus", 1.0f), Ok);
    Advance(0.01); // the pause takes hold at this update
    // Read after the pause has taken hold, to compare against later. The one-shot has then played
    // for 0.05 + 0.01 = 0.06 s of its 0.5 s.
    const int oneShotAt = Position(oneShot);
    const int loopAt = Position(loop);
    // Ten times the length of the one-shot: if paused time counted as play, it would have ended
    // and the state check would fail.
    Advance(5.0);
    EXPECT_EQ(State(oneShot), PlaybackState::Playing);
    EXPECT_EQ(Position(oneShot), oneShotAt);
    EXPECT_EQ(Position(loop), loopAt);
    EXPECT_EQ(State(click), PlaybackState::Stopped); // menu sounds go on, and end

    EventInstance* late = Start("event:/SFX/OneShot"); // started during the pause: waits at 0
    Advance(1.0);
    EXPECT_EQ(Position(late), 0);

    ASSERT_EQ(system->setParameterByName("GameStatus", 0.0f), Ok);
    // Resuming, like pausing, is given an update of its own. Play then reaches about 0.36 s after
    // the next step, still short of 0.5 s, and about 0.56 s after the last one, which is past the
    // end.
    Advance(0.01);
    Advance(0.3);
    EXPECT_EQ(State(oneShot), PlaybackState::Playing);
    Advance(0.2);
    EXPECT_EQ(State(oneShot), PlaybackState::Stopped); // 0.06 + 0.5 of play in all
    EXPECT_EQ(State(loop), PlaybackState::Playing);
}

// --- Parameters, buses and gain -----------------------------------------------------------------

TEST_F(StudioSystemTest, ParametersAreClampedToTheirRangeAndUnknownNamesRefused)
{
    LoadBoth();
    ParameterDescription description;
    ASSERT_EQ(system->getParameterDescriptionByName("Distance", &description), Ok);
    EXPECT_EQ(description.name, "Distance");
    EXPECT_EQ(description.minimum, 0.0f);
    EXPECT_EQ(description.maximum, 2.0f);
    // Lies outside the range of Distance, so an unwritten output can't be taken for a valid
    // reading.
    float value = -1.0f;
    ASSERT_EQ(system->getParameterByName("Distance", &value), Ok);
    EXPECT_EQ(value, 2.0f); // its default

    struct Case
    {
        float set;
        float reads;
    };
    // Values outside 0 to 2 are moved to the nearer end rather than refused: 5 reads back as 2 and
    // -3 as 0. Infinity counts as too large and also becomes 2.
    for (const Case& c : std::vector<Case>{
             {1.25f, 1.25f}, {5.0f, 2.0f}, {-3.0f, 0.0f}, {std::numeric_limits<float>::infinity(), 2.0f}})
    {
        EXPECT_EQ(system->setParameterByName("Distance", c.set, false), Ok);
        system->getParameterByName("Distance", &value);
        EXPECT_EQ(value, c.reads) << c.set;
    }
    // NaN has no place in an ordering, so it can't be clamped and is refused. The 2 read back
    // below is what the infinity case left, which shows that the refusal changed nothing.
    EXPECT_EQ(system->setParameterByName("Distance", std::nanf("")), ErrInvalidParam);
    system->getParameterByName("Distance", &value);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(system->setParameterByName("No Such Parameter", 1.0f), ErrParameterNotFound);
    EXPECT_NE(system->lastErrorDetail().find("No Such Parameter"), std::string::npos);
    EXPECT_EQ(system->getParameterDescriptionByName("No Such Parameter", &description), ErrParameterNotFound);
}

TEST_F(StudioSystemTest, BusVolumesReadBackExactlyAndBadOnesAreRefused)
{
    LoadBoth();
    Bus* sfx = GetBus("bus:/SFX");
    float volume = -1.0f;
    // 0.3, 0.7 and 1/3 have no exact binary form, so equality holds only if the very float that
    // was set comes back, untouched by rounding or conversion. 1.5 shows that values above 1 are
    // allowed. 1/3 stands last because the checks below expect it to remain.
    for (float v : {0.3f, 0.7f, 0.0f, 1.5f, 1.0f / 3.0f})
    {
        EXPECT_EQ(sfx->setVolume(v), Ok);
        sfx->getVolume(&volume);
        EXPECT_EQ(volume, v);
    }
    // Unlike a parameter, a bus volume is not clamped: negative values, NaN and infinity are
    // refused, and the last good volume stays.
    for (float bad : {-0.5f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity()})
    {
        EXPECT_EQ(sfx->setVolume(bad), ErrInvalidParam) << bad;
        sfx->getVolume(&volume);
        EXPECT_EQ(volume, 1.0f / 3.0f);
    }
    bool mute = true;
    EXPECT_EQ(sfx->setMute(true), Ok);
    sfx->getMute(&mute);
    EXPECT_TRUE(mute);
    sfx->getVolume(&volume);
    EXPECT_EQ(volume, 1.0f / 3.0f); // muting leaves the volume alone
    // Either output may be left out, as other calls here do, but a call that asks for neither is
    // an error.
    EXPECT_EQ(sfx->getVolume(nullptr, nullptr), ErrInvalidParam);
}

TEST_F(StudioSystemTest, AnInstanceSoundsAtItsVolumeTimesItsCurvesTimesItsBusChain)
{
    LoadBoth();
    GetBus("bus:/")->setVolume(0.8f);
    GetBus("bus:/SFX")->setVolume(0.5f);
    GetBus("bus:/SFX/Steps")->setVolume(0.5f);
    float final = -1.0f;
    // The final volume of a bus includes its parents: 0.5 for Steps, 0.5 for SFX and 0.8 for the
    // master give 0.2.
    GetBus("bus:/SFX/Steps")->getVolume(nullptr, &final);
    EXPECT_FLOAT_EQ(final, 0.2f);

    EventInstance* step = Start("event:/SFX/Step");
    EventInstance* oneShot = Start("event:/SFX/OneShot");
    EventInstance* lost = Start("event:/Lost"); // its bus does not exist: the master's chain applies
    EventInstance* near = Start("event:/SFX/Near");
    // No update runs in this test, so the final volumes must follow starts, parameters, bus
    // volumes and mutes at once. The step has volume 1 and no curve, which leaves the 0.2 of its
    // bus chain.
    EXPECT_FLOAT_EQ(FinalVolume(step), 0.2f);
    // Its own volume 0.8, then SFX at 0.5 and the master at 0.8, together 0.32.
    EXPECT_FLOAT_EQ(FinalVolume(oneShot), 0.8f * 0.5f * 0.8f);
    EXPECT_FLOAT_EQ(FinalVolume(lost), 0.8f);
    EXPECT_FLOAT_EQ(FinalVolume(near), 0.0f); // Distance 2: the curve's far end
    system->setParameterByName("Distance", 0.5f);
    // Distance 0.5 is a quarter of the way from 0 to 2, so the straight line from 1 to 0 gives
    // 0.75. With the master's 0.8 that makes 0.6.
    EXPECT_FLOAT_EQ(FinalVolume(near), 0.8f * 0.75f);

    // Muting a bus silences the buses below it too, so the step under SFX falls to 0, while the
    // event on the master's chain keeps its 0.8.
    GetBus("bus:/SFX")->setMute(true);
    EXPECT_EQ(FinalVolume(step), 0.0f);
    EXPECT_FLOAT_EQ(FinalVolume(lost), 0.8f);
    GetBus("bus:/")->setMute(true);
    EXPECT_EQ(FinalVolume(lost), 0.0f);
    GetBus("bus:/")->setMute(false);
    GetBus("bus:/SFX")->setMute(false);
    // The 0.2 returns without any volume being set again, so muting has to be kept apart from the
    // volumes.
    EXPECT_FLOAT_EQ(FinalVolume(step), 0.2f);
}

// --- The source pool (OpenAL's null device) ------------------------------------------------------

TEST(StudioPool, InstancesBeyondThePoolPlaySilentlyOnTimeAndTakeAFreedSource)
{
    StudioTest::TempFolder folder;
    WriteTone(folder / "Audio/half.wav", 0.5, 440);
    // Both events use the 0.5 s tone, but event:/Long loops, so its instances hold their sources
    // until they are stopped.
    WriteText(folder / "Pool.bank",
              Manifest({"bus:/"}, "",
                       {{"event:/A", "Audio/half.wav"}, {"event:/Long", "Audio/half.wav", "bus:/", true}}));
    StudioTest::ManualClock clock;
    // The output choice stays at its default here, since the silent output would have no sources
    // to run out of.
    OutputSettings settings;
    settings.clock = clock.Function();
    System* system = nullptr;
    ASSERT_EQ(System::create(&system), Ok);
    // The first argument limits the pool to two sources, so a third instance has to go without.
    ASSERT_EQ(system->initialize(2, InitNormal, InitNormal, &settings), Ok);
    OutputKind kind = OutputKind::Silent;
    int pool = 0;
    ASSERT_EQ(system->getOutputKind(&kind, &pool), Ok);
    ASSERT_NE(kind, OutputKind::Silent) << "the tests run with OpenAL Soft's null device";
    EXPECT_EQ(pool, 2);

    Bank* bank = nullptr;
    ASSERT_EQ(system->loadBankFile(folder / "Pool.bank", LoadBankNormal, &bank), Ok);
    ASSERT_EQ(bank->loadSampleData(), Ok);
    EventDescription* a = nullptr;
    EventDescription* loop = nullptr;
    system->getEvent("event:/A", &a);
    system->getEvent("event:/Long", &loop);
    // Two loops to fill the pool and a one-shot to be left over. The order of the start() calls
    // below decides who gets a source, not the order of creation.
    EventInstance *first = nullptr, *second = nullptr, *third = nullptr;
    loop->createInstance(&first);
    loop->createInstance(&second);
    a->createInstance(&third);
    first->start();
    second->start();
    third->start();
    // Starts true so that the first false must come from the call. The variable is false again
    // before the third instance is asked, so its true is a real answer as well.
    bool isVirtual = true;
    first->isVirtual(&isVirtual);
    EXPECT_FALSE(isVirtual);
    second->isVirtual(&isVirtual);
    EXPECT_FALSE(isVirtual);
    third->isVirtual(&isVirtual);
    EXPECT_TRUE(isVirtual);

    clock.now += 0.2;
    system->update();
    int ms = 0;
    third->getTimelinePosition(&ms);
    EXPECT_EQ(ms, 200); // silent, but on time
    // Frees a source, but nothing is handed over yet: that happens in the update below, with the
    // one-shot at 0.3 s.
    first->stop(StopMode::Immediate);
    clock.now += 0.1;
    system->update(); // the freed source goes to the instance that had none
    third->isVirtual(&isVirtual);
    EXPECT_FALSE(isVirtual);
    // Brings the one-shot to 0.2 + 0.1 + 0.25 = 0.55 s, past its 0.5 s. Had taking a source
    // restarted it, it would be at 0.25 s and still playing.
    clock.now += 0.25;
    system->update();
    PlaybackState state = PlaybackState::Playing;
    third->getPlaybackState(&state);
    EXPECT_EQ(state, PlaybackState::Stopped);
    EXPECT_EQ(system->release(), Ok);
}

// --- No sound device at all ------------------------------------------------------------------------

// Runs in a child whose OpenAL knows no usable driver: the system still starts, on the silent output,
// and its instances still end on the clock.
TEST(StudioNoDevice, Child)
{
    // A normal run of the whole binary reaches this test too, in a process where OpenAL may well
    // have a driver. The variable is set by the parent test alone, so elsewhere the body is
    // skipped.
    if (!std::getenv("OSSIVANE_STUDIO_CHILD"))
        GTEST_SKIP() << "runs only as the child of StudioNoDevice.StartsSilentAndKeepsTime";
    StudioTest::TempFolder folder;
    WriteTone(folder / "Audio/tenth.wav", 0.1, 440);
    WriteText(folder / "B.bank", Manifest({"bus:/"}, "", {{"event:/A", "Audio/tenth.wav"}}));
    StudioTest::ManualClock clock;
    // No output is chosen, so ending up on the silent one must be the system's own fallback.
    // Asking for Silent would leave nothing to test.
    OutputSettings settings;
    settings.clock = clock.Function();
    System* system = nullptr;
    ASSERT_EQ(System::create(&system), Ok);
    ASSERT_EQ(system->initialize(32, InitNormal, InitNormal, &settings), Ok);
    // Starts as Device, so Silent below can come only from the call.
    OutputKind kind = OutputKind::Device;
    system->getOutputKind(&kind);
    EXPECT_EQ(kind, OutputKind::Silent);
    Bank* bank = nullptr;
    ASSERT_EQ(system->loadBankFile(folder / "B.bank", LoadBankNormal, &bank), Ok);
    ASSERT_EQ(bank->loadSampleData(), Ok);
    EventDescription* a = nullptr;
    system->getEvent("event:/A", &a);
    EventInstance* instance = nullptr;
    a->createInstance(&instance);
    instance->start();
    PlaybackState state = PlaybackState::Stopped;
    instance->getPlaybackState(&state);
    EXPECT_EQ(state, PlaybackState::Playing);
    // The tone has 0.1 * 22050 = 2205 frames, so this one step covers its whole length and the
    // instance must have ended at the update.
    clock.now += 0.1;
    system->update();
    instance->getPlaybackState(&state);
    EXPECT_EQ(state, PlaybackState::Stopped);
    system->release();
}

TEST(StudioNoDevice, StartsSilentAndKeepsTime)
{
    // The first string must match the name of the test above: with gtest's defaults, a filter that
    // selects nothing also exits with 0, as does a skipped test. A failed check in the child gives
    // a nonzero status, and a child that can't be run or is killed by a signal gives -1.
    EXPECT_EQ(StudioTest::RunInChild("StudioNoDevice.Child",
                                     {{"OSSIVANE_STUDIO_CHILD", "1"}, {"ALSOFT_DRIVERS", "no-such-driver"}}),
              0);
}
