#pragma once

// A fresh temporary folder laid out as the game's install: "run" inside it is the working directory
// while it lives, so the paths the game reaches through "../Resources/..." land in the folder. The
// destructor puts the previous working directory back and removes the folder.

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace VLMEngine::Testing
{

class ScratchGameTree
{
public:
    // `prefix` names the folder ("ossivane-<prefix>-XXXXXX"), so a leftover one tells which suite made it.
    explicit ScratchGameTree(const std::string& prefix)
    {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / ("ossivane-" + prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no scratch folder from " + pattern);
        root = pattern;
        fs::create_directories(root / "run");
        previous = fs::current_path();
        fs::current_path(root / "run");
    }

    ~ScratchGameTree()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
        std::filesystem::remove_all(root, ignored);
    }

    ScratchGameTree(const ScratchGameTree&) = delete;
    ScratchGameTree& operator=(const ScratchGameTree&) = delete;

    std::filesystem::path root;

private:
    std::filesystem::path previous;
};

} // namespace VLMEngine::Testing
