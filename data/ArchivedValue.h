#pragma once

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include <string>

namespace VLMEngine
{

// For the files written through a cereal archive that hold one named value (the scene list, the
// texture aliases), when the archive could not read one: parses `text` into `document` and answers the
// value named `name`, or null with `why` saying what is wrong in words a level designer can act on
// ("it is not valid JSON: ...", "it does not hold a JSON object", "it has no \"SceneList\"").
const rapidjson::Value* FindArchivedValue(rapidjson::Document& document, const std::string& text,
                                          const char* name, std::string& why);

} // namespace VLMEngine
