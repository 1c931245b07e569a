/*
 * Fills the table of animation templates from one JSON file. Init opens the file and hands its
 * root to ReadAnimations, which walks the numbered entries and lets AnimationTrack::Read build
 * each track. A failure inside any entry leaves Init as a single runtime_error that starts with
 * the file's name.
 */
#include "render/AnimationManager.h"

#include <stdexcept>

#include "data/JsonObject.h"

namespace VLMEngine
{

void AnimationManager::Init()
{
    const JsonObject root(animationFile, 0);
    if (root.value == nullptr)
        throw std::runtime_error("The animations cannot be read: " + animationFile +
                                 " is missing, empty, broken or not a JSON object");
    try
    {
        ReadAnimations(root);
    }
    catch (const std::exception& error)
    {
        // As the archetypes' errors are: the file, then the animation and member and what is wrong.
        throw std::runtime_error("The animations in '" + animationFile + "' cannot be read: " + error.what());
    }
}

void AnimationManager::Shutdown()
{
    animations.clear();
}

void AnimationManager::ReadAnimations(const JsonObject& root)
{
    if (!root.Has("Animations"))
        return;
    const JsonObject list = root.GetObject("Animations");
    for (int n = 0;; ++n)
    {
        const std::string key = "Animation" + std::to_string(n);
        // Numbers must run without a gap: with Animation0, Animation1 and Animation3, the last is
        // not read.
        if (!list.Has(key))
            break;
        const JsonObject entry = list.GetObject(key);
        std::unique_ptr<AnimationTrack> track = AnimationTrack::Read(entry);
        // Copied out, so the key does not refer into the track being handed over.
        const std::string name = track->name;
        animations.insert_or_assign(name, std::move(track));
    }
}

} // namespace VLMEngine
