#pragma once

#include "tests/support/RunUnprivileged.h"

// Scratch folders, whole-file reads and writes, and a way to act without root's rights, for the data
// layer's tests.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/Serialization.h"

namespace DataTest
{

namespace fs = std::filesystem;
using VLMEngine::Testing::RunUnprivileged;

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder
{
public:
    TempFolder()
    {
        std::string tmpl = (fs::temp_directory_path() / "ossivane-data-XXXXXX").string();
        path = mkdtemp(tmpl.data());
        // Others may enter, so that a test can act as an unprivileged user inside it.
        fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(path, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    fs::path path;
};

inline std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Sets (or, with null, unsets) an environment variable for the life of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char* variable, const char* text) : name(variable)
    {
        const char* old = std::getenv(variable);
        hadOld = old != nullptr;
        if (hadOld)
            oldText = old;
        if (text)
            setenv(variable, text, 1);
        else
            unsetenv(variable);
    }
    ~ScopedEnv()
    {
        if (hadOld)
            setenv(name.c_str(), oldText.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name;
    std::string oldText;
    bool hadOld = false;
};

// Empties the document cache and the save queue, so each test starts as the program does.
inline void ResetSerialization()
{
    VLMEngine::Serialization system;
    system.Shutdown();
}

} // namespace DataTest
