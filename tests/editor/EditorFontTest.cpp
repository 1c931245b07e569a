// The editor font is read from the run-time tree one level above the working directory. Each case builds
// such a tree in a temporary folder and starts the editor from a folder inside it.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <imgui.h>

#include "editor/Editor.h"
#include "engine/Events.h"
#include "engine/Graphics.h"

using namespace VLMEngine;
namespace fs = std::filesystem;

namespace
{

const char* const SystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A run-time tree whose font folder holds what the case puts there, and the working directory below it.
class EditorFontTest : public testing::Test
{
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("ossivane-font-" + std::to_string(::getpid()));
        fs::create_directories(root / "Resources" / "Assets" / "Fonts");
        fs::create_directories(root / "build");
        previous = fs::current_path();
        fs::current_path(root / "build");
        savedWindow = Graphics::window;
        Graphics::window = nullptr; // no back ends: only the font atlas matters here
        events.Init();
    }
    void TearDown() override
    {
        editor.Shutdown();
        events.Shutdown();
        Graphics::window = savedWindow;
        fs::current_path(previous);
        fs::remove_all(root);
    }

    fs::path FontFile() const { return root / "Resources" / "Assets" / "Fonts" / "ABeeZee-Regular.ttf"; }

    // Starts the editor; returns what it wrote to standard error.
    std::string StartEditor()
    {
        testing::internal::CaptureStderr();
        editor.Init();
        return testing::internal::GetCapturedStderr();
    }

    fs::path root, previous;
    GLFWwindow* savedWindow = nullptr;
    Events events;
    Editor editor;
};

// The font with its last glyph location, or its first character map's offset, pointed far past the end.
std::string Damaged(std::string font, const std::string& table)
{
    const auto u16 = [&](size_t at)
    {
        return static_cast<uint32_t>(static_cast<unsigned char>(font[at]) << 8 |
                                     static_cast<unsigned char>(font[at + 1]));
    };
    const auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    const uint32_t tables = u16(4);
    for (uint32_t i = 0; i < tables; ++i)
    {
        const size_t record = 12 + 16 * i;
        if (font.compare(record, 4, table) != 0)
            continue;
        const size_t offset = u32(record + 8);
        const size_t length = u32(record + 12);
        // "loca": its last entry (whichever format, its last two bytes are its low half); "cmap": the
        // offset of every subtable.
        if (table == "loca")
            font[offset + length - 2] = font[offset + length - 1] = '\xFF';
        else
            for (uint32_t map = 0; map < u16(offset + 2); ++map)
                font.replace(offset + 4 + 8 * map + 4, 4, "\xFF\xFF\xFF\xF0");
    }
    return font;
}

} // namespace

TEST_F(EditorFontTest, LoadsTheFontAtFifteenPixelsAsTheDefault)
{
    ASSERT_TRUE(fs::exists(SystemFont)) << "the test uses a DejaVu face as the editor font";
    fs::copy_file(SystemFont, FontFile());
    EXPECT_EQ(StartEditor(), "");
    ImGuiIO& io = ImGui::GetIO();
    ASSERT_EQ(io.Fonts->Fonts.Size, 1);
    EXPECT_TRUE(io.Fonts->IsBuilt());
    EXPECT_EQ(io.Fonts->Fonts[0]->FontSize, 15.0f);
    EXPECT_NE(io.Fonts->Fonts[0]->FindGlyphNoFallback(0x00E9), nullptr); // a face with more than ASCII
}

TEST_F(EditorFontTest, FallsBackToTheBuiltInFontWithAMessage)
{
    struct Case
    {
        const char* what;
        std::string contents; // empty: no file at all
        const char* reason;
    } cases[] = {
        {"missing", "", "cannot be opened"},
        {"not a font", "<html>not found</html>", "is not a TrueType font"},
        {"too short", std::string("\0\1\0\0", 4), "is not a TrueType font"},
        {"a folder", "folder", "cannot be opened"},
        // Cut short: the table directory, then tables, then the outlines end after the file.
        {"cut to 5,000 bytes", "cut 5000", "cut short"},
        {"cut to 20,000 bytes", "cut 20000", "cut short"},
        {"cut to 75,972 bytes", "cut 75972", "cut short"},
        {"cut to 200,000 bytes", "cut 200000", "cut short"},
        {"one byte short", "cut -1", "cut short"},
        // A glyph location past the outlines: the rasteriser would read beyond the file.
        {"a glyph location past the outlines", "loca", "glyph locations"},
        {"a character map pointing past its table", "cmap", "character map"},
    };
    std::ifstream system(SystemFont, std::ios::binary);
    const std::string font((std::istreambuf_iterator<char>(system)), std::istreambuf_iterator<char>());
    ASSERT_GT(font.size(), 200000u);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(FontFile());
        if (c.contents == "folder")
            fs::create_directories(FontFile() / "inside");
        else if (c.contents.rfind("cut ", 0) == 0)
        {
            const long cut = std::stol(c.contents.substr(4));
            std::ofstream(FontFile(), std::ios::binary)
                << font.substr(0, cut > 0 ? static_cast<size_t>(cut) : font.size() - 1);
        }
        else if (c.contents == "loca" || c.contents == "cmap")
            std::ofstream(FontFile(), std::ios::binary) << Damaged(font, c.contents);
        else if (!c.contents.empty())
            std::ofstream(FontFile(), std::ios::binary) << c.contents;
        const std::string message = StartEditor();
        EXPECT_NE(message.find("\"..\\Resources\\Assets\\Fonts\\ABeeZee-Regular.ttf\""), std::string::npos)
            << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << "one line";
        ImGuiIO& io = ImGui::GetIO();
        ASSERT_EQ(io.Fonts->Fonts.Size, 1);
        EXPECT_EQ(std::string(io.Fonts->ConfigData[0].Name).rfind("ProggyClean", 0), 0u); // Dear ImGui's own
        editor.Shutdown();
    }
}
