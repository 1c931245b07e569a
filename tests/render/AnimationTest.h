#pragma once

// AnimationTest: the sprite scene with a live event registry, an empty template table, a sound
// stand-in that records what it is asked to play, and a log of the steps' events, in one order.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SpriteSceneTest.h"
#include "engine/EventSubscription.h"
#include "engine/Events.h"
#include "engine/Sound.h"
#include "render/AnimationKeyframe.h"
#include "render/AnimationManager.h"
#include "render/AnimationTrack.h"
#include "render/Animator.h"

namespace VLMEngine::Testing
{

// One keyframe of a template made in code: the cell counted from 0.
struct Key
{
    uint32_t frame = 0;
    float time = 0.0f;
    std::string sound{};
    std::string event{};
};

class AnimationTest : public SpriteSceneTest
{
protected:
    void SetUp() override
    {
        SpriteSceneTest::SetUp();
        if (HasFatalFailure())
            return;
        events.Init();
        log.clear();
        AnimationKeyframe::soundStarter = &RecordSound;
        // A 4 x 2 grid of one-pixel cells: cells 0-3 on the top row, 4-7 below.
        WriteImage("grid.png", 4, 2, {red, green, blue, white, red, green, blue, white});
        TextureManager::aliases["grid"] = "grid.png";
        WriteImage("strip.png", 4, 1, {red, green, blue, white});
        TextureManager::aliases["strip"] = "strip.png";
        TextureManager::RebuildAliasList();
    }
    void TearDown() override
    {
        // Tracks first: their events' subscribers and the sheets they show must still be there.
        stepEvents.clear();
        AnimationManager().Shutdown();
        AnimationKeyframe::soundStarter = &Sound::Play;
        events.Shutdown();
        SpriteSceneTest::TearDown();
    }

    // A template stored under `name`.
    static AnimationTrack& Template(const std::string& name, bool loops, std::initializer_list<Key> keys,
                                    SpriteSource* sheet = nullptr)
    {
        auto track = std::make_unique<AnimationTrack>();
        track->name = name;
        track->loops = loops;
        track->sheet = sheet;
        for (const Key& key : keys)
            track->AddKeyframe(key.frame, key.time, key.sound, key.event);
        AnimationTrack& stored = *track;
        AnimationManager::animations.insert_or_assign(name, std::move(track));
        return stored;
    }

    // An object with a one-cell red Sprite and an Animator.
    Animator* MakeAnimated()
    {
        GameObject* object = Make({0.0f, 0.0f}, {1.0f, 1.0f}, "red");
        auto* animator = new Animator();
        object->AddComponent(animator);
        return animator;
    }
    static Sprite* SpriteOf(const Animator* animator) { return animator->GetOwner()->GetComponent<Sprite>(); }

    // Writes "event <NAME>" into the log at every post of each name.
    void LogEvents(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
        {
            stepEvents.push_back(std::make_unique<EventLogger>(name));
        }
    }

    static int RecordSound(const std::string& key, const std::string& owner, bool newInstance)
    {
        log.push_back("sound " + key + " for " + owner + (newInstance ? " (new)" : ""));
        return 0;
    }

    struct EventLogger
    {
        explicit EventLogger(std::string name) : name(name), subscription(name, this, &EventLogger::On) {}
        void On(const EventData&) { log.push_back("event " + name); }
        std::string name;
        EventSubscription subscription;
    };

    inline static std::vector<std::string> log;

    Events events;
    std::vector<std::unique_ptr<EventLogger>> stepEvents;
};

} // namespace VLMEngine::Testing
