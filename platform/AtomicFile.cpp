#include "platform/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VLMEngine
{

namespace
{

bool Fail(std::string* error, const std::string& path, const char* what, int code)
{
    if (error)
        *error = "Could not write '" + path + "': " + what + " (" + std::strerror(code) + ")";
    return false;
}

// How old a temporary file of ours must be to count as left behind by an interrupted save rather
// than as the work of a save in progress (another instance of the game writing the same file).
constexpr std::chrono::seconds kStaleAfter(10);

// What the temporary files of a target named `name` start with: ".<name>." then six letters or digits.
// A long name is cut, so that the temporary name stays within the file system's 255 bytes whenever the
// target's own name does. (Two targets whose names share their first 247 bytes then share the prefix,
// and a save of one may clear stale temporaries of the other: they are left-overs either way.)
std::string TemporaryPrefix(const std::string& name)
{
    constexpr size_t kLongestStem = 255 - 8; // the dot before, the dot after and the six letters
    return "." + name.substr(0, std::min(name.size(), kLongestStem)) + ".";
}

// Removes what interrupted saves of `target` left behind: files named as WriteFileAtomically names its
// temporary files (TemporaryPrefix and six letters or digits), regular files only, old enough.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& name)
{
    const std::string prefix = TemporaryPrefix(name);
    std::error_code error;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
    {
        const std::string candidate = entry->path().filename().string();
        if (candidate.size() != prefix.size() + 6 || candidate.compare(0, prefix.size(), prefix) != 0)
            continue;
        const bool suffixOfOurs =
            std::all_of(candidate.begin() + static_cast<std::ptrdiff_t>(prefix.size()), candidate.end(),
                        [](unsigned char c) { return std::isalnum(c); });
        std::error_code ignored;
        if (!suffixOfOurs || entry->is_symlink(ignored) || !entry->is_regular_file(ignored))
            continue;
        const auto written = entry->last_write_time(ignored);
        if (ignored || now - written < kStaleAfter)
            continue;
        std::filesystem::remove(entry->path(), ignored);
    }
}

} // namespace

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error)
{
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    RemoveStaleTemporaries(folder, target.filename().string());
    std::string temporary = (folder / (TemporaryPrefix(target.filename().string()) + "XXXXXX")).string();

    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return Fail(error, path, "cannot create a temporary file beside it", errno);

    // Keep the old file's permissions when there is one; mkstemp creates 0600.
    struct stat old
    {
    };
    fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);

    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0)
    {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            const int code = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            return Fail(error, path, "write failed", code);
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0)
    {
        const int code = errno;
        ::unlink(temporary.c_str());
        return Fail(error, path, "flush failed", code);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        const int code = errno;
        ::unlink(temporary.c_str());
        return Fail(error, path, "rename failed", code);
    }
    return true;
}

} // namespace VLMEngine
