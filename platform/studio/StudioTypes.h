#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace VLMEngine::Studio
{

// The version of this interface; System::create refuses a caller built against another one.
constexpr uint32_t HeaderVersion = 0x20004;

// Flags of System::initialize and System::loadBankFile; no flag has a meaning yet, 0 is normal.
using InitFlags = uint32_t;
constexpr InitFlags InitNormal = 0;
using LoadBankFlags = uint32_t;
constexpr LoadBankFlags LoadBankNormal = 0;

// What EventInstance::getPlaybackState reports. An instance paused with the game still reports
// Playing: it has not ended and will go on. (Events have no sustain or fade phase here, so no other
// state is ever reported.)
enum class PlaybackState : int32_t
{
    Playing = 0,
    Stopped = 2,
};

// How EventInstance::stop ends an instance. Events have no fade-out, so both modes stop at once.
enum class StopMode : int32_t
{
    AllowFadeout = 0,
    Immediate = 1,
};

// A global parameter as the banks define it.
struct ParameterDescription
{
    std::string name;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float defaultValue = 0.0f;
};

// Seconds on a steady clock. Playback states, one-shot endings and timeline positions advance by it at
// each System::update, so a test can drive them with a clock of its own.
using Clock = std::function<double()>;

enum class OutputChoice
{
    // OpenAL's default device; where none opens, OpenAL's null device; where that fails too, the
    // silent clock-driven output.
    Automatic,
    // The silent clock-driven output only: no device is opened at all.
    Silent,
};

// Which output System::initialize ended up with.
enum class OutputKind
{
    Device,     // the default OpenAL device
    NullDevice, // OpenAL's null device, taken because the default device did not open
    Silent,     // no OpenAL device: every instance plays silently, on the clock alone
};

// The driver data that System::initialize may be given; null means an automatic output and the
// steady clock.
struct OutputSettings
{
    Clock clock; // empty: the steady clock
    OutputChoice output = OutputChoice::Automatic;
};

} // namespace VLMEngine::Studio
