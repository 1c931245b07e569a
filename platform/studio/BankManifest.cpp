// The program's one RapidJSON configuration comes before any RapidJSON header.
#include "data/RapidJsonConfig.h"

#include "platform/studio/BankManifest.h"

#include <cmath>
#include <limits>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "data/JsonDepth.h"
#include "platform/FilePath.h"

namespace VLMEngine::Studio
{

namespace
{

using Json = rapidjson::Value;

// A number a float can hold: converting one beyond the float range is undefined.
bool FitsFloat(const Json& value)
{
    // The type test must come first, since GetDouble may only be called on a number. The limit is
    // compared as a double, before any narrowing: 1e39 is refused here instead of being converted.
    return value.IsNumber() &&
           std::fabs(value.GetDouble()) <= static_cast<double>(std::numeric_limits<float>::max());
}

constexpr const char* FormatName = "ossivane-sound-bank";
constexpr int FormatVersion = 1;

// Collects the first complaint with the place it was found.
class Checker
{
public:
    // Keeps a reference and a pointer, not copies, so the name and the error string must both
    // outlive the checker.
    Checker(const std::string& name, std::string* error) : name(name), error(error) {}

    // Always returns false, so a reader can report and give up in one statement. With name a.bank,
    // place buses[2] and complaint "must be a text" the message is 'a.bank': buses[2]: must be a
    // text; an empty place drops the middle part.
    bool Fail(const std::string& where, const std::string& what)
    {
        *error = "'" + name + "': " + (where.empty() ? "" : where + ": ") + what;
        return false;
    }

    // A missing optional key succeeds and leaves `out` untouched, so whatever the caller put there
    // beforehand serves as the default.
    bool String(const Json& object, const char* key, const std::string& where, std::string& out,
                bool required)
    {
        const auto member = object.FindMember(key);
        if (member == object.MemberEnd())
            return required ? Fail(where, std::string("\"") + key + "\" is missing") : true;
        if (!member->value.IsString())
            return Fail(where, std::string("\"") + key + "\" must be a text");
        // The length is passed along because a JSON text may contain an escaped zero character, at
        // which a plain C string would end.
        out.assign(member->value.GetString(), member->value.GetStringLength());
        return true;
    }

    bool Bool(const Json& object, const char* key, const std::string& where, bool& out)
    {
        const auto member = object.FindMember(key);
        if (member == object.MemberEnd())
            return true;
        if (!member->value.IsBool())
            return Fail(where, std::string("\"") + key + "\" must be true or false");
        out = member->value.GetBool();
        return true;
    }

    // Works like String for numbers: the caller presets `out` for an optional key, and a value of
    // the wrong type is refused even when the key is optional.
    bool Number(const Json& object, const char* key, const std::string& where, float& out, bool required)
    {
        const auto member = object.FindMember(key);
        if (member == object.MemberEnd())
            return required ? Fail(where, std::string("\"") + key + "\" is missing") : true;
        if (!FitsFloat(member->value))
            return Fail(where, std::string("\"") + key + "\" must be a finite number");
        out = static_cast<float>(member->value.GetDouble());
        return true;
    }

