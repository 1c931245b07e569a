// Animation templates read from their file, and how a track steps through its keyframes: timing,
// the ends of looping and one-shot tracks, playing backwards, and the sounds and events of the steps.

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AnimationTest.h"
#include "data/JsonObject.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TestDocument.h"

using namespace VLMEngine;
using namespace VLMEngine::Testing;

namespace
{

using AnimationDataTest = AnimationTest;

// Collects the registered template names in the container's own iteration order. The comparison
// with {"Idle", "Walk"} relies on that order being by name, since the document it follows reads
// "Walk" first.
std::vector<std::string> TemplateNames()
{
    std::vector<std::string> names;
    for (const auto& [name, track] : AnimationManager::animations)
        names.push_back(name);
    return names;
}

// -- Reading ------------------------------------------------------------------------------------

TEST_F(AnimationDataTest, TracksAreReadUntilTheFirstMissingNumberAndALaterNameWins)
{
    // "Animation2" takes the name of "Animation0", so one "Walk" remains, holding the later
    // entry's values. There is no "Animation3", which ends the reading before "Lost". "Idle"
    // starts at "Frame2", so it is registered but gets no keyframes.
    AnimationManager::ReadAnimations(Document(R"({"Animations": {
        "Animation0": {"Name": "Walk", "Loops": false, "Weight": 0,
                       "Keyframes": {"Frame1": {"Frame": 1, "Time": 1}}},
        "Animation1": {"Name": "Idle", "Loops": false, "Weight": 7,
                       "Keyframes": {"Frame2": {"Frame": 1, "Time": 1}}},
        "Animation2": {"Name": "Walk", "Loops": true, "Weight": 3, "Keyframes": {
            "Frame1": {"Frame": 3, "Time": 0.25, "Sound": "SFX/Step", "Event": "Stepped"},
            "Frame2": {"Frame": 1, "Time": 2},
            "Frame4": {"Frame": 2, "Time": 1}}},
        "Animation4": {"Name": "Lost", "Loops": false, "Weight": 0, "Keyframes": {}}}})"));

    EXPECT_EQ(TemplateNames(), (std::vector<std::string>{"Idle", "Walk"}));
    const AnimationTrack& walk = *AnimationManager::animations.at("Walk");
    EXPECT_TRUE(walk.loops);
    EXPECT_EQ(walk.weight, 3u);
    // Without a "SpriteSource" member a track is accepted and simply has no sheet.
    EXPECT_EQ(walk.sheet, nullptr);
    EXPECT_EQ(walk.owner, nullptr);
    EXPECT_FALSE(walk.playing || walk.finished);
    ASSERT_EQ(walk.keyframes.size(), 2u); // "Frame3" is missing: "Frame4" is never reached
    // The file counts cells from 1 and the keyframe stores them from 0, so "Frame": 3 becomes 2
    // here and "Frame": 1 becomes 0 below.
    EXPECT_EQ(walk.keyframes[0]->frame, 2u);
    EXPECT_FLOAT_EQ(walk.keyframes[0]->time, 0.25f);
    EXPECT_EQ(walk.keyframes[0]->sound, "SFX/Step");
    EXPECT_EQ(walk.keyframes[0]->event, "Stepped");
    EXPECT_EQ(walk.keyframes[1]->frame, 0u);
    EXPECT_FLOAT_EQ(walk.keyframes[1]->time, 2.0f);
    EXPECT_EQ(walk.keyframes[1]->sound, "");
    EXPECT_EQ(walk.keyframes[1]->event, "");
    EXPECT_TRUE(AnimationManager::animations.at("Idle")->keyframes.empty()); // no "Frame1"

    // The templates must go first, because the emptiness check at the end covers both reads that
    // follow. One document starts at "Animation1" and so ends before its first track; the other
    // has no "Animations" object at all. Neither is an error.
    AnimationManager().Shutdown();
    AnimationManager::ReadAnimations(Document(R"({"Animations": {
        "Animation1": {"Name": "Late", "Loops": false, "Weight": 0, "Keyframes": {}}}})"));
    AnimationManager::ReadAnimations(Document(R"({"Tracks": {}})"));
    EXPECT_TRUE(AnimationManager::animations.empty());
}

