#pragma once

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include <string>
#include <string_view>

namespace VLMEngine
{

// How deep arrays and objects may nest in any JSON the program reads or writes. Our files nest a
// dozen levels at most; the limit keeps every later walk over a document (printing, copying,
// comparing) far from the end of the stack, and a file nested deeper is refused with this message.
constexpr unsigned kMaxJsonDepth = 256;

// "it nests arrays and objects deeper than 256 levels"
std::string JsonTooDeepText();

// True when the JSON text nests arrays and objects deeper than `limit`. Counted on the text itself,
// without parsing and without recursion: brackets inside strings and comments do not count, and text
// that is not JSON at all is left for the parser to refuse.
bool JsonTextTooDeep(std::string_view text, unsigned limit = kMaxJsonDepth);

// The same for a value already in memory (an edited document about to be written), walked with a
// stack of its own.
bool JsonValueTooDeep(const rapidjson::Value& value, unsigned limit = kMaxJsonDepth);

} // namespace VLMEngine
