/*
 * Builds animation templates from JSON and steps playing copies through their keyframes. Read
 * checks the integers through ReadCount and appends the keyframes in the order of their numbers.
 * Play begins the first keyframe; after that each Update adds scaled time, moves the index by at
 * most one, begins the keyframe it lands on and has Show write the cell into the owner's Sprite.
 * The keyframe list may shrink between or during these calls, so the index is checked against the
 * current size before it is used.
 */
#include "render/AnimationTrack.h"

#include "data/JsonObject.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "data/NeoMember.h"
#include "objects/GameObject.h"
#include "render/Animator.h"
#include "render/Sprite.h"
#include "render/SpriteSourceManager.h"
#include "render/TextureManager.h"

namespace VLMEngine
{

namespace
{

// An integer member that the writer puts out unsigned. Any integer form is accepted, so that what
// was written reads back whatever its size; one outside [minimum, 4294967295] is refused with a
// message naming the track, and a member that is missing or not an integer raises the accessor's
// own error.
uint32_t ReadCount(const JsonObject& json, const char* member, const std::string& track, uint32_t minimum)
{
    const rapidjson::Value* value = nullptr;
    if (json.value != nullptr && json.value->IsObject())
    {
        const auto found = json.value->FindMember(member);
        if (found != json.value->MemberEnd())
            value = &found->value;
    }
    // A number written with a fraction, such as 2.0, is parsed as a double and so ends here too.
    if (value == nullptr || !(value->IsInt64() || value->IsUint64()))
        return static_cast<uint32_t>(json.Get<int>(member)); // raises: missing or not an integer

    // Signed values are compared as signed, so that -1 fails a minimum of 0 instead of wrapping to
    // a huge count. The unsigned branch is reached only by values too large for int64_t.
    const bool inRange = value->IsInt64() ? value->GetInt64() >= static_cast<int64_t>(minimum) &&
                                                value->GetInt64() <= std::numeric_limits<uint32_t>::max()
                                          : value->GetUint64() >= minimum &&
                                                value->GetUint64() <= std::numeric_limits<uint32_t>::max();
    if (!inRange)
    {
        const std::string shown =
            value->IsInt64() ? std::to_string(value->GetInt64()) : std::to_string(value->GetUint64());
        throw std::runtime_error("Animation \"" + track + "\": \"" + member + "\" in " + json.name + " is " +
                                 shown + ", outside " + std::to_string(minimum) + " to 4294967295");
    }
    // The value is at most 4294967295 by now, so neither cast loses anything.
    return static_cast<uint32_t>(value->IsInt64() ? value->GetInt64()
                                                  : static_cast<int64_t>(value->GetUint64()));
}

} // namespace

std::unique_ptr<AnimationTrack> AnimationTrack::Read(const JsonObject& json)
{
    auto track = std::make_unique<AnimationTrack>();
    // Read before the counts, since ReadCount's messages name the track.
    track->name = json.Get<std::string>("Name");
    track->loops = json.Get<bool>("Loops");
    track->weight = ReadCount(json, "Weight", track->name, 0);

    if (json.Has("SpriteSource"))
    {
        const JsonObject source = json.GetObject("SpriteSource");
        const std::string alias = source.Get<std::string>("Texture");
        // A sheet that already exists for the alias's file keeps its grid; only a new one takes the
        // grid written here.
        const auto existing = SpriteSourceManager::sources.find(TextureManager::AliasPath(alias));
        // Rows and Columns are not looked at in this case, so they may even be absent.
        if (existing != SpriteSourceManager::sources.end())
            track->sheet = existing->second.get();
        else
        {
            const uint32_t rows = ReadCount(source, "Rows", track->name, 1);
            const uint32_t columns = ReadCount(source, "Columns", track->name, 1);
            // Columns go before rows in this call, the reverse of the order they are read in.
            track->sheet = SpriteSourceManager::GetOrCreate(alias, columns, rows);
        }
    }

    if (!json.Has("Keyframes"))
        throw std::runtime_error("Cannot find keyframes while reading animation.");
    const JsonObject keyframes = json.GetObject("Keyframes");
    // Frames are numbered from 1, while the animations start at 0. An empty "Keyframes" object is
    // accepted and gives a track without keyframes, which playback copes with.
    for (int n = 1;; ++n)
    {
        const std::string key = "Frame" + std::to_string(n);
        if (!keyframes.Has(key))
            break;
        const JsonObject keyframe = keyframes.GetObject(key);
        // The file counts cells from 1, so Frame 1 becomes cell 0. The minimum of 1 keeps the
        // subtraction from wrapping.
        const uint32_t frame = ReadCount(keyframe, "Frame", track->name, 1) - 1;
        const float time = keyframe.Get<float>("Time");
        std::string sound = keyframe.Has("Sound") ? keyframe.Get<std::string>("Sound") : std::string();
        std::string event = keyframe.Has("Event") ? keyframe.Get<std::string>("Event") : std::string();
        track->AddKeyframe(frame, time, std::move(sound), std::move(event));
    }
    return track;
}

void AnimationTrack::AddKeyframe(uint32_t frame, float time, std::string sound, std::string event)
{
    keyframes.push_back(std::make_shared<AnimationKeyframe>(frame, time, std::move(sound), std::move(event)));
}

void AnimationTrack::Play(float newSpeed)
{
    index = 0;
    BeginCurrent();
    // Written after the first keyframe's event handlers have run, so whatever a handler set in
    // these fields of this track is replaced.
    time = 0.0f;
    speed = newSpeed == 0.0f ? 1.0f : newSpeed;
    playing = true;
    finished = false;
}

void AnimationTrack::Update(float dt)
{
    // Cleared even when the track is not playing, so the flag must be looked at before the next
    // Update.
    finished = false;
    if (playing)
    {
        if (keyframes.empty())
        {
            // Nothing to step through: a track that does not loop has run off its end at once.
            if (!loops)
                Finish(0);
        }
        else
        {
            // Only valid because the list is not empty here: size() - 1 would wrap for an empty
            // one.
            const auto last = static_cast<uint32_t>(keyframes.size() - 1);
            if (index > last)
                index = last; // the list was shortened under the track
            time += speed * dt;
            if (speed < 0.0f && time < 0.0f)
            {
                time = 0.0f;
                if (index > 0)
                    --index;
                else if (loops)
                    index = last;
                else
                {
                    Finish(0);
                    Show();
                    return;
                }
                BeginCurrent();
            }
            else if (speed > 0.0f && time > keyframes[index]->time)
            {
                // With a keyframe time of 0.1, speed 1 and steps of 0.04, the third update reaches
                // 0.12 and moves on, and the extra 0.02 is lost. At speed 2 the second update
                // already does, at 0.16.
                time = 0.0f;
                if (index < last)
                    ++index;
                else if (loops)
                    index = 0;
                else
                {
                    // The last keyframe is not begun again, so its sound and event do not repeat;
                    // its cell stays on show.
                    Finish(last);
                    Show();
                    return;
                }
                // Index and time are settled first, so the event's handlers find the track already
                // on its new keyframe.
                BeginCurrent();
            }
        }
    }
    // Runs for a stopped track as well, so an edit to a shared keyframe still reaches the Sprite.
    Show();
}

void AnimationTrack::Show() const
{
    if (owner == nullptr || owner->GetOwner() == nullptr)
        return;
    Sprite* sprite = owner->GetOwner()->GetComponent<Sprite>();
    if (sprite == nullptr)
        return;
    // The sheet is written even when the track has no keyframes; only the cell needs one.
    if (sheet != nullptr)
        sprite->source = sheet;
    if (const AnimationKeyframe* keyframe = CurrentKeyframe())
        sprite->frame = static_cast<int>(keyframe->frame);
}

const AnimationKeyframe* AnimationTrack::CurrentKeyframe() const
{
    if (keyframes.empty())
        return nullptr;
    // An index past the end gives the last keyframe and is itself left unchanged: index 4 in a
    // list of three shows the third.
    return keyframes[index < keyframes.size() ? index : keyframes.size() - 1].get();
}

const MemberList& AnimationTrack::GetMembers()
{
    // The list holds the addresses of these members, so they are static too and outlive the
    // lambda.
    static const MemberList list = []
    {
        static NeoMember name("Name", &AnimationTrack::GetName, &AnimationTrack::SetName);
        static NeoMember loops("Loops", &AnimationTrack::GetLoops, &AnimationTrack::SetLoops);
        static NeoMember weight("Weight", &AnimationTrack::GetWeight, &AnimationTrack::SetWeight);
        return MemberList{&name, &loops, &weight};
    }();
    return list;
}

void AnimationTrack::BeginCurrent()
{
    if (index >= keyframes.size())
        return;
    const std::shared_ptr<AnimationKeyframe> keyframe = keyframes[index];
    keyframe->Begin(name, index);
}

// Unlike Stop(), this also places the index, so the cell at the end that was reached remains the
// current one.
void AnimationTrack::Finish(uint32_t last)
{
    index = last;
    playing = false;
    finished = true;
}

} // namespace VLMEngine