// Sheets are shared by texture alias: the first track to name an alias fixes the grid, and later
// tracks get the same object whatever rows and columns they ask for.
TEST_F(AnimationDataTest, ANewSheetTakesRowsThenColumnsAndAnExistingOneKeepsItsGrid)
{
    // "red" has its one-cell sheet already; its "Rows" and "Columns" are not even looked at.
    AnimationManager::ReadAnimations(Document(R"({"Animations": {
        "Animation0": {"Name": "Grid", "Loops": false, "Weight": 0,
                       "SpriteSource": {"Rows": 2, "Columns": 4, "Texture": "grid"}, "Keyframes": {}},
        "Animation1": {"Name": "Again", "Loops": false, "Weight": 0,
                       "SpriteSource": {"Rows": 8, "Columns": 1, "Texture": "grid"}, "Keyframes": {}},
        "Animation2": {"Name": "Red", "Loops": false, "Weight": 0,
                       "SpriteSource": {"Rows": -1, "Columns": "many", "Texture": "red"}, "Keyframes": {}}}})"));

    SpriteSource* grid = AnimationManager::animations.at("Grid")->sheet;
    ASSERT_NE(grid, nullptr);
    // Different numbers for rows and columns make a swap of the two visible, which a square grid
    // would hide.
    EXPECT_EQ(grid->rows, 2u);
    EXPECT_EQ(grid->columns, 4u);
    EXPECT_EQ(grid, SpriteSourceManager::Get("grid"));
    // The same pointer shows that "Again" got no sheet of its own for its 8 by 1 request. The 2 by
    // 4 grid checked above was read after all three tracks had been loaded, so that request did
    // not alter it either.
    EXPECT_EQ(AnimationManager::animations.at("Again")->sheet, grid);
    SpriteSource* red = AnimationManager::animations.at("Red")->sheet;
    EXPECT_EQ(red, SpriteSourceManager::Get("red"));
    EXPECT_EQ(red->rows, 1u);
    EXPECT_EQ(red->columns, 1u);
}

