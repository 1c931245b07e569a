#pragma once

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/DropDown.h"
#include "editor/EditorWindow.h"

namespace VLMEngine
{

class AnimationKeyframe;
class AnimationTrack;
class JsonObject;
class ModifiableMemberInternal;
class SpriteSource;

// The "Animation Editor" tab of the "Editor" window: edits the animation templates in place, their
// reflected members, the grid and texture of their sprite sheet and their keyframes. Copies of a template
// share its keyframe records, so keyframe edits show at once in every copy playing. Its Save writes every
// template back into Animations.json's document.
class ETAnimationEditor : public EditorWindow
{
public:
    ETAnimationEditor() : EditorWindow("Animation Editor") {}

    // Offers the texture aliases in the texture choice, and notes what the writer writes for the
    // templates as they were read, so that a save changes in the file only what was edited since.
    void Init() override;
    void Shutdown() override;
    void Draw() override;
    // Rewrites "Animations" in Animations.json's document and queues the file.
    void Save() override;

    // The alias names, in table order.
    static std::vector<std::string> CollectNames();

    // Sets a sheet's row or column count from an edited value; a count stays at least 1.
    static void SetGridCount(uint32_t& count, int edited);
    // The sheet of the chosen alias's file: the existing one with its own grid, or a new 1 x 1 sheet.
    static void ChooseTexture(AnimationTrack& track, const std::string& alias);
    // "Add Keyframe": the second cell, one second, no sound, no event.
    static void AddKeyframe(AnimationTrack& track);

    // Writes every template under "Animations" as "Animation0", "Animation1", ..., each keyframe under
    // "Keyframes" as "Frame1", "Frame2", ...: templates the document holds already at their places,
    // changed only where they changed since TakeLoadedAnimations (all of their members without it), new
    // ones after them in name order.
    static void WriteAnimations(JsonObject& root);
    // Notes the writer's output for the templates as they are now (see Init).
    static void TakeLoadedAnimations();
    // What the writer wrote for the templates as they were read; null before Init and after Shutdown.
    inline static std::unique_ptr<rapidjson::Document> loadedAnimations;
    inline static unsigned long loadedAnimationsReading = 0; // the reading of the file it stands for

    // Why a track may not be given that name (empty, or another track's), or empty when it may.
    static std::string NameProblem(const AnimationTrack& track, const std::string& name);

    // The template being edited; null at start. Templates live for the whole run.
    inline static AnimationTrack* selectedTrack = nullptr;
    // Why the last name typed for the selected track was refused; empty when it was not.
    inline static std::string nameProblem;
    // The texture choice: the alias names, followed as aliases are added.
    inline static DropDown TextureChoice;

private:
    static void Select(AnimationTrack* track);
    // The "Name" field of the track, which refuses a name that may not be used.
    static void EditName(AnimationTrack& track, ModifiableMemberInternal* const& member);
    void DrawList();
    void DrawProperties();
    static void DrawSheet(AnimationTrack& track);
    static void DrawKeyframes(AnimationTrack& track);
    // True when the keyframe's remove button was pressed.
    static bool DrawKeyframe(AnimationKeyframe& keyframe, int& counter);
    // Every template in name order under a new "Animations" of `root`.
    static void WriteAllAnimations(JsonObject& root);
};

} // namespace VLMEngine
