#include "data/UserFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace VLMEngine
{

namespace
{

// Set once the lack of a folder has been reported; cleared when a per-user file can be had again, so
// a later loss is reported too.
bool reportedMissing = false;

void ReportMissing(const std::string& why)
{
    if (reportedMissing)
        return;
    reportedMissing = true;
    std::fprintf(stderr, "Ossivane: no per-user folder (%s): running with default settings, none are saved\n",
                 why.c_str());
}

// The configuration folder the environment names, or "" with `why` filled in.
std::filesystem::path ConfigFolder(std::string& why)
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg);
    const char* home = std::getenv("HOME");
    if (home && *home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".config";
    why = "neither XDG_CONFIG_HOME nor HOME names an absolute folder";
    return {};
}

} // namespace

std::string GetUserDataFolder()
{
    std::string why;
    const std::filesystem::path config = ConfigFolder(why);
    if (config.empty())
    {
        ReportMissing(why);
        return std::string();
    }
    std::error_code error;
    std::filesystem::create_directories(config, error);
    if (!std::filesystem::is_directory(config))
    {
        ReportMissing("cannot create '" + config.string() + "'" + (error ? ": " + error.message() : ""));
        return std::string();
    }
    return (config / "Wendlow").string() + "/";
}

std::optional<std::filesystem::path> GetUserFilePath(const std::string& fileName)
{
    const std::string folderText = GetUserDataFolder();
    if (folderText.empty())
        return std::nullopt;
    const std::filesystem::path folder(folderText);
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    if (!std::filesystem::is_directory(folder))
    {
        ReportMissing("cannot create '" + folder.string() + "'" + (error ? ": " + error.message() : ""));
        return std::nullopt;
    }
    reportedMissing = false;
    // Per-user names come from code ("Settings.json"); a Windows separator still means a subfolder.
    std::string name = fileName;
    std::replace(name.begin(), name.end(), '\\', '/');
    return folder / name;
}

} // namespace VLMEngine
