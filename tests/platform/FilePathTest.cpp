/*
 * Checks that paths resolve to the spelling on disk, that names leading out of their folder are
 * refused, and that atomic writes either replace a file completely or leave the old one. Apart
 * from the name checks, which work on plain strings, the tests run against a real scratch tree
 * that the fixture builds before each test and removes afterwards. The write tests also list the
 * folder when they are done, because a leftover temporary file counts as a failure.
 */
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/AtomicFile.h"
#include "platform/FilePath.h"
#include "tests/support/RunUnprivileged.h"

using namespace VLMEngine;
namespace fs = std::filesystem;

namespace
{

// A scratch tree: <tmp>/Resources/Data/SceneData/MainMenu.json and <tmp>/lib/shaders/a.vert.
class FilePathTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep test runs that happen side by side out of each
        // other's trees.
        root = fs::temp_directory_path() / ("ossivane-paths-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "Resources/Data/SceneData");
        fs::create_directories(root / "lib/shaders");
        std::ofstream(root / "Resources/Data/SceneData/MainMenu.json") << "{}";
        std::ofstream(root / "lib/shaders/a.vert") << "void main(){}";
    }
    void TearDown() override
    {
        std::error_code ignored;
        // A test that stops early can leave the folder read-only, and its entries could then not
        // be deleted. The error_code overloads keep a failed cleanup from throwing.
        fs::permissions(root, fs::perms::owner_all, ignored);
        fs::remove_all(root, ignored);
    }

    fs::path root;
};

} // namespace

// A doubled backslash counts as one separator, and letter case is settled by what exists:
// /LIB/SHADERS/A.VERT comes back as lib/shaders/a.vert.
TEST_F(FilePathTest, BackslashesAndLetterCaseResolveToTheFileOnDisk)
{
    const std::string base = root.string();
    struct Case
    {
        std::string in;
        fs::path expected;
    } cases[] = {
        {base + "\\Resources\\Data\\SceneData\\MainMenu.json",
         root / "Resources/Data/SceneData/MainMenu.json"},
        {base + "/Resources/Data\\\\SceneData\\MainMenu.json",
         root / "Resources/Data/SceneData/MainMenu.json"},
        {base + "/lib/Shaders/a.vert", root / "lib/shaders/a.vert"},
        {base + "/LIB/SHADERS/A.VERT", root / "lib/shaders/a.vert"},
        // A file about to be created keeps its own name; its existing folders still resolve.
        {base + "/Lib/Shaders/new.frag", root / "lib/shaders/new.frag"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToFileSystemPath(c.in), c.expected.lexically_normal()) << c.in;
}

TEST(SafeNames, RefusesNamesThatLeaveTheirFolder)
{
    // The rule is stricter than staying inside the folder: "a//b" and "./a" lead nowhere else and
    // are still refused. In "a/../../b" one step down is followed by two up, which ends above the
    // start. "Player/run.png" passes only where subfolders are allowed.
    struct Case
    {
        const char* name;
        bool subfolders;
        bool safe;
    } cases[] = {
        {"easy.png", true, true},
        {"Player/run.png", true, true},
        {"Player/run.png", false, false},
        {"MainMenu", false, true},
        {"", false, false},
        {"..", true, false},
        {"../secret", true, false},
        {"a/../../b", true, false},
        {"/etc/passwd", true, false},
        {"\\\\server\\x", true, false},
        {"C:evil", true, false},
        {"a\\b", false, false},
        {"a//b", true, false},
        {"./a", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeRelativeName(c.name, c.subfolders), c.safe) << c.name;
}

TEST_F(FilePathTest, AtomicWriteReplacesWholeOrLeavesTheOldFile)
{
    const std::string file = (root / "Settings.json").string();
    ASSERT_TRUE(WriteFileAtomically(file, "first"));
    ASSERT_TRUE(WriteFileAtomically(file, "second, longer"));
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "second, longer");

    // A folder the writer may not write into: read-only for an ordinary user; for root, whose rights
    // ignore that, the write runs in a child that has given them up.
    if (::geteuid() == 0)
        fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    else
        fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec);
    // The callback reports through its return value, because a failed expectation recorded in a
    // child process would not reach this one. Zero means that the write failed and the error names
    // the file.
    const int code = Testing::RunUnprivileged(
        [&]
        {
            std::string error;
            const bool written = WriteFileAtomically(file, "third", &error);
            return (!written && error.find("Settings.json") != std::string::npos) ? 0 : 1;
        });
    EXPECT_EQ(code, 0);
    fs::permissions(root, fs::perms::owner_all);
    std::ifstream again(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "second, longer");
    // The three entries are Resources, lib and Settings.json.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator{}), 3); // no temp left
}

TEST_F(FilePathTest, AtomicWriteFailuresAreReportedAndLeaveNoTemporaryFile)
{
    // These fail even for root: a missing folder, and a target that is a folder in use.
    fs::create_directories(root / "busy/inside");
    // The first target has no folder in which a file could be created. The second names a folder
    // that is not empty, which a file cannot replace.
    const std::string cases[] = {(root / "nowhere/file.json").string(), (root / "busy").string()};
    for (const std::string& target : cases)
    {
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(target, "x", &error)) << target;
        EXPECT_NE(error.find(target), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_directory(root / "busy/inside"));
    // Temporary files carry a leading dot, as in .Settings.json.a1B2c3, so a name starting with
    // one here would be a leftover.
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

TEST_F(FilePathTest, AtomicWriteRemovesWhatInterruptedSavesOfTheSameFileLeftBehind)
{
    const fs::path folder = root / "Resources/Data";
    const std::string file = (folder / "Settings.json").string();
    // Age is what separates an abandoned temporary file from one that another save is still
    // writing, so the stale ones are dated an hour back.
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const auto place = [&](const std::string& name, bool old)
    {
        // The stream is a temporary that closes at the end of this statement. The date has to be
        // set after that, since writing would renew it.
        std::ofstream(folder / name) << "left";
        if (old)
            fs::last_write_time(folder / name, longAgo);
    };
    // A match needs a dot, the full target name, another dot and six letters or digits. "abc" is
    // too short, "a1-2c3" contains a hyphen, and the entry without a leading dot could be a user's
    // own file.
    place(".Settings.json.a1B2c3", true); // an interrupted save of this file: removed
    place(".Settings.json.Zz9yX8", true);
    place(".Settings.json.q1w2e3", false); // a save in progress right now: kept
    place(".Settings.json.abc", true);     // not the temporary pattern
    place(".Settings.json.a1-2c3", true);
    place("Settings.json.a1B2c3", true);
    place(".Other.json.a1B2c3", true);                      // another file's
    fs::create_directory(folder / ".Settings.json.d4E5f6"); // a folder, not a file of ours
    // Dated back as well, so that being a folder is the one thing that can save this entry.
    fs::last_write_time(folder / ".Settings.json.d4E5f6", longAgo);

    ASSERT_TRUE(WriteFileAtomically(file, "{}"));

    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
              (std::vector<std::string>{".Other.json.a1B2c3", ".Settings.json.a1-2c3", ".Settings.json.abc",
                                        ".Settings.json.d4E5f6", ".Settings.json.q1w2e3", "SceneData",
                                        "Settings.json", "Settings.json.a1B2c3"}));
}