// Values are checked before they are narrowed to 32 bits. 4294967296 is one more than the largest
// unsigned 32-bit number and would turn into 0 if it were simply cast; -1 would turn into
// 4294967295.
TEST_F(AnimationDataTest, MalformedTracksAreRefusedWithAMessageNamingWhatIsWrong)
{
    struct Case
    {
        const char* name;
        const char* track;   // the members of "Animation0" after "Name": "Bad"
        const char* message; // contained in the error
    };
    // Each message is matched as a part of the error, so some entries stop before the range or the
    // type name. Frames, rows and columns start at 1, while a weight may be 0.
    const Case cases[] = {
        {"no keyframes", R"("Loops": false, "Weight": 0)", "Cannot find keyframes while reading animation."},
        {"frame 0 would wrap below the first cell",
         R"("Loops": false, "Weight": 0, "Keyframes": {"Frame1": {"Frame": 0, "Time": 1}})",
         R"(Animation "Bad": "Frame" in Frame1 is 0, outside 1 to 4294967295)"},
        {"a negative frame",
         R"("Loops": false, "Weight": 0, "Keyframes": {"Frame1": {"Frame": -3, "Time": 1}})",
         R"(Animation "Bad": "Frame" in Frame1 is -3)"},
        {"a negative weight", R"("Loops": false, "Weight": -1, "Keyframes": {})",
         R"(Animation "Bad": "Weight" in Animation0 is -1, outside 0 to 4294967295)"},
        {"a weight beyond 32 bits", R"("Loops": false, "Weight": 4294967296, "Keyframes": {})",
         R"(Animation "Bad": "Weight" in Animation0 is 4294967296)"},
        {"no rows",
         R"("Loops": false, "Weight": 0, "SpriteSource": {"Rows": 0, "Columns": 4, "Texture": "strip"},
            "Keyframes": {})",
         R"(Animation "Bad": "Rows" in SpriteSource is 0, outside 1 to 4294967295)"},
        {"columns beyond 32 bits",
         R"("Loops": false, "Weight": 0, "SpriteSource": {"Rows": 1, "Columns": 4294967296, "Texture": "strip"},
            "Keyframes": {})",
         R"(Animation "Bad": "Columns" in SpriteSource is 4294967296)"},
        {"a fractional frame",
         R"("Loops": false, "Weight": 0, "Keyframes": {"Frame1": {"Frame": 1.5, "Time": 1}})",
         "Frame in object Frame1 is not actually a int"},
        {"loops as text", R"("Loops": "yes", "Weight": 0, "Keyframes": {})",
         "Loops in object Animation0 is not actually a bool"},
        {"no time", R"("Loops": false, "Weight": 0, "Keyframes": {"Frame1": {"Frame": 1}})",
         "Time in object Frame1 is not actually a double"},
        {"an unknown texture alias",
         R"("Loops": false, "Weight": 0, "SpriteSource": {"Rows": 1, "Columns": 1, "Texture": "nowhere"},
            "Keyframes": {})",
         R"(The texture alias "nowhere" is not in)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The three closing braces end "Animation0", "Animations" and the root, so a case's text
        // has to close only the objects it opens itself.
        const JsonObject root =
            Document(std::string(R"({"Animations": {"Animation0": {"Name": "Bad", )") + c.track + "}}}");
        EXPECT_THAT(ErrorOf([&] { AnimationManager::ReadAnimations(root); }), testing::HasSubstr(c.message));
        // A refused track must not stay behind half read under its name. This also keeps the cases
        // independent, as nothing is cleared between them.
        EXPECT_EQ(AnimationManager::animations.count("Bad"), 0u);
    }
    // The rows were refused before any sheet was made for the alias.
    EXPECT_EQ(SpriteSourceManager::sources.count(TextureManager::AliasPath("strip")), 0u);
}

// Takes the largest values through a save and a read. The stored frame 4294967294 is written as
// 4294967295, the highest the reader accepts, and comes back as 4294967294; a signed 32-bit step
// on the way would spoil it.
TEST_F(AnimationDataTest, UnsignedValuesWrittenByTheMembersReadBackUnchanged)
{
    AnimationTrack& track = Template("Big", true, {{4294967294u, 0.5f, "SFX/A", "E"}});
    track.weight = 4294967295u;
    const AnimationKeyframe& keyframe = *track.keyframes[0];

    // Written as the editor writes a track: each member's Save into the document.
    JsonObject root = Document("{}");
    // The objects returned by AddObject write into the document of `root`, which is why `root`
    // alone can be handed to the reader below.
    JsonObject entry = root.AddObject("Animations").AddObject("Animation0");
    // The track's name is among the members saved here: nothing else writes it, and the lookup of
    // "Big" after reading depends on it. Keyframes are not, so they are added by hand under the
    // numbered names the reader looks for.
    for (ModifiableMemberInternal* member : AnimationTrack::GetMembers())
        member->Save(&track, entry);
    JsonObject saved = entry.AddObject("Keyframes").AddObject("Frame1");
    for (ModifiableMemberInternal* member : AnimationKeyframe::GetMembers())
        member->Save(&keyframe, saved);
    EXPECT_EQ(saved.Get<unsigned int>("Frame"), 4294967295u); // shown and stored from 1

    // Drops the template built at the start, so that the "Big" found below can only come from the
    // document. From here on the checks compare with literals instead of using `track` or
    // `keyframe`.
    AnimationManager().Shutdown();
    ASSERT_EQ(ErrorOf([&] { AnimationManager::ReadAnimations(root); }), "(no error)");
    const AnimationTrack& read = *AnimationManager::animations.at("Big");
    EXPECT_EQ(read.weight, 4294967295u);
    EXPECT_TRUE(read.loops);
    ASSERT_EQ(read.keyframes.size(), 1u);
    EXPECT_EQ(read.keyframes[0]->frame, 4294967294u);
    EXPECT_EQ(read.keyframes[0]->sound, "SFX/A");
    EXPECT_EQ(read.keyframes[0]->event, "E");

    // An editor's "Frame" of 0 stores the first cell instead of wrapping below it.
    AnimationKeyframe edited(5, 1.0f, "", "");
    // Relies on "Frame" being the first of the keyframe's members. Loading through the member
    // turns 0 into cell 0, whereas ReadAnimations refuses a 0 in the file; other values drop by
    // one, as 3 becomes 2.
    AnimationKeyframe::GetMembers()[0]->Load(&edited, Document(R"({"Frame": 0})"));
    EXPECT_EQ(edited.frame, 0u);
    AnimationKeyframe::GetMembers()[0]->Load(&edited, Document(R"({"Frame": 3})"));
    EXPECT_EQ(edited.frame, 2u);
}

