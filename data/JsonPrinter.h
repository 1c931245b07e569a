#pragma once

#include "data/RapidJsonConfig.h"

#include <rapidjson/fwd.h>

#include <cstddef>
#include <string>

namespace VLMEngine
{

// The one text form of the game's data files (scenes, archetypes, animations), as the editor writes them
// and as they are checked in, so that a save changes only the lines of what was edited:
// - four spaces of indentation per level, ": " after a key, members and elements in document order;
// - an object or array that holds only numbers, texts, booleans, nulls and arrays of those is written
//   on one line ({"Scale": [64, 64], "Texture": "Rock"}, items separated by ", ") when that line,
//   indentation included, fits in 110 characters; everything else has one member or element a line;
// - numbers as RapidJSON writes them: integers as integers, other numbers in the shortest form that
//   reads back to the same double ("0.1", "1.0");
// - the root object always spread over lines, and a line feed after its closing brace.
class JsonPrinter
{
public:
    static constexpr size_t kLineWidth = 110;

    // The text of `root`; false (text unspecified) when it holds a number JSON cannot hold (NaN,
    // infinity). The caller keeps nesting within what the readers accept.
    static bool Print(const rapidjson::Value& root, std::string& text);

private:
    static bool IsFlat(const rapidjson::Value& value);
    static bool AppendScalar(const rapidjson::Value& value, std::string& text);
    static bool AppendInline(const rapidjson::Value& value, std::string& text);
    static bool Append(const rapidjson::Value& value, size_t indent, bool spread, std::string& text);
};

} // namespace VLMEngine
