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
// for the same path keeps what it holds. False, with the old file left as it was, when the value cannot
// be written (NaN, infinity) or the file cannot be; the cause, naming the file, goes to `error` when it
// is not null and to standard error otherwise.
template <typename T>
bool SaveJsonFile(const FileLocation& location, const std::string& name, const T& value,
                  std::string* error = nullptr)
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
        const std::string message = "cannot save '" + location.path + "': " + failure.what();
        if (error)
            *error = message;
        else
            std::fprintf(stderr, "Ossivane: %s\n", message.c_str());
        return false;
    }
    return Serialization::WriteJsonText(location, text.str(), error);
}

} // namespace VLMEngine
