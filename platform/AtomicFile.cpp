#include "platform/AtomicFile.h"

#include <cerrno>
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

} // namespace

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error)
{
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();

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
