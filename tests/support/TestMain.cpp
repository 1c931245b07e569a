// Entry point of every test suite: each run gets a fresh per-user folder (so no test reads or
// writes a real user's settings), a silent sound device unless a test asks for another, and a
// quiet software GL driver.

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
    // The software GL driver: no shader cache under the home folder (a shared path), and no render
    // threads of its own: their exit races the leak checker under parallel load, which then faults
    // while stopping them and fails a test that passed.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    setenv("LP_NUM_THREADS", "0", 0);

    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
