#pragma once

#include <filesystem>
#include <string>

namespace VLMEngine
{

enum class FileReadStatus
{
    Read,
    Missing, // nothing of that name, or a folder on the way is missing
    Failed,  // it exists but is no regular file (a folder, a device) or could not be read
};

// Reads the whole regular file `file` (a file-system path, see ToFileSystemPath) into `text`. When it
// cannot, `text` is empty and `why` says why in a few words ("No such file or directory", "it is a
// folder, not a file").
FileReadStatus ReadRegularFile(const std::filesystem::path& file, std::string& text, std::string& why);

} // namespace VLMEngine
