// The animation editor: keyframes added and removed through its buttons and written back so that they
// read again the same, the sheet's grid kept at one row and column at least, the texture choice, and the
// writer's keys.

#include <algorithm>
#include <cfloat>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "HeadlessImGui.h"
#include "TextureToolsFixture.h"
#include "data/JsonObject.h"
#include "editor/ETAnimationEditor.h"
#include "render/AnimationKeyframe.h"
#include "render/AnimationTrack.h"
#include "tests/support/EventCounter.h"
#include "tests/support/MemberNamed.h"
#include "tests/support/TestDocument.h"

namespace EditorTest
{
namespace
{

using namespace VLMEngine;

class AnimationEditorTest : public TextureToolsTest
{
protected:
    void SetUp() override
    {
        TextureToolsTest::SetUp();
        AnimationManager::ReadAnimations(VLMEngine::Testing::Document(R"({"Animations": {
            "Animation0": {"Name": "Walk", "Loops": true, "Weight": 2,
                           "SpriteSource": {"Rows": 2, "Columns": 4, "Texture": "Strip"},
                           "Keyframes": {"Frame1": {"Frame": 1, "Time": 0.25, "Sound": "SFX/Step", "Event": ""},
                                         "Frame2": {"Frame": 3, "Time": 0.5, "Sound": "", "Event": "Stepped"}}},
            "Animation1": {"Name": "Idle", "Loops": false, "Weight": 0, "Keyframes": {}}}})"));
        tab.Init();
        ETAnimationEditor::selectedTrack = AnimationManager::animations.at("Walk").get();
    }
    void TearDown() override
    {
        ETAnimationEditor::selectedTrack = nullptr;
        ETAnimationEditor::nameProblem.clear();
        TextureToolsTest::TearDown();
    }

    // The default position is ImGui's way of saying that there is no mouse, so nothing is hovered.
    void Frame(ImVec2 mouse = ImVec2(-FLT_MAX, -FLT_MAX), bool down = false)
    {
        imgui.IO().MousePos = mouse;
        imgui.IO().MouseDown[0] = down;
        imgui.FrameInWindow([&] { tab.Draw(); });
    }

    // Clicks the widget of that id in the first drawn window whose name holds `part` (a region's name
    // comes before those of the regions inside it), found by moving the mouse over the window.
    bool Click(const std::string& part, const std::function<ImGuiID(ImGuiWindow*)>& idIn)
    {
        // Windows and their layout exist only after a frame has been drawn.
        Frame();
        ImGuiWindow* window = nullptr;
        for (ImGuiWindow* candidate : GImGui->Windows)
            if (window == nullptr && candidate->Active &&
                std::string(candidate->Name).find(part) != std::string::npos)
                window = candidate;
        if (window == nullptr)
            return false;
        return HeadlessImGui::ClickWidget(window, idIn(window),
                                          [&](ImVec2 mouse, bool down) { Frame(mouse, down); });
    }

    // Hashes the label with the window's ID as seed, as ImGui does for a widget with no pushed ID.
    // The full label counts, including what follows "##".
    bool ClickLabel(const std::string& part, const std::string& label)
    {
        return Click(part, [&](ImGuiWindow* window) { return ImHashStr(label.c_str(), 0, window->ID); });
    }

    // The "-" button of an integer field.
    bool ClickMinus(const std::string& field)
    {
        // ImGui's integer field pushes its label as an ID before making its buttons, hence the two
        // nested hashes.
        return Click("Animation Properties", [&](ImGuiWindow* window)
                     { return ImHashStr("-", 0, ImHashStr(field.c_str(), 0, window->ID)); });
    }

    // A key held for one frame and released in the next.
    void Tap(int key)
    {
        imgui.Press(key);
        Frame(imgui.IO().MousePos);
        imgui.Release(key);
        Frame(imgui.IO().MousePos);
    }

    void Type(const std::string& text)
    {
        for (char c : text)
            imgui.IO().AddInputCharacter(static_cast<unsigned char>(c));
        Frame(imgui.IO().MousePos);
    }

