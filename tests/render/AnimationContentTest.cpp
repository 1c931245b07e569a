// The game's own animations, read from the run-time tree after the archetypes as the game reads
// them: the tracks the code plays are there with their sheets, events and sounds, the player comes
// alive in the level and a dash puff goes once it has played.

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include "data/Serialization.h"
#include "gameplay/PlayerAnimate.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "platform/FilePath.h"
#include "render/AnimationManager.h"
#include "render/Animator.h"
#include "render/CameraSystem.h"
#include "render/MeshManager.h"
#include "render/RenderManager.h"
#include "render/ShaderManager.h"
#include "render/Sprite.h"
#include "render/SpriteSourceManager.h"
#include "render/TextureManager.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SpriteResources.h"

using namespace VLMEngine;

namespace
{

// Checks shipped data against what the code expects of it, so a failure here can come from an
// edited data file as well as from code. The fixture brings up the managers in an EngineHarness,
// which fills the static tables of archetypes, sheets and animation tracks. The first test
// compares those tables with the raw JSON, read a second time through ReadFile and searched with
// Collect. The second loads a level and steps whole frames, so that objects, animators and the
// removal of finished objects work together.
std::string ReadFile(const std::string& pathText)
{
    std::ifstream in(ToFileSystemPath(pathText), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every string value of a member called `key`, anywhere below `value`.
void Collect(const rapidjson::Value& value, const char* key, std::set<std::string>& found)
{
    // Strings and numbers end the recursion here; GetObject may only be called on an object.
    if (!value.IsObject())
        return;
    for (const auto& member : value.GetObject())
    {
        if (std::string(member.name.GetString()) == key && member.value.IsString())
            found.insert(member.value.GetString());
        Collect(member.value, key, found);
    }
}

class AnimationContentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        harness = std::make_unique<Testing::EngineHarness>();
        harness->Add(std::make_unique<Serialization>());
        Testing::AddSpriteResources(*harness);
        harness->Add(std::make_unique<GameObjectManager>());
        harness->Add(std::make_unique<RenderManager>());
        harness->Add(std::make_unique<SceneManager>());
        // Comes after GameObjectManager because a sheet keeps the grid it was first made with: the
        // animations have to meet the sheets that archetypes have already made, as they do in the
        // game.
        harness->Add(std::make_unique<AnimationManager>());
        harness->Add(std::make_unique<CameraSystem>());
    }
    void TearDown() override
    {
        // The managers go first, while the scene list is still filled. The list is static and
        // would otherwise carry its names into the next test.
        harness.reset();
        SceneManager::sceneList.clear();
    }

    // Gives the stored template, which the table goes on owning, or nullptr for an unknown name.
    static const AnimationTrack* Track(const std::string& name)
    {
        const auto found = AnimationManager::animations.find(name);
        return found == AnimationManager::animations.end() ? nullptr : found->second.get();
    }
    // Takes a plain function pointer, so only lambdas that capture nothing can be passed as the
    // test.
    static bool AnyKeyframe(const AnimationTrack& track, bool (*test)(const AnimationKeyframe&))
    {
        for (const auto& keyframe : track.keyframes)
            if (test(*keyframe))
                return true;
        return false;
    }

    std::unique_ptr<Testing::EngineHarness> harness;
};

TEST_F(AnimationContentTest, EveryTrackTheCodePlaysIsThereOnItsOwnSheet)
{
    struct Case
    {
        const char* name;
        int loops; // 1 loops, 0 plays once, -1 either
    };
    const Case cases[] = {
        {"IdleAnim", -1},     {"RunAnim", -1},       {"JumpAnim", 0},  {"JumpApexAnim", -1}, {"FallAnim", -1},
        {"WallRunAnim", -1},  {"WallSlideAnim", -1}, {"DashAnim", -1}, {"DeathAnim", -1},    {"SpinAnim", 0},
        {"SpinAnimLoop", -1}, {"FightAnim", 0},      {"PoofAnim", 0},  {"SleepingAnim", -1},
    };
    // Aliases that sprites name: a sheet shared with one would be frozen at its 1 x 1 grid.
    std::set<std::string> spriteAliases;
    rapidjson::Document archetypes;
    archetypes.Parse(ReadFile("..\\Resources\\Data\\Archetypes.json").c_str());
    Collect(archetypes, "Texture", spriteAliases);
    for (const std::string& scene : SceneManager::sceneList)
    {
        rapidjson::Document document;
        document.Parse(ReadFile(SceneManager::ScenePath(scene)).c_str());
        Collect(document, "Texture", spriteAliases);
    }
    rapidjson::Document file;
    file.Parse(ReadFile(AnimationManager::animationFile).c_str());
    // Stops here if the file could not be read or parsed, since the lookups by name further down
    // need an object.
    ASSERT_TRUE(file.IsObject());

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const AnimationTrack* track = Track(c.name);
        ASSERT_NE(track, nullptr);
        if (c.loops >= 0)
        {
            EXPECT_EQ(track->loops, c.loops == 1);
        }
        ASSERT_FALSE(track->keyframes.empty());
        ASSERT_NE(track->sheet, nullptr);
        // Compared by the sheet's name, which has to be in the same form as the "Texture" values
        // gathered above.
        EXPECT_EQ(spriteAliases.count(track->sheet->name), 0u) << track->sheet->name << " is a sprite's too";
        for (const auto& keyframe : track->keyframes)
        {
            // Cells count from 0, so a sheet of 2 rows and 4 columns allows 0 to 7.
            EXPECT_LT(keyframe->frame, track->sheet->rows * track->sheet->columns);
            EXPECT_GT(keyframe->time, 0.0f);
        }
    }
    // The grids are the file's: no sheet was made before the animations were read.
    for (const auto& entry : file["Animations"].GetObject())
    {
        const AnimationTrack* track = Track(entry.value["Name"].GetString());
        ASSERT_NE(track, nullptr);
        const rapidjson::Value& source = entry.value["SpriteSource"];
        // Also fails when two tracks name one texture with different grids, because the second
        // track gets the sheet the first one made.
        EXPECT_EQ(track->sheet->rows, source["Rows"].GetUint()) << track->name;
        EXPECT_EQ(track->sheet->columns, source["Columns"].GetUint()) << track->name;
    }

