#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/ISystem.h"
#include "render/AnimationTrack.h"

namespace VLMEngine
{

class JsonObject;

// The engine system that holds the animation templates: it reads every track of Animations.json at
// start-up and keeps them by name for the run. Templates are never played; Animators play copies,
// and the editor edits the templates in place.
class AnimationManager : public ISystem
{
public:
    AnimationManager() : ISystem("AnimationManager") {}

    // Reads animationFile. Raises when the file cannot be read or a track is malformed (see
    // AnimationTrack::Read); a file without "Animations" gives no templates.
    void Init() override;
    // Deletes every template; a keyframe record goes with its last track.
    void Shutdown() override;

    // Reads "Animation0", "Animation1", ... of the root's "Animations" into the table, stopping at the
    // first missing number. A track whose name is already stored replaces the earlier one.
    static void ReadAnimations(const JsonObject& root);

    inline static const std::string animationFile = "..\\Resources\\Data\\Animations.json";
    // The templates, by name (the order the editor shows and writes them in).
    inline static std::map<std::string, std::unique_ptr<AnimationTrack>> animations;
};

} // namespace VLMEngine
