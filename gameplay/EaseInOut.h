#pragma once

namespace VLMEngine
{

// The ease that sliding panels, doors and the credits camera share: slow out of the start, fast in
// the middle, slow into the end. `u` runs from 0 to 1 and so does the result.
inline float EaseInOut(float u)
{
    return u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (u - 1.0f) * (u - 1.0f);
}

} // namespace VLMEngine
