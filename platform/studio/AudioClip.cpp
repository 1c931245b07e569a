/*
 * Decodes a sound file held in memory into 16-bit samples, choosing the decoder by the leading
 * bytes and not by the file name. A file is read whole, handed to the memory decoder, and from
 * there to the Vorbis library or to the WAV chunk walker written here. The clip is emptied before
 * each attempt and again after a failed one, so samples of an earlier sound do not survive.
 * Failures pass through one helper that fills the message and hands back the code.
 */
#include "platform/studio/AudioClip.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/RegularFile.h"

// libstb holds the decoder itself; only its declarations are wanted here.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace VLMEngine::Studio
{

namespace
{

// Builds the value from the last byte down, so it does not depend on the machine's byte order: the
// bytes 0x44 0xAC give 0xAC44, which is 44100. `count` may be at most 4, and the caller must know
// that many bytes are there.
uint32_t ReadLe(const uint8_t* bytes, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// Writes through `error` without a check, so the decoding methods need a real string. Returning
// the code lets a caller report and leave in one statement.
Result Fail(Result code, const std::string& name, const std::string& what, std::string* error)
{
    *error = "'" + name + "': " + what;
    return code;
}

// WAV encodings, from the format tag (or, for the extensible tag, the first two bytes of its
// sub-format).
constexpr uint32_t WavePcm = 1;
constexpr uint32_t WaveFloat = 3;
constexpr uint32_t WaveExtensible = 0xFFFE;

} // namespace

Result AudioClip::DecodeFile(const std::string& path, std::string* error)
{
    // Cleared here as well as in DecodeMemory, because a failed read returns before that is
    // reached.
    channels = 0;
    sampleRate = 0;
    samples.clear();
    std::string text;
    std::string why;
    switch (ReadRegularFile(path, text, why))
    {
        case FileReadStatus::Read:
            break;
        case FileReadStatus::Missing:
            return Fail(ErrFileNotFound, path, "the audio file cannot be opened (" + why + ")", error);
        case FileReadStatus::Failed:
            return Fail(ErrFileBad, path, "the audio file cannot be read (" + why + ")", error);
    }
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    return DecodeMemory(bytes, path, error);
}

Result AudioClip::DecodeMemory(const std::vector<uint8_t>& bytes, const std::string& name, std::string* error)
{
    channels = 0;
    sampleRate = 0;
    samples.clear();
    Result result = ErrFormat;
    // The size is tested before each memcmp, so a tiny or empty file falls through to the format
    // error instead of being read past its end.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        result = DecodeVorbis(bytes, name, error);
    else if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
             std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
        result = DecodeWave(bytes, name, error);
    else
        return Fail(ErrFormat, name, "neither an Ogg Vorbis nor a RIFF WAV file", error);
    if (result != Ok)
    {
        channels = 0;
        sampleRate = 0;
        samples.clear();
    }
    return result;
}

Result AudioClip::DecodeVorbis(const std::vector<uint8_t>& bytes, const std::string& name, std::string* error)
{
    // The decoder takes its length as an int; a larger size would not survive the cast below.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return Fail(ErrFormat, name, "the Ogg file is too large", error);
    int fileChannels = 0;
    int rate = 0;
    short* output = nullptr; // allocated by the decoder with malloc; null on failure
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &fileChannels, &rate, &output);
    if (frames < 0 || !output)
    {
        std::free(output);
        return Fail(ErrFileBad, name, "the Ogg Vorbis stream cannot be decoded", error);
    }
    if (fileChannels < 1 || fileChannels > 2 || rate <= 0)
    {
        std::free(output);
        return Fail(ErrFormat, name,
                    "the Ogg Vorbis stream has " + std::to_string(fileChannels) + " channels at " +
                        std::to_string(rate) + " Hz; only mono or stereo is played",
                    error);
    }
    channels = fileChannels;
    sampleRate = rate;
    // `frames` counts samples per channel, so the array holds frames times channels values: 1000
    // stereo frames are 2000 samples.
    samples.assign(output, output + static_cast<size_t>(frames) * static_cast<size_t>(fileChannels));
    std::free(output);
    return Ok;
}

Result AudioClip::DecodeWave(const std::vector<uint8_t>& bytes, const std::string& name, std::string* error)
{
    const uint8_t* fmt = nullptr;
    size_t fmtSize = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;

    // Walk the chunks after "RIFF" size "WAVE"; every size is checked against what is really there,
    // and a data chunk that claims more than the file holds is cut to what it holds.
    size_t at = 12;
    while (at + 8 <= bytes.size())
    {
        const uint8_t* chunk = bytes.data() + at;
        const size_t size = ReadLe(chunk + 4, 4);
        // Cannot wrap below zero, since the loop condition guarantees the 8 header bytes are
        // there.
        const size_t available = bytes.size() - (at + 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (size > available)
                return Fail(ErrFileBad, name, "the WAV format chunk is cut short", error);
            fmt = chunk + 8;
            fmtSize = size;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            data = chunk + 8;
            dataSize = size < available ? size : available;
            // The walk ends at the first data chunk, so the format chunk has to come before it to
            // be found.
            break;
        }
        if (size > available)
            break;
        // Chunks are padded to an even length and the size leaves the pad byte out: a chunk of
        // size 5 moves `at` on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    // The fields read below reach up to byte 16 of the chunk, so a shorter one is treated like
    // none.
    if (!fmt || fmtSize < 16)
        return Fail(ErrFileBad, name, "the WAV file has no format chunk", error);
    if (!data)
        return Fail(ErrFileBad, name, "the WAV file has no data chunk", error);

    uint32_t encoding = ReadLe(fmt, 2);
    const int fileChannels = static_cast<int>(ReadLe(fmt + 2, 2));
    const uint32_t rate = ReadLe(fmt + 4, 4);
    const uint32_t blockAlign = ReadLe(fmt + 12, 2);
    const uint32_t bits = ReadLe(fmt + 14, 2);
    if (encoding == WaveExtensible)
    {
        // The sub-format starts at byte 24, and its first two bytes end at 26.
        if (fmtSize < 26)
            return Fail(ErrFileBad, name, "the WAV extensible format chunk is cut short", error);
        encoding = ReadLe(fmt + 24, 2);
    }
    const bool isPcm = encoding == WavePcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool isFloat = encoding == WaveFloat && bits == 32;
    if (!isPcm && !isFloat)
        return Fail(ErrFormat, name,
                    "the WAV encoding (tag " + std::to_string(encoding) + ", " + std::to_string(bits) +
                        " bits) is not PCM of 8, 16, 24 or 32 bits nor 32-bit float",
                    error);
    if (fileChannels < 1 || fileChannels > 2)
        return Fail(ErrFormat, name,
                    "the WAV file has " + std::to_string(fileChannels) +
                        " channels; only mono or stereo is played",
                    error);
    const uint32_t bytesPerSample = bits / 8;
    // Ties the block size to the sample layout the loop below steps through; 16-bit stereo must
    // say 2 * 2 = 4. As `bits` is at least 8 and there is at least one channel, this also keeps
    // the division below from dividing by zero.
    if (rate == 0 || rate > 1000000 || blockAlign != bytesPerSample * static_cast<uint32_t>(fileChannels))
        return Fail(ErrFileBad, name, "the WAV format chunk is inconsistent (rate or block size)", error);

    // With 4-byte blocks, 10 bytes of data give 2 frames and the last 2 bytes are left out. The
    // loop therefore never reads beyond `dataSize`.
    const size_t frames = dataSize / blockAlign; // a partial last frame is dropped
    channels = fileChannels;
    sampleRate = static_cast<int>(rate);
    samples.resize(frames * static_cast<size_t>(fileChannels));
    for (size_t i = 0; i < samples.size(); ++i)
    {
        const uint8_t* sample = data + i * bytesPerSample;
        int32_t value = 0;
        if (isFloat)
        {
            float f;
            std::memcpy(&f, sample, sizeof f); // the file is little-endian, as is every target here
            // NaN would pass through the clamp below unchanged, as its comparisons are false, and
            // has no integer value to round to; it becomes silence.
            if (!std::isfinite(f))
                f = 0.0f;
            f = f < -1.0f ? -1.0f : (f > 1.0f ? 1.0f : f);
            // Full scale maps to 32767 on both sides, so -1.0 becomes -32767 and the result always
            // fits 16 bits.
            value = static_cast<int32_t>(std::lround(f * 32767.0f));
        }
        else if (bits == 8)
            value = (static_cast<int32_t>(sample[0]) - 128) << 8; // 8-bit WAV is unsigned
        else
            // The top two bytes of a signed little-endian sample are its 16-bit value.
            value = static_cast<int16_t>(ReadLe(sample + bytesPerSample - 2, 2));
        // The cast loses nothing, since each branch stays within 16 bits; the 8-bit one runs from
        // (0 - 128) * 256 = -32768 to (255 - 128) * 256 = 32512.
        samples[i] = static_cast<int16_t>(value);
    }
    return Ok;
}

} // namespace VLMEngine::Studio
