/*
 * Checks that AudioClip decodes WAV and Ogg Vorbis data into interleaved 16-bit samples and
 * refuses bad input with a code and a readable reason. Most tests assemble a small WAV in memory
 * with WaveBytes and pass it to DecodeMemory, together with a name that has to turn up in error
 * messages. The last test decodes shipped files from disk, whose paths are relative to the working
 * directory.
 */
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/studio/AudioClip.h"
#include "tests/platform/StudioTestSupport.h"

using namespace VLMEngine::Studio;
using StudioTest::PutLe;
using StudioTest::WaveBytes;

namespace
{

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Two frames of every encoding decode to the same 16-bit values: full scale up, then half scale down.
struct EncodingCase
{
    const char* name;
    uint16_t tag;
    int bits;
    bool extensible;
    std::string data;
};

// Copies the floats in the machine's own byte order, which matches the little-endian WAV format on
// little-endian machines.
std::string Float32(float a, float b)
{
    std::string out(8, '\0');
    std::memcpy(out.data(), &a, 4);
    std::memcpy(out.data() + 4, &b, 4);
    return out;
}

} // namespace

TEST(StudioAudioClip, DecodesEveryWaveEncodingToTheSameSamples)
{
    // The explicit lengths are needed because the data contains zero bytes, at which a plain
    // literal would end. In the 16-bit row FF 7F is 0x7FFF = 32767 and 00 C0 is 0xC000 = -16384.
    // In the 8-bit row 0x40 is 64, and (64 - 128) * 256 gives -16384 too.
    const std::vector<EncodingCase> cases = {
        {"8-bit unsigned", 1, 8, false, std::string("\xFF\x40", 2)},
        {"16-bit", 1, 16, false, std::string("\xFF\x7F\x00\xC0", 4)},
        {"24-bit", 1, 24, false, std::string("\x00\xFF\x7F\x00\x00\xC0", 6)},
        {"32-bit", 1, 32, false, std::string("\x00\x00\xFF\x7F\x00\x00\x00\xC0", 8)},
        {"float", 3, 32, false, Float32(32767.0f / 32767.0f, -0.5f)},
        {"extensible 16-bit", 1, 16, true, std::string("\xFF\x7F\x00\xC0", 4)},
        {"extensible float", 3, 32, true, Float32(1.0f, -0.5f)},
    };
    for (const EncodingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        AudioClip clip;
        std::string error;
        ASSERT_EQ(clip.DecodeMemory(Bytes(WaveBytes(c.tag, 1, 8000, c.bits, c.data, c.extensible)), "t.wav",
                                    &error),
                  Ok)
            << error;
        EXPECT_EQ(clip.channels, 1);
        EXPECT_EQ(clip.sampleRate, 8000);
        ASSERT_EQ(clip.samples.size(), 2u);
        EXPECT_GE(clip.samples[0], 32512); // 8-bit keeps only its top byte
        // Half scale down has two valid results: the integer rows hold -16384, while -0.5 * 32767
        // = -16383.5 may round either way.
        EXPECT_LE(clip.samples[1], -16383);
        EXPECT_GE(clip.samples[1], -16384);
    }
}

TEST(StudioAudioClip, StereoInterleavesAndAPartialLastFrameIsDropped)
{
    std::string data;
    for (int16_t v : {100, -100, 200, -200})
        PutLe(data, static_cast<uint16_t>(v), 2);
    // The data is now 9 bytes long and a stereo frame takes 4, so two whole frames remain and the
    // odd byte must not become a sample.
    data += "\x01"; // one stray byte
    AudioClip clip;
    std::string error;
    ASSERT_EQ(clip.DecodeMemory(Bytes(WaveBytes(1, 2, 44100, 16, data)), "s.wav", &error), Ok) << error;
    EXPECT_EQ(clip.channels, 2);
    EXPECT_EQ(clip.FrameCount(), 2u);
    EXPECT_EQ(clip.samples, (std::vector<int16_t>{100, -100, 200, -200}));
    // The length counts frames, not samples: two frames last 2 / 44100 seconds although four
    // values are stored.
    EXPECT_DOUBLE_EQ(clip.LengthSeconds(), 2.0 / 44100.0);
}