TEST_F(AnimationDataTest, InitReadsTheGameFileAndNamesItWhenItCannot)
{
    WriteText(DataFolder() / "Animations.json", R"({"Animations": {"Animation0": {"Name": "FromFile",
        "Loops": true, "Weight": 0, "Keyframes": {"Frame1": {"Frame": 1, "Time": 0.5}}}}})");
    Serialization().Shutdown(); // a document read by an earlier test would be seen instead
    AnimationManager().Init();
    EXPECT_EQ(TemplateNames(), std::vector<std::string>{"FromFile"});
    AnimationManager().Shutdown();

    // The file was read successfully a moment ago. Unless that document is dropped too, Init could
    // be served from it and would not notice that the file is gone.
    Serialization().Shutdown();
    std::filesystem::remove(DataFolder() / "Animations.json");
    EXPECT_THAT(ErrorOf([] { AnimationManager().Init(); }),
                testing::HasSubstr(AnimationManager::animationFile));
    Serialization().Shutdown();
}

// Init has to add the file's name to errors of different origins: wrong types, missing members,
// values out of range and unknown aliases. The messages themselves must survive that, so both
// parts are checked.
TEST_F(AnimationDataTest, EveryErrorOfTheGameFileNamesTheFile)
{
    struct Case
    {
        const char* track;   // the members of "Animation0" after "Name": "Bad"
        const char* message; // besides the file's name
    };
    const Case cases[] = {
        {R"("Loops": false, "Weight": "x", "Keyframes": {})",
         "Weight in object Animation0 is not actually a"},
        {R"("Loops": 1, "Weight": 0, "Keyframes": {})", "Loops in object Animation0 is not actually a bool"},
        {R"("Loops": false, "Weight": 0)", "Cannot find keyframes"},
        {R"("Loops": false, "Weight": 0, "Keyframes": {"Frame1": {"Frame": 1}})", "Time in object Frame1"},
        {R"("Loops": false, "Weight": 0, "Keyframes": {"Frame1": {"Frame": 0, "Time": 1}})",
         R"("Frame" in Frame1 is 0)"},
        {R"("Loops": false, "Weight": 0, "SpriteSource": {"Rows": 1, "Columns": 1, "Texture": "nowhere"},
            "Keyframes": {})",
         R"(The texture alias "nowhere")"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        WriteText(DataFolder() / "Animations.json",
                  std::string(R"({"Animations": {"Animation0": {"Name": "Bad", )") + c.track + "}}}");
        // The cases all rewrite the same path, so the document held from the previous case has to
        // be dropped before Init can see the new text.
        Serialization().Shutdown();
        const std::string error = ErrorOf([] { AnimationManager().Init(); });
        EXPECT_THAT(error, testing::HasSubstr(AnimationManager::animationFile));
        EXPECT_THAT(error, testing::HasSubstr(c.message));
        AnimationManager().Shutdown();
    }
    Serialization().Shutdown();
}

