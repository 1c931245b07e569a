#pragma once

#include <string>
#include <string_view>

namespace VLMEngine
{

// Writes `contents` to `path` (a file-system path, see ToFileSystemPath) whole or not at all: the bytes
// go to a temporary file in the same folder, are flushed to disk, and the temporary file is then
// renamed over the old one. On failure the old file is left as it was, the temporary file is removed,
// `error` (when not null) receives a message naming the file and the cause, and false is returned.
// Temporary files of the same target that an interrupted save left behind (named as this function
// names them, and older than a few seconds, so not those of a save in progress) are removed first.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error = nullptr);

} // namespace VLMEngine
