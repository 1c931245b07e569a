#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace VLMEngine
{

// The per-user folder that holds the settings file: "$XDG_CONFIG_HOME/Wendlow/" when XDG_CONFIG_HOME is
// set to an absolute path, else "$HOME/.config/Wendlow/". The configuration folder itself is created
// when missing; the "Wendlow" folder inside it is created by GetUserFilePath. Returns "" when no such
// folder can be had; the game then runs with default settings and saves none, which is said once on
// standard error (once per stretch of time without a folder).
std::string GetUserDataFolder();

// The file-system path of `fileName` inside the per-user folder, creating the "Wendlow" folder when it
// is missing; none when the folder cannot be had or created (said once on standard error as above).
std::optional<std::filesystem::path> GetUserFilePath(const std::string& fileName);

} // namespace VLMEngine