    bool Array(const Json& object, const char* key, const std::string& where, const Json*& out)
    {
        // Reset first because ParseChecked reuses one pointer for buses, parameters and events;
        // without this, a missing list would leave the previous one in place and its entries would
        // be read as the wrong kind.
        out = nullptr;
        const auto member = object.FindMember(key);
        if (member == object.MemberEnd())
            return true;
        if (!member->value.IsArray())
            return Fail(where, std::string("\"") + key + "\" must be a list");
        out = &member->value;
        return true;
    }

private:
    const std::string& name;
    std::string* error;
};

bool HasNamedPrefix(const std::string& path, const char* prefix)
{
    // A path shorter than the prefix compares unequal, so "bus" fails against "bus:/" without a
    // separate length test. The bare prefix passes, which the master bus relies on.
    const size_t length = std::char_traits<char>::length(prefix);
    return path.compare(0, length, prefix) == 0;
}

// Line and column of a byte offset, for syntax errors.
std::string Place(const std::string& json, size_t offset)
{
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < json.size(); ++i)
    {
        if (json[i] == '\n')
        {
            ++line;
            column = 1;
        }
        else
            ++column;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Appends each curve to the event only after all its points have passed. Curves accepted before a
// failure stay in `out`, but the caller then drops that event.
bool ReadGains(Checker& check, const Json& event, const std::string& where, BankManifest::Event& out)
{
    const Json* gains = nullptr;
    if (!check.Array(event, "gains", where, gains))
        return false;
    if (!gains)
        return true;
    for (rapidjson::SizeType g = 0; g < gains->Size(); ++g)
    {
        const Json& entry = (*gains)[g];
        const std::string at = where + ": gains[" + std::to_string(g) + "]";
        if (!entry.IsObject())
            return check.Fail(at, "must be an object");
        BankManifest::GainCurve curve;
        if (!check.String(entry, "parameter", at, curve.parameter, true))
            return false;
        const Json* points = nullptr;
        if (!check.Array(entry, "points", at, points))
            return false;
        // A missing list and an empty one are refused alike, which keeps the promise that a stored
        // curve has at least one point.
        if (!points || points->Empty())
            return check.Fail(at, "\"points\" must list at least one [value, gain] pair");
        for (rapidjson::SizeType p = 0; p < points->Size(); ++p)
        {
            const Json& point = (*points)[p];
            // The order of the tests matters: the entry must be known to be an array of exactly
            // two before its elements are indexed.
            if (!point.IsArray() || point.Size() != 2 || !FitsFloat(point[0]) || !FitsFloat(point[1]))
                return check.Fail(at, "points[" + std::to_string(p) +
                                          "] must be a [value, gain] pair of numbers");
            const float x = static_cast<float>(point[0].GetDouble());
            const float gain = static_cast<float>(point[1].GetDouble());
            if (!std::isfinite(x) || !std::isfinite(gain) || gain < 0.0f)
                return check.Fail(at, "points[" + std::to_string(p) +
                                          "] must be finite with a gain of 0 or more");
            // Only a falling value is refused. Two points may share a value: [1, 1.0] followed by
            // [1, 0.3] is accepted, while a point at 0.5 after them is not. The comparison uses
            // the values as narrowed to float, the same ones that are stored.
            if (!curve.points.empty() && x < curve.points.back().first)
                return check.Fail(at, "points must be listed by ascending value");
            curve.points.emplace_back(x, gain);
        }
        out.gains.push_back(std::move(curve));
    }
    return true;
}

} // namespace

// Wraps ParseChecked so that both ways of failing, a false result and an exception, end in the
// same cleanup: the caller finds three empty lists, not the entries read before the mistake.
bool BankManifest::Parse(const std::string& json, const std::string& name, std::string* error)
{
    try
    {
        if (ParseChecked(json, name, error))
            return true;
    }
    catch (const JsonInternalError& failure)
    {
        // Every value is checked for its type before it is read, so this is not expected; should it
        // happen all the same, the bank is refused like any other bad file.
        *error = "'" + name + "': " + failure.what();
    }
    buses.clear();
    parameters.clear();
    events.clear();
    return false;
}

bool BankManifest::ParseChecked(const std::string& json, const std::string& name, std::string* error)
{
    // Starts from empty lists, so one manifest object can be parsed into again without keeping
    // entries of the previous text.
    buses.clear();
    parameters.clear();
    events.clear();
    Checker check(name, error);

    // Nesting is measured on the raw text before parsing, because RapidJSON's parser recurses into
    // nested values by default and very deep input could exhaust the stack.
    if (JsonTextTooDeep(json))
        return check.Fail("", JsonTooDeepText());
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError())
        return check.Fail(Place(json, document.GetErrorOffset()),
                          rapidjson::GetParseError_En(document.GetParseError()));
    if (!document.IsObject())
        return check.Fail("", "a bank manifest must be a JSON object");

    // The format name is checked before the version and the lists, so a JSON file of some other
    // kind is reported as such and not as a bank with a broken entry.
    std::string format;
    if (!check.String(document, "format", "", format, true))
        return false;
    if (format != FormatName)
        return check.Fail("", "\"format\" is \"" + format + "\", not \"" + FormatName + "\"");
    float version = 0.0f;
    if (!check.Number(document, "version", "", version, true))
        return false;
    // The version is read as a number, so 1 and 1.0 both match, while 1.5 is refused.
    if (version != FormatVersion)
        return check.Fail("", "\"version\" " + std::to_string(version) + " is not supported (only " +
                                  std::to_string(FormatVersion) + ")");