TEST(StudioAudioClip, RefusesBadFilesWithTheirNameAndTheReason)
{
    std::string goodData;
    PutLe(goodData, 1234, 2);
    const std::string good = WaveBytes(1, 1, 8000, 16, goodData);
    // The RIFF header takes 12 bytes and the format chunk 8 + 16, so the first 36 bytes end right
    // before the data chunk.
    std::string noData = good.substr(0, 36); // the header without its data chunk
    // The format chunk announces 0x30 = 48 bytes, but just 4 follow.
    std::string shortFmt = "RIFF" + std::string("\x10\x00\x00\x00", 4) + "WAVEfmt " +
                           std::string("\x30\x00\x00\x00", 4) + std::string(4, '\0');
    struct Case
    {
        const char* name;
        std::string bytes;
        Result code;
        const char* says;
    };
    // ErrFormat stands for content of a kind that is not supported, such as six channels or 12
    // bits. ErrFileBad stands for a supported kind whose content is damaged or contradicts itself.
    // Empty input falls under the first, as it has no signature to recognise.
    const std::vector<Case> cases = {
        {"not audio", "hello world, plainly text", ErrFormat, "neither an Ogg Vorbis nor a RIFF WAV"},
        {"empty", "", ErrFormat, "neither"},
        {"six channels", WaveBytes(1, 6, 8000, 16, std::string(12, '\0')), ErrFormat, "6 channels"},
        {"12-bit", WaveBytes(1, 1, 8000, 12, goodData), ErrFormat, "12 bits"},
        {"compressed", WaveBytes(2, 1, 8000, 4, goodData), ErrFormat, "tag 2"},
        {"no data chunk", noData, ErrFileBad, "no data chunk"},
        {"format chunk cut short", shortFmt, ErrFileBad, "format chunk is cut short"},
        {"zero rate", WaveBytes(1, 1, 0, 16, goodData), ErrFileBad, "inconsistent"},
        {"broken Ogg", "OggS and then nothing a decoder would accept", ErrFileBad, "cannot be decoded"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AudioClip clip;
        std::string error;
        EXPECT_EQ(clip.DecodeMemory(Bytes(c.bytes), "Audio/x.wav", &error), c.code);
        EXPECT_NE(error.find("'Audio/x.wav'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // A refused file must leave the clip empty, so that a caller cannot play half-decoded
        // samples.
        EXPECT_TRUE(clip.samples.empty());
        EXPECT_EQ(clip.channels, 0);
    }
    AudioClip clip;
    std::string error;
    EXPECT_EQ(clip.DecodeFile("/nonexistent/sound.ogg", &error), ErrFileNotFound);
    EXPECT_NE(error.find("/nonexistent/sound.ogg"), std::string::npos);
}

// The shipped music is Ogg Vorbis; a loop must decode to exactly its length, or it would drift and
// click at every turn.
TEST(StudioAudioClip, ShippedOggLoopsDecodeToTheirExactLength)
{
    struct Case
    {
        const char* file;
        size_t frames;
    };
    // The lengths are whole seconds at 22050 frames each: 8 * 22050 = 176400 frames make eight
    // seconds.
    const std::vector<Case> cases = {
        {"../Resources/Assets/Sound/Build/Desktop/Audio/Music_Level1.ogg", 8 * 22050},
        {"../Resources/Assets/Sound/Build/Desktop/Audio/SFX_RisingInk_Loop.ogg", 4 * 22050},
        {"../Resources/Assets/Sound/Build/Desktop/Audio/SFX_Player_WallSlide.ogg", 22050},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        AudioClip clip;
        std::string error;
        ASSERT_EQ(clip.DecodeFile(c.file, &error), Ok) << error;
        EXPECT_EQ(clip.channels, 1);
        EXPECT_EQ(clip.sampleRate, 22050);
        EXPECT_EQ(clip.FrameCount(), c.frames);
        // A decoder that returned the right number of zeros would pass the length check, so the
        // loudest sample is measured too.
        int peak = 0;
        for (int16_t s : clip.samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000); // it is not silence
    }
}
