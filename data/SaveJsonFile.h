#pragma once

#include "data/CerealJson.h"

#include <cstdio>
#include <exception>
#include <sstream>
#include <string>

#include "data/Serialization.h"
#include "engine/Trace.h"

namespace VLMEngine
{

// Writes a JSON file that holds one object with one member, name: value, through a cereal JSON archive
// (four-space indentation), whole or not at all. The document cache is not touched: a document cached
// for the same path keeps what it holds. False, with the old file left as it was and the cause
// reported on standard error, when the value cannot be written (NaN, infinity) or the file cannot be.
template <typename T>
bool SaveJsonFile(const FileLocation& location, const std::string& name, const T& value)
{
    Trace::Message("Saving file '%s'", location.path.c_str());
    std::ostringstream text;
    try
    {
        // The archive finishes the root object when it is destroyed, so it lives in its own scope.
        cereal::JSONOutputArchive archive(text);
        archive(cereal::make_nvp(name, value));
    }
    catch (const std::exception& failure)
    {
        std::fprintf(stderr, "Ossivane: cannot save '%s': %s\n", location.path.c_str(), failure.what());
        return false;
    }
    return Serialization::WriteJsonText(location, text.str());
}

} // namespace VLMEngine
