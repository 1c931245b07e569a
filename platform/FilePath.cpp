/*
 * Turns path text into paths the disk answers to, and vets names before they are joined to a
 * folder. The resolver tries the whole path as written first; only on a miss does it walk the
 * components from the left, listing folders to find an entry that differs just in case. File
 * system errors count as no match, so a path comes back either way. The name check looks at the
 * text alone and never touches the disk.
 */
#include "platform/FilePath.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace VLMEngine
{

namespace
{

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because this form of std::equal reads as many characters from
    // `b` as `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  // tolower is undefined for negative values, which a
                                                  // plain char above 127 can be, hence the casts.
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

// The entry of `folder` whose name matches `component` without regard to case, or `component` itself.
std::filesystem::path MatchComponent(const std::filesystem::path& folder, const std::string& component)
{
    std::error_code error;
    const std::filesystem::path exact = folder / component;
    if (std::filesystem::exists(exact, error))
        return exact;
    // The first component of a relative path arrives with an empty folder, which cannot be listed,
    // so "." is listed instead; the result is still built on `folder` and gains no "./".
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    for (std::filesystem::directory_iterator it(where, error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        if (EqualsIgnoringCase(name, component))
            return folder / name;
    }
    return exact;
}

} // namespace

std::filesystem::path ToFileSystemPath(std::string_view path)
{
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');

    std::error_code error;
    if (text.empty() || std::filesystem::exists(text, error))
        return std::filesystem::path(text).lexically_normal();

    std::filesystem::path result;
    size_t start = 0;
    if (text.front() == '/')
    {
        result = "/";
        start = 1;
    }
    while (start <= text.size())
    {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string component = text.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == ".")
            continue; // doubled separators ("Data\\\\SceneData") are harmless
        if (component == "..")
            result /= "..";
        else
            result = MatchComponent(result, component);
    }
    return result.lexically_normal();
}

bool IsSafeRelativeName(std::string_view name, bool allowSubfolders)
{
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return false;
    if (name.front() == '/' || name.front() == '\\' || (name.size() > 1 && name[1] == ':'))
        return false;
    size_t start = 0;
    // With `<=`, a trailing separator still yields a last, empty component: "maps/" has size 5,
    // the second round starts at 5, and the name is refused.
    while (start <= name.size())
    {
        size_t end = name.find_first_of("/\\", start);
        if (end != std::string_view::npos && !allowSubfolders)
            return false;
        if (end == std::string_view::npos)
            end = name.size();
        const std::string_view component = name.substr(start, end - start);
        if (component.empty() || component == "." || component == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace VLMEngine
