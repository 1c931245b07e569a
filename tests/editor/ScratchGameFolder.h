#pragma once

// A game folder of the suite's own: a fresh temporary folder holding "run" (the working directory while
// it lives, as the game's is) and the data and texture folders the editor's writers reach through
// "..\Resources\...". The loaded documents and queued saves of earlier tests are forgotten on both ends.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/Serialization.h"
#include "tests/support/ScratchGameTree.h"

namespace EditorTest
{

class ScratchGameFolder
{
public:
    ScratchGameFolder() : tree("editor")
    {
        std::filesystem::create_directories(tree.root / "Resources" / "Data" / "SceneData");
        std::filesystem::create_directories(tree.root / "Resources" / "Assets" / "Textures");
        Forget();
    }

    ~ScratchGameFolder() { Forget(); }

    ScratchGameFolder(const ScratchGameFolder&) = delete;
    ScratchGameFolder& operator=(const ScratchGameFolder&) = delete;

    // A file under the folder, by its path relative to it ("Resources/Data/Archetypes.json").
    std::filesystem::path File(const std::string& relative) const { return tree.root / relative; }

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

private:
    VLMEngine::Testing::ScratchGameTree tree;
};

} // namespace EditorTest
