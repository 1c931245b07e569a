#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/MemberList.h"
#include "render/AnimationKeyframe.h"

namespace VLMEngine
{

class Animator;
class JsonObject;
class SpriteSource;

// One animation: a named, ordered list of keyframes on a sprite sheet. AnimationManager keeps one
// template per name; an Animator plays copies of them, and every update of a copy writes its current
// cell into the Sprite of the Animator's object.
class AnimationTrack
{
public:
    AnimationTrack() = default;
    // Every field copied; the keyframe records are shared with `other`, the list itself is not.
    AnimationTrack(const AnimationTrack& other) = default;
    AnimationTrack& operator=(const AnimationTrack&) = delete;

    // A new template from one track object ("Animation" + n) of Animations.json. Raises "Cannot find
    // keyframes while reading animation." without "Keyframes", the JsonObject errors for a missing or
    // mistyped member, and an error naming the track for an integer out of its range (a negative
    // "Weight", "Rows" or "Columns" below 1, a "Frame" below 1, anything above 4294967295).
    static std::unique_ptr<AnimationTrack> Read(const JsonObject& json);

    // Appends a new keyframe record; `frame` counts from 0.
    void AddKeyframe(uint32_t frame, float time, std::string sound, std::string event);

    // Starts from the first keyframe, beginning it (its sound, then its event) at once. Speed 0 means 1;
    // a negative speed plays backwards.
    void Play(float speed);

    // Advances by at most one keyframe (time left over beyond a keyframe is dropped), then shows the
    // current cell, whether the track plays or not. Clears `finished` first; sets it when a track that
    // does not loop runs off its end.
    void Update(float dt);

    // Stops from outside: the Animator deletes the track at its next update.
    void Stop()
    {
        playing = false;
        finished = true;
    }

    // Writes the current cell (and the track's sheet, when it has one) into the Sprite of the owner's
    // object. Nothing without an owner, an object, a Sprite or a keyframe.
    void Show() const;

    // The keyframe at `index`; null for a track without keyframes.
    const AnimationKeyframe* CurrentKeyframe() const;

    // "Name", "Loops", "Weight".
    static const MemberList& GetMembers();

    const std::string& GetName() const { return name; }
    void SetName(const std::string& value) { name = value; }
    bool GetLoops() const { return loops; }
    void SetLoops(bool value) { loops = value; }
    unsigned int GetWeight() const { return weight; }
    void SetWeight(unsigned int value) { weight = value; }

    std::string name;
    Animator* owner = nullptr; // the Animator holding this copy; null in a template
    bool loops = false;
    bool playing = false;
    // Set by the update in which a track that does not loop ran off its end (or by whoever stops it);
    // the Animator deletes finished tracks at its next update.
    bool finished = false;
    float speed = 0.0f;
    float time = 0.0f;             // spent in the current keyframe, already multiplied by speed
    uint32_t weight = 0;           // kept with the track and written back; playback does not use it
    uint32_t index = 0;            // the current keyframe
    SpriteSource* sheet = nullptr; // null: the Sprite keeps its own sheet
    std::vector<std::shared_ptr<AnimationKeyframe>> keyframes;

private:
    // Begins the keyframe at `index`, when there is one. The record is held during the call, since
    // the event's handlers may change this track's list.
    void BeginCurrent();
    // Ends a play that ran off an end without looping: index on `last`, stopped, finished.
    void Finish(uint32_t last);
};

} // namespace VLMEngine