// -- Playing ------------------------------------------------------------------------------------

TEST_F(AnimationDataTest, AKeyframeLastsWholeUpdatesUntilItsTimeIsExceeded)
{
    struct Case
    {
        const char* name;
        float time, dt, speed;
        int advancesOnUpdate; // 0: never within 200 updates
    };
    // Time grows by dt times speed, and the keyframe ends once the sum is greater than its length.
    // At 0.05 s the sums are 0.05, 0.10 and 0.15, so the third update advances; at speed 3 they
    // are 0.048, 0.096 and 0.144, again the third.
    const Case cases[] = {
        {"0.1 s at 16 ms: 0.096 after six updates, 0.112 after seven", 0.1f, 0.016f, 1.0f, 7},
        {"reaching the time exactly is not enough", 0.1f, 0.05f, 1.0f, 3},
        {"a keyframe of no time lasts one update", 0.0f, 0.016f, 1.0f, 1},
        {"speed 0 plays at speed 1", 0.1f, 0.016f, 0.0f, 7},
        {"speed 3", 0.1f, 0.016f, 3.0f, 3},
        {"a paused frame time never advances", 0.1f, 0.0f, 1.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The second keyframe gives the track somewhere to go. With only one, a one-shot would
        // finish at index 0 and the loop below would never see it advance.
        AnimationTrack track(Template("T", false, {{0, c.time}, {1, 1.0f}}));
        track.Play(c.speed);
        EXPECT_EQ(track.speed, c.speed == 0.0f ? 1.0f : c.speed);
        int advanced = 0;
        // Stops at the first advance, so that `time` is checked right after the step. The limit of
        // 200 ends the case in which no time passes.
        for (int update = 1; update <= 200 && advanced == 0; ++update)
        {
            track.Update(c.dt);
            if (track.index == 1)
                advanced = update;
        }
        EXPECT_EQ(advanced, c.advancesOnUpdate);
        if (advanced != 0)
        {
            // In the first case 0.112 s have passed for a keyframe of 0.1 s; the next one starts
            // at 0, not at 0.012.
            EXPECT_EQ(track.time, 0.0f) << "the time beyond the keyframe is dropped";
        }
    }
}

TEST_F(AnimationDataTest, PastTheLastKeyframeAOneShotStopsAndALoopStartsAgain)
{
    LogEvents({"Step0", "Step1", "Step2"});
    struct Case
    {
        bool loops;
        uint32_t index;
        bool playing;
        std::vector<std::string> logAfterEnd;
    };
    // Keyframe 1 has an empty sound name, so it contributes an event and no sound entry.
    const std::vector<std::string> threeSteps = {"sound SFX/A for Keyframe", "event Step0", "event Step1",
                                                 "sound SFX/C for Keyframe", "event Step2"};
    std::vector<std::string> looped = threeSteps;
    looped.insert(looped.end(), {"sound SFX/A for Keyframe", "event Step0"});
    const Case cases[] = {{false, 2, false, threeSteps}, {true, 0, true, looped}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.loops ? "looping" : "one shot");
        log.clear();
        // Keyframes of no length make each update exactly one step, so the updates below can be
        // counted against indices 0, 1 and 2.
        AnimationTrack track(
            Template("Three", c.loops,
                     {{0, 0.0f, "SFX/A", "Step0"}, {1, 0.0f, "", "Step1"}, {2, 0.0f, "SFX/C", "Step2"}}));
        track.Play(1.0f);
        // Keyframe 0 began before Play returned: its sound, then its event.
        EXPECT_EQ(log, (std::vector<std::string>{"sound SFX/A for Keyframe", "event Step0"}));
        track.Update(0.016f);
        track.Update(0.016f);
        EXPECT_EQ(log, threeSteps);
        EXPECT_EQ(track.index, 2u);

        // This update leaves the last keyframe. The loop returns to index 0 and begins it again
        // with sound and event; the one-shot stays on index 2, stops playing and reports that it
        // has finished.
        track.Update(0.016f);
        EXPECT_EQ(track.index, c.index);
        EXPECT_EQ(track.playing, c.playing);
        EXPECT_EQ(track.finished, !c.loops);
        EXPECT_EQ(log, c.logAfterEnd);

        track.Update(0.016f);
        EXPECT_FALSE(track.finished) << "finished lasts until the next update";
        // The loop has meanwhile moved on to keyframe 1 and logged its event, so only the one-shot
        // can still be compared with the three steps.
        if (!c.loops)
        {
            EXPECT_EQ(track.index, 2u);
            EXPECT_EQ(log, threeSteps) << "the last keyframe is not begun again";
        }
    }
}

