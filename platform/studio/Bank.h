#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/studio/BankManifest.h"
#include "platform/studio/Result.h"

namespace VLMEngine::Studio
{

class System;

// A loaded bank file: the buses, global parameters and events its manifest defines. The handle stays
// valid until Bank::unload, System::unloadAll or System::release.
class Bank
{
public:
    // Decodes the audio of every event of the bank, whole, so that playing needs no file access. All
    // or nothing: when one file fails, none is kept, and System::lastErrorDetail names the file.
    // Loading again is harmless.
    Result loadSampleData();
    // Stops and destroys the bank's event instances and descriptions, and drops its buses and
    // parameters unless another loaded bank defines them too. The handle is gone afterwards.
    Result unload();

private:
    friend class System;
    friend class EventDescription;
    Bank(System& system, std::string path, std::filesystem::path fileSystemPath, BankManifest manifest)
        : system(&system), path(std::move(path)), fileSystemPath(std::move(fileSystemPath)),
          manifest(std::move(manifest))
    {
    }

    System* system;
    std::string path;                     // as the caller wrote it; messages show it
    std::filesystem::path fileSystemPath; // where it was read from; audio files are beside it
    BankManifest manifest;
    std::vector<std::string> eventPaths;     // the events this bank brought in
    std::vector<std::string> busPaths;       // the buses it holds a share of
    std::vector<std::string> parameterNames; // the parameters it holds a share of
};

} // namespace VLMEngine::Studio
