#pragma once

#include <cstdint>
#include <string>

namespace VLMEngine
{

// One line of the console panel.
struct ConsoleLine
{
    static constexpr uint8_t Error = 1; // shown in red; any other level is plain

    uint8_t level = 0;
    std::string text;
};

} // namespace VLMEngine
