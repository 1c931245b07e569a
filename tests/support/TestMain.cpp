// Entry point of every test suite: each run gets a fresh per-user folder (so no test reads or
// writes a real user's settings) and a silent sound device unless a test asks for another.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "ossivane-test-XXXXXX").string();
    if (char* dir = mkdtemp(tmpl.data()))
        setenv("XDG_CONFIG_HOME", dir, 1);
    setenv("ALSOFT_DRIVERS", "null", 0);

    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
