#pragma once

#include <random>

namespace VLMEngine
{

// The program's one random engine, seeded once from the clock before main runs, and the uniform
// distribution over [0, 1) that particles and the logo scene draw from. Nothing reseeds it.
extern std::mt19937 RandomEngine;
extern std::uniform_real_distribution<double> RandomUnitDistribution;

// One draw from RandomUnitDistribution scaled into [lo, hi), computed in double, rounded to float.
float RandomInRange(float lo, float hi);

} // namespace VLMEngine
