// Every file the sound start-up reads (the GUID list, a bank manifest, an audio file), damaged in each
// way a disk or an editor can damage it: the start-up either loads or fails with a message that names
// the damaged file, and never crashes.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/SoundError.h"
#include "tests/engine/SoundTestFixture.h"

using namespace VLMEngine;
namespace fs = std::filesystem;

namespace
{

class CorruptedSoundFilesTest : public SoundTestFixture
{
protected:
    fs::path Desktop() const { return folder.path / "Assets/Sound/Build/Desktop"; }
    fs::path List() const { return folder.path / "Assets/Sound/Build/GUIDs.txt"; }

    // Replaces `file` with `text`, or with a folder when `text` is none.
    static void Damage(const fs::path& file, const std::optional<std::string>& text)
    {
        fs::remove_all(file);
        if (text)
            StudioTest::WriteText(file.string(), *text);
        else
            fs::create_directories(file);
    }

    // What the start-up said: the error it raised and what it wrote on standard error.
    std::string StartAndListen()
    {
        testing::internal::CaptureStderr();
        std::string raised;
        try
        {
            sound.Init();
        }
        catch (const SoundError& error)
        {
            raised = error.Message();
        }
        catch (const std::exception& error)
        {
            raised = std::string("(not a SoundError) ") + error.what();
        }
        const std::string said = testing::internal::GetCapturedStderr();
        sound.Shutdown();
        return raised + said;
    }
};

} // namespace

TEST_F(CorruptedSoundFilesTest, EveryDamageLoadsOrNamesTheFile)
{
    std::ifstream in(Desktop() / "SFX.bank", std::ios::binary);
    const std::string bank((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bank.empty());
    const std::string list = Join(GoodLines());
    struct Case
    {
        const char* what;
        fs::path file;
        std::optional<std::string> text; // none: a folder in place of the file
        const char* names;               // a part of the file's name the message must hold; null: loads
    };
    const Case cases[] = {
        // Its last line too short to have a kind: the reading ends there, and what came before loads.
        {"the list cut short", List(), list.substr(0, list.size() / 2), nullptr},
        {"the list cut inside its first line", List(), list.substr(0, 30), "GUIDs.txt"},
        {"garbage in the list", List(), "\x01\x02 not a list\n\xff\xfe", "GUIDs.txt"},
        {"an empty list", List(), "", "GUIDs.txt"},
        {"a folder for the list", List(), std::nullopt, "GUIDs.txt"},
        {"a bank cut short", Desktop() / "SFX.bank", bank.substr(0, bank.size() / 2), "SFX.bank"},
        {"a bank with a byte flipped", Desktop() / "SFX.bank", "\x7f" + bank.substr(1), "SFX.bank"},
        {"an empty bank", Desktop() / "SFX.bank", "", "SFX.bank"},
        {"a bank of the wrong shape", Desktop() / "SFX.bank", "[1, 2, 3]", "SFX.bank"},
        {"a bank with a volume beyond the float range", Desktop() / "SFX.bank",
         StudioTest::Manifest(
             {}, "",
             {StudioTest::EventSpec{"event:/SFX/Hit", "Audio/half.wav", "bus:/SFX", false, false, 1e39}}),
         "SFX.bank"},
        {"a bank nested deeper than any reader takes", Desktop() / "SFX.bank", std::string(100000, '['),
         "SFX.bank"},
        {"a folder for a bank", Desktop() / "SFX.bank", std::nullopt, "SFX.bank"},
        {"an audio file cut short", Desktop() / "Audio/half.wav", "RIFF\x10\0\0\0WAVEfmt ", "half.wav"},
        {"a folder for an audio file", Desktop() / "Audio/half.wav", std::nullopt, "half.wav"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The good tree, then the one damage.
        for (const fs::path& damaged : {List(), Desktop() / "SFX.bank", Desktop() / "Audio/half.wav"})
            fs::remove_all(damaged);
        SetUp();
        WriteList(list);
        Damage(c.file, c.text);
        const std::string said = StartAndListen();
        if (c.names != nullptr)
        {
            EXPECT_NE(said.find(c.names), std::string::npos) << said;
        }
        else
        {
            EXPECT_EQ(said, "");
        }
        EXPECT_EQ(said.find("(not a SoundError)"), std::string::npos) << said;
    }
}
