#pragma once

// Helpers shared by the tests of the studio layer and of the Sound system: a temporary folder, small
// WAV files made on the spot, bank manifests and GUID-list lines, a hand-driven clock, and a way to
// run one test of this binary in a child process with an environment of its own (OpenAL reads its
// configuration once per process).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/studio/StudioTypes.h"

extern char** environ;

namespace StudioTest
{

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ossivane-sound-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TempFolder()
    {
        std::error_code error;
        if (!path.empty())
            std::filesystem::remove_all(path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return (path / name).string(); }

    std::filesystem::path path;
};

inline void WriteText(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    file << text;
}

inline void PutLe(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A RIFF WAV with a header of the given encoding around `data`.
inline std::string WaveBytes(uint16_t tag, int channels, int rate, int bits, const std::string& data,
                             bool extensible = false)
{
    std::string fmt;
    PutLe(fmt, extensible ? 0xFFFE : tag, 2);
    PutLe(fmt, channels, 2);
    PutLe(fmt, rate, 4);
    PutLe(fmt, rate * channels * bits / 8, 4);
    PutLe(fmt, channels * bits / 8, 2);
    PutLe(fmt, bits, 2);
    if (extensible)
    {
        PutLe(fmt, 22, 2);
        PutLe(fmt, bits, 2);
        PutLe(fmt, channels == 2 ? 3 : 4, 4);
        PutLe(fmt, tag, 2); // the sub-format's first two bytes; the rest of the GUID is not read
        fmt.append(14, '\0');
    }
    std::string out = "RIFF";
    PutLe(out, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + data.size()), 4);
    out += "WAVEfmt ";
    PutLe(out, static_cast<uint32_t>(fmt.size()), 4);
    out += fmt;
    out += "data";
    PutLe(out, static_cast<uint32_t>(data.size()), 4);
    out += data;
    return out;
}

// A mono 16-bit WAV of `seconds` of a sine at `frequency` (0: silence).
inline void WriteTone(const std::string& path, double seconds, double frequency, int rate = 22050,
                      double level = 0.5)
{
    std::string data;
    const int frames = static_cast<int>(std::lround(seconds * rate));
    for (int i = 0; i < frames; ++i)
    {
        const double value = level * std::sin(2.0 * M_PI * frequency * i / rate);
        PutLe(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(value * 32767.0))), 2);
    }
    WriteText(path, WaveBytes(1, 1, rate, 16, data));
}

// A GUID-list line for `path`: a GUID in braces (made from the line's position), a blank, the path.
inline std::string GuidLine(const std::string& path, int n = 0)
{
    char guid[40];
    std::snprintf(guid, sizeof guid, "{%08x-0000-4000-8000-%012x}", n, n * 7 + 1);
    return std::string(guid) + " " + path;
}

// One event entry of a bank manifest.
struct EventSpec
{
    std::string path;
    std::string file;
    std::string bus = "bus:/";
    bool loop = false;
    bool pausesWithGame = false;
    double volume = 1.0;
    std::string extra = ""; // more JSON members, with a leading comma
};

inline std::string Manifest(const std::vector<std::string>& buses, const std::string& parametersJson,
                            const std::vector<EventSpec>& events)
{
    std::string json = "{\"format\": \"ossivane-sound-bank\", \"version\": 1, \"buses\": [";
    for (size_t i = 0; i < buses.size(); ++i)
        json += (i ? ", \"" : "\"") + buses[i] + "\"";
    json += "], \"parameters\": [" + parametersJson + "], \"events\": [";
    for (size_t i = 0; i < events.size(); ++i)
    {
        const EventSpec& e = events[i];
        json += std::string(i ? ", " : "") + "{\"path\": \"" + e.path + "\", \"file\": \"" + e.file +
                "\", \"bus\": \"" + e.bus + "\", \"loop\": " + (e.loop ? "true" : "false") +
                ", \"pausesWithGame\": " + (e.pausesWithGame ? "true" : "false") +
                ", \"volume\": " + std::to_string(e.volume) + e.extra + "}";
    }
    return json + "]}";
}

// A clock the test moves by hand.
struct ManualClock
{
    double now = 100.0;
    VLMEngine::Studio::Clock Function()
    {
        return [this] { return now; };
    }
};

// Runs the test `filter` of this same binary in a child process with `environment` added to (or
// replacing in) the current one; answers the child's exit status (-1 when it could not be run).
inline int RunInChild(const std::string& filter, const std::map<std::string, std::string>& environment)
{
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry; ++entry)
    {
        const std::string text = *entry;
        const size_t equals = text.find('=');
        if (equals != std::string::npos)
            merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : environment)
        merged[name] = value;
    std::vector<std::string> texts;
    for (const auto& [name, value] : merged)
        texts.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& text : texts)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filterArgument = "--gtest_filter=" + filter;
    std::vector<char*> argv = {self.data(), filterArgument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace StudioTest
