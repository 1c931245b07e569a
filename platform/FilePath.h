#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace VLMEngine
{

// Paths keep the text the code builds ("..\Resources\Data\SceneData\MainMenu.json"): that text is the
// cache key, the table key and what messages show. Only when a file is opened or created is it turned
// into a file-system path, here: '\' becomes '/', and where the path does not exist as written each
// component is matched without regard to case, as the game's original file system does (so
// "../lib/Shaders/" and "../lib/shaders/" name one folder). Components that do not exist at all are
// kept as written, so a path for a file about to be created still resolves its existing folders.
std::filesystem::path ToFileSystemPath(std::string_view path);

// True when `name`, a file name that came from data or from the editor, stays inside the folder it is
// joined to: not empty, not absolute, no "." or ".." component, no NUL. With `allowSubfolders` false
// (scene names) no separator of either kind may appear at all.
bool IsSafeRelativeName(std::string_view name, bool allowSubfolders);

} // namespace VLMEngine
