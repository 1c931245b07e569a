/*
 * Stores a bus's own volume and mute flag, while the factor that really applies is worked out by
 * the System from the bus path each time it is asked for.
 */
#include "platform/studio/Bus.h"

#include <cmath>

#include "platform/studio/System.h"

namespace VLMEngine::Studio
{

Result Bus::setVolume(float newVolume)
{
    // The finite test is needed besides the sign test, because NaN is not less than 0.
    if (!std::isfinite(newVolume) || newVolume < 0.0f)
        return ErrInvalidParam;
    volume = newVolume;
    return Ok;
}

Result Bus::getVolume(float* outVolume, float* finalVolume) const
{
    if (!outVolume && !finalVolume)
        return ErrInvalidParam;
    if (outVolume)
        *outVolume = volume;
    if (finalVolume)
        *finalVolume = system->BusChainGain(path);
    return Ok;
}

Result Bus::setMute(bool newMute)
{
    mute = newMute;
    return Ok;
}

Result Bus::getMute(bool* outMute) const
{
    if (!outMute)
        return ErrInvalidParam;
    *outMute = mute;
    return Ok;
}

} // namespace VLMEngine::Studio
