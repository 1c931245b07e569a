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

void AnimationKeyframe::Begin() const
{
    if (!sound.empty())
        PlaySound();
    if (!event.empty())
    {
        // Copied first: a handler may edit or release this keyframe.
        const std::string name = event;
        Events::DispatchEvent(Events::FoldName(name), EventData{nullptr});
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
