// The program's one RapidJSON configuration comes before any RapidJSON header.
#include "data/RapidJsonConfig.h"

#include "data/ArchivedValue.h"

#include <rapidjson/error/en.h>

namespace VLMEngine
{

// The returned pointer refers into `document`, so the caller keeps `document` alive and unparsed
// for as long as the value is used.
const rapidjson::Value* FindArchivedValue(rapidjson::Document& document, const std::string& text,
                                          const char* name, std::string& why)
{
    document.Parse(text.data(), text.size());
    if (document.HasParseError())
    {
        why = std::string("it is not valid JSON: ") + rapidjson::GetParseError_En(document.GetParseError()) +
              " (at character " + std::to_string(document.GetErrorOffset()) + ")";
        return nullptr;
    }
    // FindMember may be called on an object alone, so valid JSON such as `[1]` or `5` has to leave
    // here.
    if (!document.IsObject())
    {
        why = "it does not hold a JSON object";
        return nullptr;
    }
    // With two members of this name, the first is answered.
    const auto found = document.FindMember(name);
    if (found == document.MemberEnd())
    {
        why = std::string("it has no \"") + name + "\"";
        return nullptr;
    }
    return &found->value;
}

} // namespace VLMEngine
