#pragma once

// A game folder of the suite's own: a fresh temporary folder holding "run" (the working directory while
// it lives, as the game's is) and the data and texture folders the editor's writers reach through
// "..\Resources\...". The loaded documents and queued saves of earlier tests are forgotten on both ends.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "data/Serialization.h"

namespace EditorTest
{

class ScratchGameFolder
{
public:
    ScratchGameFolder()
    {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "ossivane-editor-XXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::create_directories(root / "run");
        fs::create_directories(root / "Resources" / "Data" / "SceneData");
        fs::create_directories(root / "Resources" / "Assets" / "Textures");
        previous = fs::current_path();
        fs::current_path(root / "run");
        Forget();
    }

    ~ScratchGameFolder()
    {
        Forget();
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    ScratchGameFolder(const ScratchGameFolder&) = delete;
    ScratchGameFolder& operator=(const ScratchGameFolder&) = delete;

    // A file under the folder, by its path relative to it ("Resources/Data/Archetypes.json").
    std::filesystem::path File(const std::string& relative) const { return root / relative; }

    void Write(const std::string& relative, const std::string& text) const
    {
        std::filesystem::create_directories(File(relative).parent_path());
        std::ofstream(File(relative), std::ios::binary) << text;
    }

    std::string Read(const std::string& relative) const
    {
        std::ifstream in(File(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Writes what was queued, as Serialization's update does once a frame.
    static void WriteQueued()
    {
        VLMEngine::Serialization serialization;
        serialization.Update(0.0f);
    }

    // Drops the queued saves and the cached documents: a later read goes to the files.
    static void Forget()
    {
        VLMEngine::Serialization serialization;
        serialization.Shutdown();
    }

    std::filesystem::path root;

private:
    std::filesystem::path previous;
};

} // namespace EditorTest
