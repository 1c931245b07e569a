/*
 * Serialises a RapidJSON value into indented text by walking it recursively and appending to one
 * shared string. Print starts the walk at the root. At each object or array, Append first tries
 * the one-line form through AppendInline, measures it in the output itself, and falls back to one
 * item a line. Scalars and member names both end in AppendScalar, whose failure passes straight up
 * through every caller and leaves the text partly written.
 */
#include "data/JsonPrinter.h"

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace VLMEngine
{

namespace
{

bool IsScalar(const rapidjson::Value& value)
{
    return !value.IsObject() && !value.IsArray();
}

// An empty array counts as one too, since no element fails the test.
bool IsScalarArray(const rapidjson::Value& value)
{
    if (!value.IsArray())
        return false;
    for (const rapidjson::Value& element : value.GetArray())
        if (!IsScalar(element))
            return false;
    return true;
}

// Finds only line feeds the printer itself wrote, because those inside strings are escaped as \n
// by the writer.
size_t LineStart(const std::string& text)
{
    const size_t feed = text.rfind('\n');
    return feed == std::string::npos ? 0 : feed + 1;
}

} // namespace

bool JsonPrinter::Print(const rapidjson::Value& root, std::string& text)
{
    text.clear();
    // Spreading is forced for the root alone, but an empty root still comes out as {} or [].
    if (!Append(root, 0, true, text))
        return false;
    text += '\n';
    return true;
}

// Arrays may nest one level inside an object but not inside an array: {"A": [1, 2]} is flat, [[1,
// 2], [3, 4]] is not and gets a line per pair.
bool JsonPrinter::IsFlat(const rapidjson::Value& value)
{
    if (value.IsArray())
        return IsScalarArray(value);
    if (!value.IsObject())
        return true;
    for (const auto& member : value.GetObject())
        if (!IsScalar(member.value) && !IsScalarArray(member.value))
            return false;
    return true;
}

bool JsonPrinter::AppendScalar(const rapidjson::Value& value, std::string& text)
{
    // RapidJSON's own writer, so that texts are escaped and numbers written exactly as it does.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // Fails on NaN or infinity, before anything reaches the text.
    if (!value.Accept(writer))
        return false;
    text.append(buffer.GetString(), buffer.GetSize());
    return true;
}

bool JsonPrinter::AppendInline(const rapidjson::Value& value, std::string& text)
{
    if (value.IsArray())
    {
        text += '[';
        bool first = true;
        for (const rapidjson::Value& element : value.GetArray())
        {
            if (!first)
                text += ", ";
            first = false;
            if (!AppendInline(element, text))
                return false;
        }
        text += ']';
        return true;
    }
    if (value.IsObject())
    {
        text += '{';
        bool first = true;
        for (const auto& member : value.GetObject())
        {
            if (!first)
                text += ", ";
            first = false;
            if (!AppendScalar(member.name, text))
                return false;
            text += ": ";
            if (!AppendInline(member.value, text))
                return false;
        }
        text += '}';
        return true;
    }
    return AppendScalar(value, text);
}

bool JsonPrinter::Append(const rapidjson::Value& value, size_t indent, bool spread, std::string& text)
{
    if (IsScalar(value))
        return AppendScalar(value, text);
    const bool empty = value.IsObject() ? value.ObjectEmpty() : value.Empty();
    if (empty)
    {
        text += value.IsObject() ? "{}" : "[]";
        return true;
    }
    if (!spread && IsFlat(value))
    {
        const size_t before = text.size();
        if (!AppendInline(value, text))
            return false;
        // The key and indentation are already in the text, so they count: at indent 4, "Scale":
        // [64, 64] measures 4 + 9 + 8 = 21. A comma added afterwards by the caller does not.
        if (text.size() - LineStart(text) <= kLineWidth)
            return true;
        // Drops only the one-line attempt; the key before it stays.
        text.resize(before);
    }

    const std::string inner(indent + 4, ' ');
    text += value.IsObject() ? "{\n" : "[\n";
    bool first = true;
    const auto separate = [&]
    {
        // The comma is written ahead of each later item, so none trails the last.
        if (!first)
            text += ",\n";
        first = false;
        text += inner;
    };
    if (value.IsObject())
        for (const auto& member : value.GetObject())
        {
            separate();
            if (!AppendScalar(member.name, text))
                return false;
            text += ": ";
            if (!Append(member.value, indent + 4, false, text))
                return false;
        }
    else
        for (const rapidjson::Value& element : value.GetArray())
        {
            separate();
            if (!Append(element, indent + 4, false, text))
                return false;
        }
    text += '\n';
    // Aligns the closing bracket with the line that opened it.
    text.append(indent, ' ');
    text += value.IsObject() ? '}' : ']';
    return true;
}

} // namespace VLMEngine
