// The game's cursor: made from its picture over the window, put back every frame, and the system
// arrow left in place when the picture cannot be had.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "engine/CursorManager.h"
#include "engine/Graphics.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/ScratchGameTree.h"

namespace VLMEngine::Testing
{

namespace
{

// A working directory with a Resources tree beside it that holds, at most, a cursor picture.
class ScratchTree
{
public:
    ScratchTree() : tree("cursor")
    {
        std::filesystem::create_directories(tree.root / "Resources" / "Assets" / "Textures");
    }
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;

    std::filesystem::path CursorFile() const
    {
        return tree.root / "Resources" / "Assets" / "Textures" / "Cursor_StandIn_001.png";
    }
    void WritePicture(int width, int height) const
    {
        std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4), 200);
        ASSERT_NE(stbi_write_png(CursorFile().c_str(), width, height, 4, pixels.data(), width * 4), 0);
    }

private:
    ScratchGameTree tree;
};

} // namespace

TEST(CursorManager, TheGamesPictureBecomesTheCursorAndShutdownReleasesIt)
{
    EngineHarness engine;
    CursorManager cursor;
    cursor.Init();
    ASSERT_NE(cursor.cursor, nullptr);
    EXPECT_EQ(cursor.image.width, 33);
    EXPECT_EQ(cursor.image.height, 51);
    // The top row comes first: the picture's hot spot, its top-left pixel, is part of the arrow.
    EXPECT_GT(cursor.image.pixels[3], 0) << "the top-left pixel is clear: the rows were flipped";
    cursor.Draw();
    cursor.Shutdown();
    EXPECT_EQ(cursor.cursor, nullptr);
    EXPECT_EQ(cursor.image.pixels, nullptr);
}

TEST(CursorManager, APictureOfAnotherSizeIsUsedAtItsSizeAndNoneLeavesTheArrow)
{
    struct Case
    {
        const char* name;
        int width; // 0: no picture
        int height;
        bool made;
    };
    const Case cases[] = {
        {"another size", 16, 24, true},
        {"no picture", 0, 0, false},
    };
    EngineHarness engine;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScratchTree tree;
        if (c.width > 0)
            tree.WritePicture(c.width, c.height);
        CursorManager cursor;
        cursor.Init();
        EXPECT_EQ(cursor.cursor != nullptr, c.made);
        if (c.made)
        {
            EXPECT_EQ(cursor.image.width, c.width);
            EXPECT_EQ(cursor.image.height, c.height);
        }
        cursor.Draw(); // nothing to put back without a cursor
        cursor.Shutdown();
    }
}

TEST(CursorManager, APictureThatCannotBeReadIsSaidInOneLineNamingIt)
{
    struct Case
    {
        const char* name;
        std::string bytes; // "folder": a folder in its place; "good": a picture
        const char* said;  // besides the file's name; null: nothing
    };
    const Case cases[] = {
        {"a good picture", "good", nullptr},
        {"no picture", "", "no such file"},
        {"not a picture", "<html>moved</html>", "("},
        {"a picture cut short", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", "("},
        {"a folder", "folder", "folder"},
    };
    EngineHarness engine;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScratchTree tree;
        if (c.bytes == "good")
            tree.WritePicture(4, 4);
        else if (c.bytes == "folder")
            std::filesystem::create_directories(tree.CursorFile());
        else if (!c.bytes.empty())
            std::ofstream(tree.CursorFile(), std::ios::binary) << c.bytes;
        CursorManager cursor;
        testing::internal::CaptureStderr();
        cursor.Init();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(cursor.cursor != nullptr, c.said == nullptr);
        if (c.said == nullptr)
            EXPECT_EQ(said, "");
        else
        {
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            EXPECT_NE(said.find("Cursor_StandIn_001.png"), std::string::npos) << said;
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        }
        cursor.Shutdown();
    }
}

} // namespace VLMEngine::Testing
