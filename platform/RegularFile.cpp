/*
 * Reads a file through one descriptor, from open to end of file, and sorts failures into a missing
 * file and one that is there but unreadable. Each path out after a successful open closes the
 * descriptor.
 */
#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VLMEngine
{

FileReadStatus ReadRegularFile(const std::filesystem::path& file, std::string& text, std::string& why)
{
    text.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        why = std::strerror(errno);
        return errno == ENOENT || errno == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Failed;
    }
    struct stat info
    {
    };
    // Asking the open descriptor, not the path, means the file checked is the very one read below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        why = S_ISDIR(info.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
        ::close(fd);
        return FileReadStatus::Failed;
    }
    char buffer[65536];
    for (;;)
    {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            why = std::strerror(errno);
            ::close(fd);
            // Drops the chunks already read, so a caller never sees half a file.
            text.clear();
            return FileReadStatus::Failed;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return FileReadStatus::Read;
}

} // namespace VLMEngine
