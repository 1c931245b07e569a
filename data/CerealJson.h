#pragma once

// cereal's JSON archives with the program's one RapidJSON configuration, and the standard types that
// the game writes through them (lists of texts, maps of text to text). Include this header rather than
// cereal's own JSON header.

#include "data/RapidJsonConfig.h"

#include <rapidjson/ostreamwrapper.h>
#include <rapidjson/prettywriter.h>

// cereal ignores what its writer returns, and a writer that refuses NaN or infinity leaves a member
// without a value behind it, which reads back as broken or (for a one-element array) as an empty one.
// The archives' writer therefore raises instead, so that the save fails and no such file is written.
template <>
inline bool rapidjson::PrettyWriter<rapidjson::OStreamWrapper>::Double(double d)
{
    if (internal::Double(d).IsNanOrInf())
        throw ::VLMEngine::JsonInternalError("a number that JSON cannot hold (NaN or infinity)");
    PrettyPrefix(kNumberType);
    return Base::WriteDouble(d);
}

#include <cereal/archives/json.hpp>
#include <cereal/types/map.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>