    // Clicks the selected track's "Name" field, leaving the mouse on it.
    bool ClickNameField()
    {
        const ModifiableMemberInternal* name =
            VLMEngine::Testing::MemberNamed(*ETAnimationEditor::selectedTrack, "Name");
        const std::string label = name->EditLabel(ETAnimationEditor::selectedTrack);
        return Click("Animation Properties",
                     [&](ImGuiWindow* window) { return ImHashStr(label.c_str(), 0, window->ID); });
    }

    // Declared before the tab, so the ImGui context is there first and goes last.
    HeadlessImGui imgui;
    ETAnimationEditor tab;
};

TEST_F(AnimationEditorTest, KeyframesAddedAndRemovedAreWrittenAndReadBack)
{
    AnimationTrack* walk = ETAnimationEditor::selectedTrack;
    // Held separately, to prove that removing the first keyframe moves this same record to index
    // 0.
    const std::shared_ptr<AnimationKeyframe> second = walk->keyframes[1];
    AnimationTrack playing(*walk); // a copy shares the records

    ASSERT_TRUE(ClickLabel("Animation Properties", "Add Keyframe"));
    ASSERT_EQ(walk->keyframes.size(), 3u);
    // Frame numbers count from 1 on screen and in the file, but from 0 in the record's frame
    // field.
    EXPECT_EQ(walk->keyframes[2]->GetFrameNumber(), 2u) << "the second cell, shown counted from 1";
    EXPECT_FLOAT_EQ(walk->keyframes[2]->time, 1.0f);

    // "X##0" is the remove button of the first row.
    ASSERT_TRUE(ClickLabel("/Keyframes", "X##0"));
    ASSERT_EQ(walk->keyframes.size(), 2u);
    EXPECT_EQ(walk->keyframes[0], second);
    // The copy has its own list of shared records, so neither the added nor the removed keyframe
    // changes its count.
    EXPECT_EQ(playing.keyframes.size(), 2u) << "a copy playing keeps its list";

    // The old Animation7 entry must disappear: the writer replaces the whole group instead of
    // merging into it.
    JsonObject root = VLMEngine::Testing::Document(R"({"Animations": {"Animation7": {}}})");
    ETAnimationEditor::WriteAnimations(root);
    // Entries are numbered in name order, so Idle becomes Animation0 although it was read as
    // Animation1. Keyframes are numbered again from Frame1 in list order, and Idle has no sheet,
    // so it gets no SpriteSource.
    EXPECT_TRUE(SameJson(*root.GetObject("Animations").value, R"({
        "Animation0": {"Name": "Idle", "Loops": false, "Weight": 0, "Keyframes": {}},
        "Animation1": {"Name": "Walk", "Loops": true, "Weight": 2,
                       "SpriteSource": {"Rows": 2, "Columns": 4, "Texture": "Strip"},
                       "Keyframes": {"Frame1": {"Frame": 3, "Time": 0.5, "Sound": "", "Event": "Stepped"},
                                     "Frame2": {"Frame": 2, "Time": 1, "Sound": "", "Event": ""}}}})"));

    AnimationManager::animations.clear();
    AnimationManager::ReadAnimations(root);
    // The track it pointed to went with the cleared map; it is reset before anything draws again.
    ETAnimationEditor::selectedTrack = nullptr;
    const AnimationTrack& read = *AnimationManager::animations.at("Walk");
    ASSERT_EQ(read.keyframes.size(), 2u);
    // Written as 3, read back as 2.
    EXPECT_EQ(read.keyframes[0]->frame, 2u);
    EXPECT_EQ(read.keyframes[0]->event, "Stepped");
    EXPECT_EQ(read.keyframes[1]->frame, 1u);
    EXPECT_FLOAT_EQ(read.keyframes[1]->time, 1.0f);
    EXPECT_TRUE(AnimationManager::animations.at("Idle")->keyframes.empty());
}

TEST_F(AnimationEditorTest, RowsAndColumnsStayAtLeastOne)
{
    SpriteSource* sheet = ETAnimationEditor::selectedTrack->sheet;
    ASSERT_NE(sheet, nullptr);
    sheet->rows = 1;
    ASSERT_TRUE(ClickMinus("Rows"));
    // One step down from 1 would give 0 rows, and a grid needs at least one cell.
    EXPECT_EQ(sheet->rows, 1u);
    EXPECT_EQ(sheet->columns, 4u);
    ASSERT_TRUE(ClickMinus("Columns"));
    // A real step from 4 to 3 shows that the click works, so the unchanged values at 1 come from
    // the limit.
    EXPECT_EQ(sheet->columns, 3u);
    sheet->columns = 1;
    ASSERT_TRUE(ClickMinus("Columns"));
    EXPECT_EQ(sheet->columns, 1u);
}

TEST_F(AnimationEditorTest, ATextureChoiceTakesTheFilesSheetOrMakesAOneCellOne)
{
    AnimationTrack& walk = *ETAnimationEditor::selectedTrack;
    SpriteSource* strip = walk.sheet;
    // Rock has no sheet yet, so one is made with a single cell and named after the alias.
    ETAnimationEditor::ChooseTexture(walk, "Rock");
    ASSERT_NE(walk.sheet, nullptr);
    EXPECT_NE(walk.sheet, strip);
    EXPECT_EQ(walk.sheet->rows, 1u);
    EXPECT_EQ(walk.sheet->columns, 1u);
    EXPECT_EQ(walk.sheet->name, "Rock");

    ETAnimationEditor::ChooseTexture(walk, "Strip");
    EXPECT_EQ(walk.sheet, strip) << "the existing sheet, with its grid";
    ETAnimationEditor::ChooseTexture(walk, "NoSuchAlias");
    // An unknown alias changes nothing.
    EXPECT_EQ(walk.sheet, strip);

    // Aliases added later are offered as soon as they exist.
    TextureManager::SetAlias("Later", "rock.png");
    // The list of options is brought up to date while the tab is drawn.
    Frame();
    EXPECT_EQ(ETAnimationEditor::TextureChoice.options, (std::vector<std::string>{"Later", "Rock", "Strip"}));
    // "Later" sorts first and moves Strip from index 1 to 2, so the choice has to follow the name
    // and not the old index.
    EXPECT_EQ(ETAnimationEditor::TextureChoice.SelectedText(), "Strip");
}

// Tracks are found and written by name: the "Name" field refuses an empty name and another track's,
// with the reason in the window, and keeps the track's name meanwhile; the list still draws every
// frame. A name that may be used is taken and marks the editor as edited.
TEST_F(AnimationEditorTest, ANameThatCannotBeUsedIsRefusedWithItsReason)
{
    AnimationTrack* walk = ETAnimationEditor::selectedTrack;
    VLMEngine::Testing::EventCounter edited("ModifiableMember Edited");
    ASSERT_TRUE(ClickNameField());
    Tap(ImGuiKey_End);
    for (int i = 0; i < 6; ++i)
        Tap(ImGuiKey_Backspace);
    Frame(imgui.IO().MousePos);
    EXPECT_EQ(walk->name, "W") << "the last name the field held that may be used";
    EXPECT_EQ(ETAnimationEditor::nameProblem, "Name cannot be empty!");

    Type("Idle");
    EXPECT_EQ(walk->name, "W");
    EXPECT_EQ(ETAnimationEditor::nameProblem, "Animation of this name already exists!");
    Type("  ");
    EXPECT_EQ(walk->name, "Idle  ") << "a name that may be used";
    EXPECT_TRUE(ETAnimationEditor::nameProblem.empty());
    EXPECT_GE(edited.count, 1);

    // Blanks alone make no name either.
    EXPECT_EQ(ETAnimationEditor::NameProblem(*walk, "   "), "Name cannot be empty!");
    EXPECT_TRUE(ETAnimationEditor::NameProblem(*walk, "Idle  ").empty()) << "its own name";
}

// Two tracks showing one text are still two entries, each selecting its own track; a name wider than
// the list shows whole in a tooltip.
TEST_F(AnimationEditorTest, ListEntriesAreToldApartByTheirPlace)
{
    AnimationTrack* idle = AnimationManager::animations.at("Idle").get();
    AnimationTrack* walk = AnimationManager::animations.at("Walk").get();
    idle->name = walk->name = "GroundPlatformCollisionAnimation";
    ASSERT_TRUE(ClickLabel("/Sidebar", "GroundPlatformCollisionAnimation##1"));
    EXPECT_EQ(ETAnimationEditor::selectedTrack, walk);
    ASSERT_TRUE(ClickLabel("/Sidebar", "GroundPlatformCollisionAnimation##0"));
    EXPECT_EQ(ETAnimationEditor::selectedTrack, idle);
    ImGuiWindow* tooltip = nullptr;
    for (ImGuiWindow* window : GImGui->Windows)
        if (window->Active && std::string(window->Name).find("##Tooltip") == 0)
            tooltip = window;
    EXPECT_NE(tooltip, nullptr) << "the whole name, over the list";

    idle->name = "Idle";
    ASSERT_TRUE(ClickLabel("/Sidebar", "Idle##0"));
    for (ImGuiWindow* window : GImGui->Windows)
        EXPECT_FALSE(window->Active && std::string(window->Name).find("##Tooltip") == 0)
            << "a name that fits";
}

// The keyframes' region leaves room for the whole "Add Keyframe" button below it, with a tall track as
// with a short one.
TEST_F(AnimationEditorTest, TheAddKeyframeButtonShowsWhole)
{
    for (const char* name : {"Walk", "Idle"})
    {
        SCOPED_TRACE(name);
        ETAnimationEditor::selectedTrack = AnimationManager::animations.at(name).get();
        Frame();
        Frame();
        ImGuiWindow* properties = nullptr;
        for (ImGuiWindow* window : GImGui->Windows)
            if (window->Active &&
                std::string(window->Name).find("/Animation Properties") != std::string::npos &&
                std::string(window->Name).find("/Keyframes") == std::string::npos)
                properties = window;
        ASSERT_NE(properties, nullptr);
        EXPECT_TRUE(HeadlessImGui::ShowsAll(properties))
            << "reaching " << properties->ScrollMax.y << " px below";
    }
}

// With the keyframes' region scrolling, each keyframe's remove button shows whole beside the scroll bar:
// the mouse hovers it over all its 18 pixels.
TEST_F(AnimationEditorTest, RemoveButtonsShowWholeBesideTheScrollBar)
{
    AnimationTrack* walk = ETAnimationEditor::selectedTrack;
    for (int i = 0; i < 6; ++i)
        ETAnimationEditor::AddKeyframe(*walk);
    Frame();
    Frame();
    ImGuiWindow* keyframes = nullptr;
    for (ImGuiWindow* window : GImGui->Windows)
        if (window->Active && std::string(window->Name).find("/Keyframes") != std::string::npos)
            keyframes = window;
    ASSERT_NE(keyframes, nullptr);
    ASSERT_GT(keyframes->ScrollMax.y, 0.0f) << "the region scrolls";
    const ImGuiID remove = ImHashStr("X##0", 0, keyframes->ID);
    float widest = 0.0f;
    for (float y = keyframes->Pos.y + 1.0f; y < keyframes->Pos.y + 60.0f; y += 2.0f)
    {
        float hovered = 0.0f;
        for (float x = keyframes->Pos.x + keyframes->Size.x - 60.0f; x < keyframes->Pos.x + keyframes->Size.x;
             x += 1.0f)
        {
            Frame(ImVec2(x, y));
            if (GImGui->HoveredId == remove)
                hovered += 1.0f;
        }
        widest = std::max(widest, hovered);
    }
    EXPECT_GE(widest, 17.0f);
}

} // namespace
} // namespace EditorTest
