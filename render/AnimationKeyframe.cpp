#include "render/AnimationKeyframe.h"

#include <utility>

#include "data/NeoMember.h"
#include "engine/Events.h"
#include "engine/Sound.h"

namespace VLMEngine
{

AnimationKeyframe::SoundStarter AnimationKeyframe::soundStarter = &Sound::Play;

AnimationKeyframe::AnimationKeyframe(uint32_t frame, float time, std::string sound, std::string event)
    : frame(frame), time(time), sound(std::move(sound)), event(std::move(event))
{
}

void AnimationKeyframe::Begin(const std::string& track, size_t position) const
{
    if (!sound.empty())
        PlaySound();
    if (!event.empty())
    {
        // Copied first: a handler may edit or release this keyframe.
        const std::string name = event;
        // The name is a designer's: it may be one the game posts with a payload, which handlers then
        // find missing; the trace of that says where the name was typed.
        const std::string origin =
            "keyframe " + std::to_string(position + 1) + " of the animation \"" + track + "\"";
        Events::DispatchEvent(Events::FoldName(name), EventData::Empty(origin.c_str()));
    }
}

void AnimationKeyframe::PlaySound() const
{
    soundStarter(sound, "Keyframe", false);
}

const MemberList& AnimationKeyframe::GetMembers()
{
    static const MemberList list = []
    {
        static NeoMember frame("Frame", &AnimationKeyframe::GetFrameNumber,
                               &AnimationKeyframe::SetFrameNumber);
        static NeoMember time("Time", &AnimationKeyframe::GetTime, &AnimationKeyframe::SetTime,
                              EditSettings{2.0f, 0.0f, EditFlags::Slider});
        static NeoMember sound("Sound", &AnimationKeyframe::GetSound, &AnimationKeyframe::SetSound);
        static NeoMember event("Event", &AnimationKeyframe::GetEvent, &AnimationKeyframe::SetEvent);
        return MemberList{&frame, &time, &sound, &event};
    }();
    return list;
}

} // namespace VLMEngine
