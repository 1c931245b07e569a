#pragma once

// Timing a benchmark's frames in slices. The drawing benchmarks alternate the frames they measure with
// those of their reference (or floor) in short slices, so that the machine's changes of speed meet
// both alike.

#include <chrono>
#include <ctime>

#include <GL/glew.h>
#include <benchmark/benchmark.h>

namespace VLMEngine::Bench
{

// How many frames make one slice.
inline constexpr int sliceFrames = 10;

// The CPU time of `clock` in nanoseconds: CLOCK_PROCESS_CPUTIME_ID counts every thread, the software
// rasteriser's included; CLOCK_THREAD_CPUTIME_ID only the calling one.
inline double CpuNanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// Runs `sliceFrames` frames and waits for the last to be drawn; adds the CPU time of `clock` to
// `cpuNanoseconds` and returns the wall seconds taken.
template <typename Frame>
double TimeSlice(const Frame& frame, clockid_t clock, double& cpuNanoseconds)
{
    const double cpuStart = CpuNanoseconds(clock);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < sliceFrames; ++i)
        frame();
    glFinish();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    cpuNanoseconds += CpuNanoseconds(clock) - cpuStart;
    return elapsed.count();
}

// What the slices of a run added up to: the engine's frames and their reference's, in wall seconds and
// CPU nanoseconds, over `frames` frames each.
struct AgainstReference
{
    double wall = 0.0;
    double referenceWall = 0.0;
    double cpu = 0.0;
    double referenceCpu = 0.0;
    double frames = 0.0;
};

// Times `frame` against `reference` in alternating slices, one pair per iteration of `state`, counting
// the CPU time of `clock`; each iteration's time is that of the engine's frames.
template <typename Frame, typename Reference>
AgainstReference TimeAgainstReference(benchmark::State& state, const Frame& frame, const Reference& reference,
                                      clockid_t clock)
{
    AgainstReference total;
    for (auto _ : state)
    {
        total.referenceWall += TimeSlice(reference, clock, total.referenceCpu);
        const double slice = TimeSlice(frame, clock, total.cpu);
        total.wall += slice;
        state.SetIterationTime(slice / sliceFrames);
    }
    total.frames = static_cast<double>(state.iterations() * sliceFrames);
    return total;
}

} // namespace VLMEngine::Bench
