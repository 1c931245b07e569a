#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/studio/StudioTypes.h"

namespace VLMEngine::Studio
{

// The content of a bank file: a JSON manifest of our own format.
//
//   {
//     "format": "ossivane-sound-bank", "version": 1,
//     "buses": ["bus:/", "bus:/SFX"],
//     "parameters": [{"name": "GameStatus", "minimum": 0, "maximum": 1, "default": 0, "pausesEvents": true}],
//     "events": [{"path": "event:/SFX/SFX_Collectible", "file": "Audio/SFX_Collectible.ogg",
//                 "bus": "bus:/SFX", "loop": false, "volume": 0.8, "pausesWithGame": true,
//                 "gains": [{"parameter": "Distance From Ink", "points": [[0, 1.0], [2, 0.3]]}]}]
//   }
//
// Every list may be missing (empty). An event's "file" is relative to the bank file's folder; its
// "bus" defaults to the master bus "bus:/", "loop" and "pausesWithGame" to false, "volume" to 1. A
// parameter's "default" defaults to its minimum; while a parameter marked "pausesEvents" is at 0.5 or
// above, the instances of events marked "pausesWithGame" stand still. A gain curve scales an event's
// volume by the parameter's value, linear between its points (x ascending), flat beyond the ends.
// Keys the reader does not know are ignored.
class BankManifest
{
public:
    struct GainCurve
    {
        std::string parameter;
        std::vector<std::pair<float, float>> points; // (parameter value, gain), at least one
    };
    struct Event
    {
        std::string path; // "event:/" and a name
        std::string file; // relative to the bank's folder
        std::string bus = "bus:/";
        bool loop = false;
        float volume = 1.0f;
        bool pausesWithGame = false;
        std::vector<GainCurve> gains;
    };
    struct Parameter
    {
        ParameterDescription description;
        bool pausesEvents = false;
    };

    std::vector<std::string> buses;
    std::vector<Parameter> parameters;
    std::vector<Event> events;

    // Reads the manifest from JSON text. On failure returns false and `error` (not null) says what is
    // wrong and where, naming `name` (the bank file) and the entry.
    bool Parse(const std::string& json, const std::string& name, std::string* error);

private:
    bool ParseChecked(const std::string& json, const std::string& name, std::string* error);
};

} // namespace VLMEngine::Studio
