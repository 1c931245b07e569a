#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace VLMEngine
{

// Raised on a failure of the sound studio layer. It carries the message format (one of the
// "FMOD ... error! (%d) %s\n" texts), the layer's result code and that code's description, and, where
// known, a detail naming the file, line or entry that was wrong.
// It is deliberately not a std::exception; main catches it by name.
struct SoundError
{
    std::string format;
    int32_t result = 0;
    std::string text;
    std::string detail; // may be empty

    // The format filled in with the code and its text, without the trailing newline, then the detail.
    std::string Message() const
    {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<int>(result), text.c_str());
        std::string message = buffer;
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
            message.pop_back();
        if (!detail.empty())
            message += " [" + detail + "]";
        return message;
    }
};

} // namespace VLMEngine