TEST_F(AnimationDataTest, BackwardsATrackStepsBackEveryUpdateAndStopsOrWrapsAtTheStart)
{
    LogEvents({"Step0", "Step1", "Step2"});
    AnimationTrack looping(
        Template("Loop", true, {{0, 1.0f, "", "Step0"}, {1, 1.0f, "", "Step1"}, {2, 1.0f, "", "Step2"}}));
    // Playing backwards still begins at keyframe 0, whose event is therefore the first in the log.
    // The first step back then wraps to index 2.
    looping.Play(-1.0f);
    looping.Update(0.0f); // no time passes: no step
    EXPECT_EQ(looping.index, 0u);
    std::vector<uint32_t> indices;
    for (int i = 0; i < 4; ++i)
    {
        // Each keyframe lasts a full second, yet 16 ms are enough for a step: backwards, the
        // length of a keyframe does not hold the track.
        looping.Update(0.016f);
        indices.push_back(looping.index);
    }
    EXPECT_EQ(indices, (std::vector<uint32_t>{2, 1, 0, 2}));
    EXPECT_EQ(log, (std::vector<std::string>{"event Step0", "event Step2", "event Step1", "event Step0",
                                             "event Step2"}));

    log.clear();
    AnimationTrack once(Template("Once", false, {{0, 1.0f, "", "Step0"}, {1, 1.0f, "", "Step1"}}));
    once.Play(-2.0f);
    // The track is on keyframe 0 already, so the first step back passes the start and ends it. The
    // one logged event is the one from Play.
    once.Update(0.016f);
    EXPECT_EQ(once.index, 0u);
    EXPECT_FALSE(once.playing);
    EXPECT_TRUE(once.finished);
    EXPECT_EQ(log, std::vector<std::string>{"event Step0"}) << "stepping past the start begins nothing";
}

TEST_F(AnimationDataTest, ATrackWithoutKeyframesNeitherShowsNorPlaysForever)
{
    Animator* animator = MakeAnimated();
    Sprite* sprite = SpriteOf(animator);
    // A value that no keyframe here could set; it must still be there after both updates, showing
    // that empty tracks leave the sprite alone.
    sprite->frame = 3;
    Template("Empty", false, {});
    Template("EmptyLoop", true, {});
    AnimationTrack* once = animator->AddTrack("Empty");
    AnimationTrack* loop = animator->AddTrack("EmptyLoop");
    once->Play(1.0f);
    loop->Play(1.0f);
    EXPECT_EQ(once->CurrentKeyframe(), nullptr);

    animator->Update(0.016f);
    EXPECT_TRUE(once->finished) << "a one-shot with nothing to show ends at once";
    EXPECT_TRUE(loop->playing);
    EXPECT_EQ(sprite->frame, 3);
    // The finished track is still in the animator's list after the first update, where its flag
    // can be read, and is removed in this one. `once` must not be used from here on.
    animator->Update(0.016f);
    ASSERT_EQ(animator->tracks.size(), 1u);
    EXPECT_EQ(animator->tracks[0]->name, "EmptyLoop");
    EXPECT_EQ(sprite->frame, 3);
}

} // namespace
