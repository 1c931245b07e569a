/*
 * Draws random floats from one shared engine, so each draw advances the sequence for every other
 * user.
 */
#include "render/RandomEngine.h"

#include <chrono>
#include <cstdint>

namespace VLMEngine
{

namespace
{

// The low 32 bits of the system clock in 100-nanosecond ticks.
uint32_t ClockSeed()
{
    auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
        std::chrono::system_clock::now().time_since_epoch());
    // The kept bits wrap about every 429 seconds (2^32 ticks of 100 ns).
    return static_cast<uint32_t>(ticks.count());
}

} // namespace

std::mt19937 RandomEngine(ClockSeed());
std::uniform_real_distribution<double> RandomUnitDistribution(0.0, 1.0);

float RandomInRange(float lo, float hi)
{
    double r = RandomUnitDistribution(RandomEngine);
    // With lo 2, hi 6 and r 0.25 this gives 3.
    return static_cast<float>(static_cast<double>(lo) + (static_cast<double>(hi) - lo) * r);
}

} // namespace VLMEngine
