/*
 * Drives the static Sound interface through the fixture and checks both its return codes and the
 * studio objects behind it. Start loads the content, Play files an instance in Sound::playing
 * under the event name, an underscore and the owner, and Frame lets time pass so that finished
 * instances are dropped. Several tests keep raw instance pointers, which are good only until a
 * frame destroys what was released.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/engine/SoundTestFixture.h"

using namespace VLMEngine;

class SoundTest : public SoundTestFixture
{
};

// A plain Play restarts the instance already held under the owner's key, while passing true adds
// another beside it. Stop takes no instance, so it ends everything under the key, and it answers 1
// when nothing is there.
TEST_F(SoundTest, PlayReusesTheOwnersInstanceOrAddsOneOnRequest)
{
    Start();
    EXPECT_EQ(Sound::Play("SFX/Loop", "Player"), 0);
    ASSERT_EQ(Sound::playing.count("SFX/Loop_Player"), 1u);
    Studio::EventInstance* first = Sound::playing.find("SFX/Loop_Player")->second;
    Frame(0.4);
    EXPECT_EQ(Sound::Play("SFX/Loop", "Player"), 0); // the same instance, started again
    EXPECT_EQ(Sound::playing.count("SFX/Loop_Player"), 1u);
    EXPECT_EQ(Sound::playing.find("SFX/Loop_Player")->second, first);
    int ms = -1;
    // The loop had run for 0.4 s, so a position of 0 shows that it was started again and not just
    // left playing.
    first->getTimelinePosition(&ms);
    EXPECT_EQ(ms, 0);

    EXPECT_EQ(Sound::Play("SFX/Loop", "Player", true), 0); // a second one under the same key
    EXPECT_EQ(Sound::playing.count("SFX/Loop_Player"), 2u);
    EXPECT_EQ(Sound::Stop("SFX/Loop", "Player"), 0); // stops both
    EXPECT_EQ(Sound::playing.count("SFX/Loop_Player"), 0u);
    EXPECT_EQ(StateOf(first), Studio::PlaybackState::Stopped);
    EXPECT_EQ(Sound::Stop("SFX/Loop", "Player"), 1); // nothing left
    EXPECT_EQ(Sound::Stop("SFX/Hit", "Nobody"), 1);  // never played
}

// The owner is part of the key, so stopping the player's loop must not touch the one owned by Ink
// Wave.
TEST_F(SoundTest, TwoOwnersPlayIndependentInstances)
{
    Start();
    EXPECT_EQ(Sound::Play("SFX/Loop", "Player"), 0);
    EXPECT_EQ(Sound::Play("SFX/Loop", "Ink Wave"), 0);
    Studio::EventInstance* player = Sound::playing.find("SFX/Loop_Player")->second;
    Studio::EventInstance* ink = Sound::playing.find("SFX/Loop_Ink Wave")->second;
    EXPECT_NE(player, ink);
    EXPECT_EQ(Sound::Stop("SFX/Loop", "Player"), 0);
    Frame(0.1);
    EXPECT_EQ(Sound::playing.size(), 1u);
    EXPECT_EQ(StateOf(ink), Studio::PlaybackState::Playing);
}

TEST_F(SoundTest, UnknownEventsAnswerOneAndKeepNothing)
{
    Start();
    EXPECT_EQ(Sound::Play("SFX/Nope", "Player"), 1);
    EXPECT_EQ(Sound::Play("event:/SFX/Hit", "Player"), 1); // keys carry no prefix
    EXPECT_TRUE(Sound::playing.empty());
}

TEST_F(SoundTest, AFinishedOneShotIsReleasedAndTheNextPlayMakesAFreshOne)
{
    Start();
    Studio::EventDescription* hit = Sound::events.at("SFX/Hit");
    EXPECT_EQ(Sound::Play("SFX/Hit", "Keyframe"), 0);
    Frame(0.3);
    // At 0.3 s the 0.5 s sound is still held; the next frame brings it to 0.6 s and it is dropped.
    EXPECT_EQ(Sound::playing.size(), 1u);
    Frame(0.3); // past its 0.5 s
    EXPECT_TRUE(Sound::playing.empty());
    Frame(0.0); // the studio system destroys what was released
    int count = -1;
    hit->getInstanceCount(&count);
    EXPECT_EQ(count, 0);

    EXPECT_EQ(Sound::Play("SFX/Hit", "Keyframe"), 0);
    hit->getInstanceCount(&count);
    // A count of 1 shows that a new instance was made and that the finished one doesn't linger
    // beside it.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(StateOf(Sound::playing.find("SFX/Hit_Keyframe")->second), Studio::PlaybackState::Playing);
}

TEST_F(SoundTest, StopAllStopsAndForgetsEveryInstance)
{
    Start();
    Sound::Play("SFX/Loop", "Player");
    Sound::Play("Music/Theme", "Level Controller");
    // Two instances under one key, so StopAll has to reach duplicates as well as single entries.
    Sound::Play("SFX/Hit", "GuiButton", true);
    Sound::Play("SFX/Hit", "GuiButton", true);
    Studio::EventInstance* music = Sound::playing.find("Music/Theme_Level Controller")->second;
    Sound::StopAll();
    EXPECT_TRUE(Sound::playing.empty());
    // Read before the next frame, because that frame destroys the released instances and leaves
    // this pointer dangling.
    EXPECT_EQ(StateOf(music), Studio::PlaybackState::Stopped);
    Frame(0.1);
    for (const auto& [key, description] : Sound::events)
    {
        int count = -1;
        description->getInstanceCount(&count);
        EXPECT_EQ(count, 0) << key;
    }
}

TEST_F(SoundTest, BusVolumesReadBackExactlyAndUnknownOrBadOnesAreRefused)
{
    Start();
    EXPECT_EQ(Sound::GetBusVolume(""), 1.0f); // the master bus
    struct Case
    {
        const char* bus;
        float volume;
    };
    // Exact comparison works because the same float is handed back unchanged. The last row shows
    // that 0 is a valid volume, and Music is left at 0.1 for the refusals below.
    for (const Case& c : {Case{"", 0.25f}, Case{"SFX", 0.7f}, Case{"Music", 0.1f}, Case{"SFX", 0.0f}})
    {
        EXPECT_EQ(Sound::SetBusVolume(c.bus, c.volume), 0);
        EXPECT_EQ(Sound::GetBusVolume(c.bus), c.volume) << c.bus;
    }
    // An unknown bus answers 1, while a bad volume on a known bus answers 2 and keeps the old
    // value.
    EXPECT_EQ(Sound::SetBusVolume("Voices", 0.5f), 1);
    EXPECT_EQ(Sound::GetBusVolume("Voices"), -1.0f);

    // A missing bus reads as -1, and the settings file may hold what was read: it must not stick.
    for (float bad : {-1.0f, -0.01f, std::nanf(""), std::numeric_limits<float>::infinity()})
    {
        EXPECT_EQ(Sound::SetBusVolume("Music", bad), 2) << bad;
        EXPECT_EQ(Sound::GetBusVolume("Music"), 0.1f);
    }
}

TEST_F(SoundTest, MuteSilencesABusAndLeavesItsVolumeAlone)
{
    Start();
    Sound::SetBusVolume("", 0.6f);
    Sound::Play("SFX/Loop", "Player");
    Studio::EventInstance* loop = Sound::playing.begin()->second;
    EXPECT_TRUE(Sound::SetBusMute("", true));
    bool mute = false;
    Sound::buses.at("")->getMute(&mute);
    EXPECT_TRUE(mute);
    EXPECT_EQ(Sound::GetBusVolume(""), 0.6f);
    float final = -1.0f;
    // The final volume includes what the buses do to the instance. No frame runs in between, so
    // muting must show at once; unmuting brings back the master's 0.6.
    loop->getVolume(nullptr, &final);
    EXPECT_EQ(final, 0.0f);
    EXPECT_TRUE(Sound::SetBusMute("", false));
    loop->getVolume(nullptr, &final);
    EXPECT_FLOAT_EQ(final, 0.6f);
    EXPECT_FALSE(Sound::SetBusMute("Voices", true));
}

TEST_F(SoundTest, GlobalParametersAreClampedAndUnknownNamesRefused)
{
    // Must come before Start, since it checks the answer when no system exists.
    EXPECT_EQ(Sound::SetGlobalParameter("GameStatus", 1.0f), Studio::ErrNotInitialized); // before Init
    Start();
    float value = -1.0f;
    EXPECT_EQ(Sound::SetGlobalParameter("Distance From Ink", 1.0f), Studio::Ok);
    Sound::studioSystem->getParameterByName("Distance From Ink", &value);
    EXPECT_EQ(value, 1.0f);
    // A value out of range still answers Ok: 7 is stored as 2, the parameter's maximum.
    EXPECT_EQ(Sound::SetGlobalParameter("Distance From Ink", 7.0f), Studio::Ok);
    Sound::studioSystem->getParameterByName("Distance From Ink", &value);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(Sound::SetGlobalParameter("damage", 1.0f), Studio::ErrParameterNotFound);
}

TEST_F(SoundTest, GameStatusHoldsTheMarkedEventsWhileMenuSoundsGoOn)
{
    Start();
    Sound::Play("SFX/Hit", "Player");     // marked to pause with the game, 0.5 s
    Sound::Play("SFX/Menu", "GuiButton"); // not marked, 0.5 s
    Sound::SetGlobalParameter("GameStatus", 1.0f);
    // An update without any time passing lets the new status take hold before the 2 s go by. Those
    // would otherwise outlast the 0.5 s hit, as they do the menu sound.
    Frame(0.0);
    Frame(2.0);
    EXPECT_EQ(Sound::playing.count("SFX/Hit_Player"), 1u);
    EXPECT_EQ(Sound::playing.count("SFX/Menu_GuiButton"), 0u);
    Sound::SetGlobalParameter("GameStatus", 0.0f);
    Frame(0.0);
    Frame(0.6);
    EXPECT_TRUE(Sound::playing.empty());
}

// The maps hold pointers to studio objects, so they must be emptied along with the system. Later
// calls then find nothing and answer as they do for unknown names.
TEST_F(SoundTest, ShutdownReleasesEverythingAndLeavesNoSystem)
{
    Start();
    Sound::Play("SFX/Loop", "Player");
    sound.Shutdown();
    EXPECT_EQ(Sound::studioSystem, nullptr);
    EXPECT_TRUE(Sound::playing.empty());
    EXPECT_TRUE(Sound::banks.empty());
    EXPECT_TRUE(Sound::buses.empty());
    EXPECT_TRUE(Sound::events.empty());
    EXPECT_EQ(Sound::Play("SFX/Loop", "Player"), 1);
    EXPECT_FALSE(Sound::SetBusMute("", true));
    sound.Update(0.0f); // harmless without a system
}