    EXPECT_TRUE(AnyKeyframe(*Track("DeathAnim"),
                            [](const AnimationKeyframe& k) { return k.event == "Fade in death text"; }));
    EXPECT_TRUE(
        AnyKeyframe(*Track("FightAnim"), [](const AnimationKeyframe& k) { return k.event == "Punch Hit"; }));
    EXPECT_TRUE(AnyKeyframe(*Track("RunAnim"),
                            [](const AnimationKeyframe& k) { return k.sound == "SFX/SFX_Player_Walk"; }));
    // The keyframe names the sound without the "event:/" that the sound build's list puts in
    // front, so the search adds it.
    EXPECT_NE(ReadFile("..\\Resources\\Assets\\Sound\\Build\\GUIDs.txt").find("event:/SFX/SFX_Player_Walk"),
              std::string::npos);
}

TEST_F(AnimationContentTest, TheLevelsPlayerIdlesAndADashPuffGoesOnceItHasPlayed)
{
    SceneManager::SetScene("Section1_Test");
    // The first frame ends with the level loaded; only the second updates the objects in it, which
    // is when the player can start its idle track.
    harness->StepFrame(0.016f); // the scene loads after the objects' update
    harness->StepFrame(0.016f);
    GameObject* player = GameObjectManager::FindObject("Player");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->GetComponent<PlayerAnimate>(), nullptr);
    const Animator* animator = player->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // Asked of the animator rather than of Track, because the playing state belongs to the track
    // this object plays and not to the template.
    const AnimationTrack* idle = animator->FindTrack("IdleAnim");
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->playing);
    EXPECT_EQ(player->GetComponent<Sprite>()->source, idle->sheet);

    GameObject* archetype = GameObjectManager::GetArchetype("Poof");
    ASSERT_NE(archetype, nullptr);
    GameObject* poof = archetype->CloneAs(ObjectState::Active);
    GameObjectManager::AddObject(poof);
    const Sprite* sprite = poof->GetComponent<Sprite>();
    ASSERT_NE(sprite, nullptr);
    // Checked before any frame is stepped: the puff must show its own sheet from the start, not
    // after its first update.
    EXPECT_EQ(sprite->source, Track("PoofAnim")->sheet);
    EXPECT_GT(sprite->alpha, 0.0f);
    // Counts by name instead of keeping hold of the puff, since its pointer must not be used once
    // the object is gone.
    const auto puffs = []
    {
        int count = 0;
        for (const auto& [layer, object] : GameObjectManager::sceneObjects)
            count += object->name == "Poof" ? 1 : 0;
        return count;
    };
    EXPECT_EQ(puffs(), 1);
    int frames = 0;
    // The limit of 300 frames, 4.8 seconds, turns a puff that never goes into a failed check below
    // instead of an endless loop.
    while (puffs() > 0 && frames < 300)
    {
        harness->StepFrame(0.016f);
        ++frames;
    }
    EXPECT_EQ(puffs(), 0);
    // 120 frames of 0.016 are 1.92 seconds.
    EXPECT_LT(frames, 120) << "a puff lasts well under two seconds";
}

} // namespace
