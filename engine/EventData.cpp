#include "engine/EventData.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_set>

namespace
{

// A type's name as written in code, or its mangled name when that cannot be had.
std::string Readable(const std::type_info& type)
{
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || name == nullptr)
        return type.name();
    // The library's spelling of the string type is long enough to hide the rest.
    std::string readable = name.get();
    const std::string spelled =
        "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
    for (size_t at = readable.find(spelled); at != std::string::npos; at = readable.find(spelled, at))
        readable.replace(at, spelled.size(), "std::string");
    return readable;
}

// The names already traced. Once per name: the keyframe or button that posts one does so again every
// loop or click.
std::unordered_set<std::string>& Traced()
{
    static std::unordered_set<std::string> names;
    return names;
}

} // namespace

void EventData::ForgetTraced()
{
    Traced().clear();
}

void EventData::Unexpected(const std::type_info& expected) const
{
    std::unordered_set<std::string>& traced = Traced();
    const std::string event = name != nullptr ? *name : std::string();
    if (!traced.insert(event).second)
        return;
    const std::string what =
        data == nullptr ? std::string("no payload") : "a payload of type " + Readable(*type);
    const std::string from = origin != nullptr ? std::string(" from ") + origin : std::string();
    std::fprintf(stderr,
                 "Ossivane: the event \"%s\"%s came with %s where a handler reads a %s; it was ignored\n",
                 event.c_str(), from.c_str(), what.c_str(), Readable(expected).c_str());
}
