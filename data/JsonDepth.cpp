/*
 * Measures how deep JSON nests, once on raw text and once on a value in memory, and gives the text
 * for refusing it. Both counts agree: `[[1]]` has depth 2, passes a limit of 2 and fails a limit
 * of 1.
 */
#include "data/JsonDepth.h"

#include <utility>
#include <vector>

namespace VLMEngine
{

std::string JsonTooDeepText()
{
    return "it nests arrays and objects deeper than " + std::to_string(kMaxJsonDepth) + " levels";
}

bool JsonTextTooDeep(std::string_view text, unsigned limit)
{
    unsigned depth = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '"')
        {
            // To the closing quote; an escaped quote does not close the string.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
        }
        else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/')
        {
            // `i` stops on the newline, or at the end of the text when there is none, and the loop
            // steps on.
            const size_t end = text.find('\n', i);
            i = end == std::string_view::npos ? text.size() : end;
        }
        else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*')
        {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 1;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > limit)
                return true;
        }
        else if ((c == ']' || c == '}') && depth > 0)
        {
            // The test for a depth above 0 keeps a stray closing bracket from wrapping the
            // unsigned count.
            --depth;
        }
    }
    return false;
}

bool JsonValueTooDeep(const rapidjson::Value& value, unsigned limit)
{
    // Each entry: a value and the depth of the arrays and objects holding it, itself included.
    std::vector<std::pair<const rapidjson::Value*, unsigned>> pending;
    pending.emplace_back(&value, 0u);
    while (!pending.empty())
    {
        // A copy, since pop_back destroys the entry.
        const auto [current, outer] = pending.back();
        pending.pop_back();
        if (!current->IsArray() && !current->IsObject())
            continue;
        const unsigned depth = outer + 1;
        if (depth > limit)
            return true;
        if (current->IsArray())
            for (const rapidjson::Value& element : current->GetArray())
                pending.emplace_back(&element, depth);
        else
            for (const auto& member : current->GetObject())
                pending.emplace_back(&member.value, depth);
    }
    return false;
}

} // namespace VLMEngine
