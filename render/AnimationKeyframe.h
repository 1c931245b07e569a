#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/MemberList.h"

namespace VLMEngine
{

// One step of an animation track: the sheet cell to show, how long it shows at speed 1, and the sound
// to start and the event to post when it begins. A template track and every copy of it share their
// keyframe records, so an edit of a keyframe's fields shows at once in every playing copy.
class AnimationKeyframe
{
public:
    AnimationKeyframe() = default;
    AnimationKeyframe(uint32_t frame, float time, std::string sound, std::string event);

    // Starts the sound, then posts the event at once with a null payload; either is skipped when empty.
    // The event's handlers run before this returns. `track` and `position` (counted from 0) say which
    // keyframe posted the event, should a handler find the payload it reads missing.
    void Begin(const std::string& track = {}, size_t position = 0) const;
    // Starts the sound for the owner "Keyframe"; an instance of the same sound already playing for that
    // owner is restarted rather than doubled.
    void PlaySound() const;

    // "Frame" (the cell counted from 1), "Time" (a slider from 0 to 2), "Sound", "Event".
    static const MemberList& GetMembers();

    // The cell as shown and stored in files: counted from 1. A 0 stores cell 0, as 1 does: there is
    // no cell before the first.
    unsigned int GetFrameNumber() const { return frame + 1; }
    void SetFrameNumber(unsigned int number) { frame = number > 0 ? number - 1 : 0; }
    float GetTime() const { return time; }
    void SetTime(float seconds) { time = seconds; }
    const std::string& GetSound() const { return sound; }
    void SetSound(const std::string& path) { sound = path; }
    const std::string& GetEvent() const { return event; }
    void SetEvent(const std::string& name) { event = name; }

    // Starts a sound: event key, owner name, whether a new instance is wanted; Sound::Play unless a
    // test records the calls instead.
    using SoundStarter = int (*)(const std::string& eventKey, const std::string& owner, bool newInstance);
    static SoundStarter soundStarter;

    uint32_t frame = 0; // the cell of the track's sheet, counted from 0
    float time = 0.0f;  // seconds at speed 1
    std::string sound;  // sound event key ("SFX/SFX_Player_Walk"); empty: none
    std::string event;  // event posted when the keyframe begins; empty: none
};

} // namespace VLMEngine