    const Json* list = nullptr;
    if (!check.Array(document, "buses", "", list))
        return false;
    // The test of `list` covers a missing key, which then counts as an empty list; the parameter
    // and event loops do the same.
    for (rapidjson::SizeType i = 0; list && i < list->Size(); ++i)
    {
        const Json& bus = (*list)[i];
        const std::string where = "buses[" + std::to_string(i) + "]";
        if (!bus.IsString())
            return check.Fail(where, "must be a text");
        const std::string path(bus.GetString(), bus.GetStringLength());
        if (!HasNamedPrefix(path, "bus:/"))
            return check.Fail(where, "\"" + path + "\" does not start with bus:/");
        buses.push_back(path);
    }

    if (!check.Array(document, "parameters", "", list))
        return false;
    for (rapidjson::SizeType i = 0; list && i < list->Size(); ++i)
    {
        const Json& entry = (*list)[i];
        const std::string where = "parameters[" + std::to_string(i) + "]";
        if (!entry.IsObject())
            return check.Fail(where, "must be an object");
        Parameter parameter;
        ParameterDescription& d = parameter.description;
        if (!check.String(entry, "name", where, d.name, true) ||
            !check.Number(entry, "minimum", where, d.minimum, true) ||
            !check.Number(entry, "maximum", where, d.maximum, true))
            return false;
        if (d.name.empty())
            return check.Fail(where, "\"name\" is empty");
        // Equal limits are allowed and leave the parameter a single possible value.
        if (d.minimum > d.maximum)
            return check.Fail(where + " (\"" + d.name + "\")", "\"minimum\" is above \"maximum\"");
        // Preset before the optional "default" is read, so it has to follow the reading of
        // "minimum". With limits 2 and 5 and no default the value becomes 2; a default of 6 is
        // refused by the range test below.
        d.defaultValue = d.minimum;
        if (!check.Number(entry, "default", where, d.defaultValue, false) ||
            !check.Bool(entry, "pausesEvents", where, parameter.pausesEvents))
            return false;
        if (d.defaultValue < d.minimum || d.defaultValue > d.maximum)
            return check.Fail(where + " (\"" + d.name + "\")", "\"default\" lies outside its range");
        parameters.push_back(std::move(parameter));
    }

    if (!check.Array(document, "events", "", list))
        return false;
    for (rapidjson::SizeType i = 0; list && i < list->Size(); ++i)
    {
        const Json& entry = (*list)[i];
        std::string where = "events[" + std::to_string(i) + "]";
        if (!entry.IsObject())
            return check.Fail(where, "must be an object");
        Event event;
        if (!check.String(entry, "path", where, event.path, true))
            return false;
        // 7 is the length of "event:/", so the prefix with nothing after it is refused.
        if (!HasNamedPrefix(event.path, "event:/") || event.path.size() == 7)
            return check.Fail(where, "\"path\" must be event:/ followed by a name");
        where += " (\"" + event.path + "\")";
        // The chain stops at the first failure, so later checks cannot overwrite its message.
        // Optional keys that are absent keep the initial values of Event.
        if (!check.String(entry, "file", where, event.file, true) ||
            !check.String(entry, "bus", where, event.bus, false) ||
            !check.Bool(entry, "loop", where, event.loop) ||
            !check.Number(entry, "volume", where, event.volume, false) ||
            !check.Bool(entry, "pausesWithGame", where, event.pausesWithGame) ||
            !ReadGains(check, entry, where, event))
            return false;
        // The audio file name comes from data: it must stay inside the bank's folder.
        if (!IsSafeRelativeName(event.file, true))
            return check.Fail(where, "\"file\" \"" + event.file +
                                         "\" must be a relative name inside the bank's folder");
        if (!HasNamedPrefix(event.bus, "bus:/"))
            return check.Fail(where, "\"bus\" \"" + event.bus + "\" does not start with bus:/");
        // There is no upper limit here, so a volume above 1 is accepted as amplification.
        if (event.volume < 0.0f)
            return check.Fail(where, "\"volume\" must not be negative");
        events.push_back(std::move(event));
    }
    return true;
}

} // namespace VLMEngine::Studio
