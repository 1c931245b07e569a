/*
 * Lets the designer pick an animation track, edit its name, members, sprite sheet and keyframes,
 * and merges the result into the document of the animation file. Drawing edits the live tracks of
 * AnimationManager in place: the list sets selectedTrack and the properties pane works on it. Init
 * keeps a snapshot of the tracks in their written form, and a save writes them again and hands
 * both forms to the merge. The new form then becomes the snapshot for the next save.
 */
#include "editor/ETAnimationEditor.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include <imgui.h>

#include "data/EditValue.h"
#include "data/JsonMerge.h"
#include "data/JsonObject.h"
#include "data/MemberList.h"
#include "data/ModifiableMemberInternal.h"
#include "data/Serialization.h"
#include "editor/EditorPopupFlags.h"
#include "editor/EditorSaveReport.h"
#include "editor/EditorWidgets.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "render/AnimationKeyframe.h"
#include "render/AnimationManager.h"
#include "render/AnimationTrack.h"
#include "render/SpriteSource.h"
#include "render/SpriteSourceManager.h"
#include "render/TextureManager.h"

namespace VLMEngine
{

using namespace EditorWidgets;

std::vector<std::string> ETAnimationEditor::CollectNames()
{
    std::vector<std::string> names;
    for (const auto& [alias, file] : TextureManager::aliases)
        names.push_back(alias);
    return names;
}

void ETAnimationEditor::Init()
{
    TextureChoice.options = CollectNames();
    TakeLoadedAnimations();
}

// Once the snapshot is gone, WriteAnimations merges without a base and does not start a new one.
void ETAnimationEditor::Shutdown()
{
    loadedAnimations.reset();
}

namespace
{

// A JsonObject on the root of a document of the caller's own (not one of the cache).
JsonObject OnDocument(rapidjson::Document& document)
{
    JsonObject root;
    root.name = "animations";
    root.path = "";
    // Both pointers refer to the caller's document, so it must outlive the returned object. The
    // caller makes it a JSON object first, since members can only be added to one.
    root.value = &document;
    root.document = &document;
    return root;
}

} // namespace

// The snapshot is made by the same writer a save uses, so comparing the two shows changes to the
// tracks and not differences in how the file happens to be formatted.
void ETAnimationEditor::TakeLoadedAnimations()
{
    loadedAnimations = std::make_unique<rapidjson::Document>();
    loadedAnimations->SetObject();
    JsonObject root = OnDocument(*loadedAnimations);
    WriteAllAnimations(root);
    // Read now if nobody has yet, so that the reading is known; a file that cannot be read is the
    // save's to report.
    std::string unread;
    Serialization::FindDocument(AnimationManager::animationFile, 0, &unread);
    // Remembers which reading of the file the snapshot belongs to. WriteAnimations uses the
    // snapshot as its base only while this number still matches.
    loadedAnimationsReading = Serialization::ReadingOf(AnimationManager::animationFile);
}

// Merges three forms of the list: what the document holds, what the tracks wrote last time (base)
// and what they write now (freshList). The base stays null when there is no snapshot, when the
// document has been read again since, or when the snapshot has no list.
void ETAnimationEditor::WriteAnimations(JsonObject& root)
{
    rapidjson::Document fresh;
    fresh.SetObject();
    JsonObject freshRoot = OnDocument(fresh);
    WriteAllAnimations(freshRoot);
    const rapidjson::Value& freshList = fresh["Animations"];
    const rapidjson::Value* base = nullptr;
    if (loadedAnimations != nullptr && loadedAnimationsReading == Serialization::ReadingOf(root.path) &&
        loadedAnimations->HasMember("Animations"))
        base = &(*loadedAnimations)["Animations"];

    JsonMerge::Allocator& allocator = root.document->GetAllocator();
    const auto found = root.value->FindMember("Animations");
    if (found != root.value->MemberEnd() && found->value.IsObject())
        JsonMerge::MergeNamedList(found->value, base, freshList, "Animation", 0, allocator);
    else
    {
        root.Remove("Animations");
        // The list is deep-copied with the root document's allocator, because fresh and its memory
        // go away when this method returns.
        root.value->AddMember("Animations", rapidjson::Value(freshList, allocator), allocator);
    }
    // The document stands for the templates as they are now: the next save compares with them.
    if (loadedAnimations != nullptr)
    {
        // Has to come after the merge: base points into loadedAnimations and freshList into fresh,
        // and the swap exchanges their contents.
        loadedAnimations->Swap(fresh);
        loadedAnimationsReading = Serialization::ReadingOf(root.path);
    }
}

void ETAnimationEditor::Draw()
{
    DrawList();
    ImGui::SameLine();
    DrawProperties();
}

void ETAnimationEditor::DrawList()
{
    // An open add or remove popup changes the flags of the list, which is drawn all the same.
    const bool blocked = EditorPopupFlags::removePopupOpen || EditorPopupFlags::addPopupOpen;
    const float height = ImGui::GetContentRegionAvail().y - ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginGroup();
    if (ImGui::BeginChild("Sidebar", ImVec2(150.0f, height), true, ListFlags(blocked)))
    {
        OwnInputWhenFocused();
        // The place in the container serves as the entry's identifier, apart from the name shown.
        // The selection is compared by pointer, so renaming a track does not lose it.
        size_t place = 0;
        for (const auto& [name, track] : AnimationManager::animations)
            if (ListEntry(track->name, std::to_string(place++), track.get() == selectedTrack))
                Select(track.get());
    }
    ImGui::EndChild();
    ImGui::EndGroup();
}

void ETAnimationEditor::DrawProperties()
{
    const float height = ImGui::GetContentRegionAvail().y - ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginGroup();
    if (ImGui::BeginChild("Animation Properties", ImVec2(0.0f, height), false, 0))
    {
        OwnInputWhenFocused();
        if (AnimationTrack* track = selectedTrack)
        {
            for (ModifiableMemberInternal* const& member : AnimationTrack::GetMembers())
            {
                if (!member->visible)
                    continue;
                // The name takes its own path because it can be refused; other members are
                // accepted as edited and announced at once.
                if (member->name == "Name")
                    EditName(*track, member);
                else if (member->Edit(track))
                    Events::TriggerEvent("ModifiableMember Edited", member);
                ImGui::NewLine();
            }
            ImGui::Text("Sprite Source");
            if (track->sheet != nullptr)
                DrawSheet(*track);
            ImGui::NewLine();
            DrawKeyframes(*track);
        }
    }
    ImGui::EndChild();
    ImGui::EndGroup();
}

// The reason shown under the name field belongs to one track, so it is dropped when another is
// chosen. Clicking the selected track again keeps it.
void ETAnimationEditor::Select(AnimationTrack* track)
{
    if (track != selectedTrack)
        nameProblem.clear();
    selectedTrack = track;
}

// Returns the reason a name may not be used, or an empty string when it may. A name of spaces
// alone counts as empty. The track itself is skipped, since EditName calls this when the track
// already carries the new name. The comparison is exact, so "Run" and "run" can both exist.
std::string ETAnimationEditor::NameProblem(const AnimationTrack& track, const std::string& name)
{
    // Tracks are found and written by name: an empty one cannot be found, and of two alike only one
    // would be read back.
    if (name.find_first_not_of(' ') == std::string::npos)
        return "Name cannot be empty!";
    for (const auto& [key, other] : AnimationManager::animations)
        if (other.get() != &track && other->name == name)
            return "Animation of this name already exists!";
    return {};
}

void ETAnimationEditor::EditName(AnimationTrack& track, ModifiableMemberInternal* const& member)
{
    // The field edits the track's name in place; a name that may not be used is put back at once, while
    // the field keeps what was typed and the reason shows below it.
    const std::string before = track.name;
    if (member->Edit(&track))
    {
        nameProblem = NameProblem(track, track.name);
        if (nameProblem.empty())
            Events::TriggerEvent("ModifiableMember Edited", member);
        else
            track.name = before;
    }
    // Drawn outside the edit branch so that the reason stays visible on later frames, until an
    // accepted edit or another selection clears it.
    if (!nameProblem.empty())
        ImGui::TextColored(ProblemColour, "%s", nameProblem.c_str());
}

// Clamps before the cast: a typed 0 or -3 becomes 1, whereas a negative number cast directly would
// turn into a huge unsigned count.
void ETAnimationEditor::SetGridCount(uint32_t& count, int edited)
{
    count = static_cast<uint32_t>(std::max(edited, 1));
}

void ETAnimationEditor::DrawSheet(AnimationTrack& track)
{
    SpriteSource& sheet = *track.sheet;
    int rows = static_cast<int>(sheet.rows);
    if (ImGui::InputInt("Rows", &rows, 1, 100))
        SetGridCount(sheet.rows, rows);
    int columns = static_cast<int>(sheet.columns);
    if (ImGui::InputInt("Columns", &columns, 1, 100))
        SetGridCount(sheet.columns, columns);

    // Aliases added meanwhile are offered at once.
    TextureChoice.options = TextureManager::aliasNames;
    // The one TextureChoice serves whichever track is selected, so it is set from the current
    // sheet on each draw.
    TextureChoice.SetChoice(sheet.name);
    // Keep this last: ChooseTexture points track.sheet elsewhere, while the local sheet reference
    // stays with the previous one.
    if (EditValue("Texture", TextureChoice))
        ChooseTexture(track, TextureChoice.SelectedText());
}

// An alias that TextureManager does not list leaves the track's sheet as it was. Otherwise the
// sheet is requested with a grid of 1 by 1.
void ETAnimationEditor::ChooseTexture(AnimationTrack& track, const std::string& alias)
{
    if (TextureManager::aliases.find(alias) == TextureManager::aliases.end())
        return;
    track.sheet = SpriteSourceManager::GetOrCreate(alias, 1, 1);
}

void ETAnimationEditor::DrawKeyframes(AnimationTrack& track)
{
    ImGui::BeginGroup();
    // Room below for the button and the spacing before it. A track whose fields fill the region still
    // gets a few rows of keyframes; the region then scrolls to the button.
    const float height = std::max(ImGui::GetContentRegionAvail().y - ImGui::GetFrameHeightWithSpacing(),
                                  4.0f * ImGui::GetFrameHeightWithSpacing());
    if (ImGui::BeginChild("Keyframes", ImVec2(0.0f, height), true, 0))
    {
        OwnInputWhenFocused();
        int counter = 0;
        // The index advances only when nothing was erased, because erasing moves the next keyframe
        // into place i. With three keyframes and the second removed at i = 1, the former third is
        // drawn next, still at i = 1.
        for (size_t i = 0; i < track.keyframes.size();)
        {
            // Held while drawn: the list may lose it below.
            const std::shared_ptr<AnimationKeyframe> keyframe = track.keyframes[i];
            if (DrawKeyframe(*keyframe, counter))
            {
                track.keyframes.erase(track.keyframes.begin() + static_cast<std::ptrdiff_t>(i));
                EngineState::editorUnsavedChanges = true;
            }
            else
                ++i;
        }
    }
    ImGui::EndChild();
    if (ImGui::Button("Add Keyframe"))
    {
        AddKeyframe(track);
        EngineState::editorUnsavedChanges = true;
    }
    ImGui::EndGroup();
}

// Draws one keyframe and returns whether its remove button was pressed; the caller does the
// erasing, so the keyframe stays valid throughout. The counter is shown one higher, making the
// first keyframe #1. Neither this method nor its caller advances it directly, so the numbering
// relies on RemoveButton.
bool ETAnimationEditor::DrawKeyframe(AnimationKeyframe& keyframe, int& counter)
{
    ImGui::Text("Keyframe #%d", counter + 1);
    const bool pressed = RemoveButton(counter);
    for (ModifiableMemberInternal* const& member : AnimationKeyframe::GetMembers())
    {
        if (!member->visible)
            continue;
        if (member->Edit(&keyframe))
            Events::TriggerEvent("ModifiableMember Edited", member);
    }
    ImGui::NewLine();
    return pressed;
}

void ETAnimationEditor::AddKeyframe(AnimationTrack& track)
{
    track.AddKeyframe(1, 1.0f, std::string(), std::string());
}

// Rebuilds the whole list from the live tracks. Entries are numbered from 0 and keyframes from 1,
// so a first track with two keyframes gives "Animation0" holding "Frame1" and "Frame2". The
// numbers are places, not identities: removing the first keyframe makes the second one "Frame1".
void ETAnimationEditor::WriteAllAnimations(JsonObject& root)
{
    root.Remove("Animations");
    JsonObject list = root.AddObject("Animations");
    int n = 0;
    for (const auto& [name, track] : AnimationManager::animations)
    {
        JsonObject entry = list.AddObject("Animation" + std::to_string(n++));
        for (ModifiableMemberInternal* const& member : AnimationTrack::GetMembers())
            member->Save(track.get(), entry);
        // A track without a sheet gets no "SpriteSource" entry, while "Keyframes" is written even
        // when it is empty.
        if (const SpriteSource* sheet = track->sheet)
        {
            JsonObject source = entry.AddObject("SpriteSource");
            source.Add("Rows", static_cast<unsigned int>(sheet->rows));
            source.Add("Columns", static_cast<unsigned int>(sheet->columns));
            source.Add("Texture", sheet->name);
        }
        JsonObject keyframes = entry.AddObject("Keyframes");
        int m = 1;
        for (const std::shared_ptr<AnimationKeyframe>& keyframe : track->keyframes)
        {
            JsonObject frame = keyframes.AddObject("Frame" + std::to_string(m++));
            for (ModifiableMemberInternal* const& member : AnimationKeyframe::GetMembers())
                member->Save(keyframe.get(), frame);
        }
    }
}

void ETAnimationEditor::Save()
{
    const std::string& path = AnimationManager::animationFile;
    try
    {
        JsonObject root(path, 0);
        WriteAnimations(root);
        // Reached only when the merge did not throw, so a failure there queues nothing and is
        // reported with its reason instead.
        Serialization::QueueSave(path, 0);
    }
    catch (const std::exception& failure)
    {
        EditorSaveReport::Fail("the animations were not saved to '" + path + "': " + failure.what());
    }
}

} // namespace VLMEngine
