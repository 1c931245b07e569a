// The editor font is read from the run-time tree one level above the working directory. Each case builds
// such a tree in a temporary folder and starts the editor from a folder inside it.

#include <algorithm>
#include <filesystem>
#include <fstream>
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
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove(FontFile());
        if (!c.contents.empty())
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
