#pragma once

#include <cstdint>

namespace VLMEngine
{

// Whether an object is alive, read and assigned like a bool. Every change from alive to dead is
// counted, so that the object store learns whether anybody died since it last looked without
// reading the flag of every object it holds.
class AliveFlag
{
public:
    AliveFlag() = default;
    AliveFlag(bool value) : value(value) {} // NOLINT: stands in for a bool
    AliveFlag(const AliveFlag&) = default;

    AliveFlag& operator=(bool alive)
    {
        if (value && !alive)
            ++deaths;
        value = alive;
        return *this;
    }
    AliveFlag& operator=(const AliveFlag& other) { return *this = other.value; }

    operator bool() const { return value; } // NOLINT: reads as a bool

    // How many times any flag went from alive to dead since the program started.
    inline static uint64_t deaths = 0;

private:
    bool value = false;
};

} // namespace VLMEngine
