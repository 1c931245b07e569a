/*
 * Checks how CopyTextFromFile fills the Text beside it on the same object during Update, against
 * real files in a temporary folder. The component's data folder is static, so the fixture points
 * it at that temporary place before building the object and puts the old value back afterwards. A
 * test writes files, may set a name, runs one update and compares the text; setting a name, even
 * the same one, is what allows another read.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "GameplayTestSupport.h"
#include "gameplay/CopyTextFromFile.h"
#include "render/Text.h"

using namespace VLMEngine;
using namespace GameplayTest;
namespace fs = std::filesystem;

namespace
{

// A data folder of its own, and an object with a Text and a CopyTextFromFile reading from it.
class CopyTextFromFileTest : public GameplayFixture
{
protected:
    void SetUp() override
    {
        GameplayFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "ossivane-text-XXXXXX").string();
        // mkdtemp replaces the X's in the string it is given, so it needs a writable buffer, not a
        // constant.
        folder = mkdtemp(pattern.data());
        // Data sits one level below the temporary folder, so a test can place a file outside the
        // data folder that teardown still removes.
        fs::create_directory(folder / "Data");
        savedFolder = CopyTextFromFile::dataFolder;
        CopyTextFromFile::dataFolder = (folder / "Data").string() + "/";
        object.reset(new GameObject(ObjectState::Active));
        text = new Text();
        object->AddComponent(text);
        copy = new CopyTextFromFile();
        object->AddComponent(copy);
    }
    void TearDown() override
    {
        object.reset();
        CopyTextFromFile::dataFolder = savedFolder;
        fs::remove_all(folder);
        GameplayFixture::TearDown();
    }
    void Write(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path folder;
    std::string savedFolder;
    std::unique_ptr<GameObject> object;
    Text* text = nullptr;
    CopyTextFromFile* copy = nullptr;
};

} // namespace

TEST_F(CopyTextFromFileTest, ReadsTheFileOnceWithEveryLineEndAsANewline)
{
    // No name has been set yet, so this relies on credits.txt being the component's initial name.
    // Each \r\n must count as one line end: the pair after the first word gives two newlines, not
    // four, and the lone \r before "end" gives one.
    Write(folder / "Data" / "credits.txt", "Ossivane\r\n\r\nLevels\r\nthe team\rend\n");
    object->Update(0.016f);
    EXPECT_EQ(text->content, "Ossivane\n\nLevels\nthe team\nend\n");

    // Read once: a later change of the file is not seen, until the name is set again.
    Write(folder / "Data" / "credits.txt", "changed");
    // This differs from both versions of the file, so a second read of either would show.
    text->content = "kept";
    object->Update(0.016f);
    EXPECT_EQ(text->content, "kept");
    copy->SetFilename("credits.txt");
    object->Update(0.016f);
    EXPECT_EQ(text->content, "changed");
}

TEST_F(CopyTextFromFileTest, AMissingFileLeavesTheTextAndIsNotTriedAgain)
{
    copy->SetFilename("nothing.txt");
    text->content = "Sample";
    object->Update(0.016f);
    // The file now exists, so unchanged text shows that the failed attempt was not repeated.
    Write(folder / "Data" / "nothing.txt", "late");
    object->Update(0.016f);
    EXPECT_EQ(text->content, "Sample");
    copy->SetFilename("nothing.txt");
    object->Update(0.016f);
    EXPECT_EQ(text->content, "late");
}

TEST_F(CopyTextFromFileTest, WhatIsNoReadableFileLeavesTheTextSayingWhichOneOnlyWhenItIsThere)
{
    struct Case
    {
        const char* what;
        std::function<void(const fs::path&)> make; // puts it at the file's place
        const char* said;                          // besides the file's name; null: nothing said
    };
    const Case cases[] = {
        {"nothing", [](const fs::path&) {}, nullptr},
        {"a folder", [](const fs::path& file) { fs::create_directory(file); }, "folder"},
        {"a folder holding files",
         [this](const fs::path& file)
         {
             fs::create_directory(file);
             Write(file / "inside.txt", "x");
         },
         "folder"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const fs::path file = folder / "Data" / "credits.txt";
        // Clears what the previous case left, including a folder with files in it; a path that
        // does not exist is no error here.
        fs::remove_all(file);
        c.make(file);
        text->content = "Sample";
        copy->SetFilename("credits.txt");
        testing::internal::CaptureStderr();
        object->Update(0.016f);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(text->content, "Sample");
        if (c.said == nullptr)
            EXPECT_EQ(said, "");
        else
        {
            EXPECT_NE(said.find("credits.txt"), std::string::npos) << said;
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            // One newline means the message is a single line.
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
    }
}

TEST_F(CopyTextFromFileTest, NamesOutsideTheDataFolderAreRefusedWithAMessage)
{
    // The file really exists, so the text staying as it was cannot be put down to a missing
    // target.
    Write(folder / "secret.txt", "outside");
    fs::create_directory(folder / "Data" / "Texts");
    Write(folder / "Data" / "Texts" / "inside.txt", "inside");
    const std::string absolute = (folder / "secret.txt").string();
    // The third name goes down into Texts and up twice, from Data/Texts past Data to the secret
    // file.
    for (const std::string& name : {std::string("../secret.txt"), std::string("..\\secret.txt"),
                                    std::string("Texts/../../secret.txt"), absolute})
    {
        SCOPED_TRACE(name);
        text->content = "Sample";
        copy->SetFilename(name);
        testing::internal::CaptureStderr();
        object->Update(0.016f);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(text->content, "Sample");
        EXPECT_NE(said.find(name), std::string::npos) << said;
    }
    // A subfolder is still allowed, and earlier refusals do not stop a later good name from being
    // read.
    copy->SetFilename("Texts/inside.txt");
    object->Update(0.016f);
    EXPECT_EQ(text->content, "inside");
}
