// The shipped sound content: it holds every name the game uses, and it is what its source list and
// generator make.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/Sound.h"
#include "tests/platform/StudioTestSupport.h"

using namespace VLMEngine;

// The shipped content holds every bus, parameter and event the game names.
TEST(SoundContent, TheShippedListLoadsEveryNameTheGameUses)
{
    StudioTest::ManualClock clock;
    Studio::OutputSettings settings;
    settings.clock = clock.Function();
    settings.output = Studio::OutputChoice::Silent;
    Sound::outputSettings = &settings;
    Sound sound;
    ASSERT_NO_THROW(sound.Init());
    for (const char* bus : {"", "SFX", "Music"})
        EXPECT_EQ(Sound::buses.count(bus), 1u) << bus;
    for (const char* event :
         {"SFX/SFX_RisingInk_Loop", "SFX/SFX_Player_Reset", "SFX/SFX_Player_WallSlide", "SFX/SFX_Player_Walk",
          "SFX/SFX_Player_GroundHit", "SFX/SFX_Collectible", "SFX/SFX_Game_Resume", "SFX/SFX_Button_Select",
          "SFX/SFX_Checkpoint", "Music/Music_Menu", "Music/Music_Level1", "Music/Music_Credits"})
        EXPECT_EQ(Sound::events.count(event), 1u) << event;
    struct Range
    {
        const char* name;
        float minimum, maximum;
    };
    for (const Range& r :
         {Range{"GameStatus", 0, 1}, Range{"damageStatus", 0, 1}, Range{"Distance From Ink", 0, 2}})
    {
        Studio::ParameterDescription description;
        ASSERT_EQ(Sound::studioSystem->getParameterDescriptionByName(r.name, &description), Studio::Ok)
            << r.name;
        EXPECT_EQ(description.minimum, r.minimum);
        EXPECT_EQ(description.maximum, r.maximum);
    }
    // Loops loop and one-shots end.
    EXPECT_EQ(Sound::Play("SFX/SFX_RisingInk_Loop", "Ink Wave"), 0);
    EXPECT_EQ(Sound::Play("SFX/SFX_Collectible", "Checkpoint Hit"), 0);
    clock.now += 30.0;
    sound.Update(0.0f);
    EXPECT_EQ(Sound::playing.size(), 1u);
    EXPECT_EQ(Sound::playing.count("SFX/SFX_RisingInk_Loop_Ink Wave"), 1u);
    sound.Shutdown();
    Sound::outputSettings = nullptr;
}

// Someone who edits tools/sounds.toml (or the generator) must regenerate the files; stale content
// would play other sounds than the list says. The check builds into a temporary folder only.
TEST(SoundContent, TheCommittedFilesAreWhatTheGeneratorMakes)
{
    if (std::system("command -v sox >/dev/null 2>&1 && command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sox or python3 is missing (tools/install-deps.sh installs them)";
    EXPECT_EQ(std::system("python3 ../tools/make_sounds.py --check"), 0)
        << "Resources/Assets/Sound/Build differs from what tools/make_sounds.py makes from tools/sounds.toml";
}
