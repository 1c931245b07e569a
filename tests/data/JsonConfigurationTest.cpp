// RapidJSON's behaviour is set by macros that every unit must see alike; cereal's JSON header sets them
// differently when it comes first. This check reads the program's sources and fails for any file that
// reaches RapidJSON or cereal's JSON archives before the one configuration header.

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(JsonConfiguration, EveryUnitSeesTheOneRapidJsonConfigurationFirst)
{
    const fs::path root = fs::path(__FILE__).parent_path().parent_path().parent_path();
    ASSERT_TRUE(fs::exists(root / "data/RapidJsonConfig.h")) << root;

    // Headers of ours that include the configuration before anything of RapidJSON.
    const std::vector<std::string> configured = {"data/RapidJsonConfig.h", "data/CerealJson.h",
                                                 "data/JsonObject.h",      "data/Serialization.h",
                                                 "data/SaveJsonFile.h",    "data/NeoMember.h"};
    const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    size_t checked = 0;
    for (const char* folder :
         {"engine", "data", "objects", "render", "gameplay", "editor", "platform", "tests", "bench"})
    {
        if (!fs::is_directory(root / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
        {
            const std::string extension = entry.path().extension().string();
            if (extension != ".h" && extension != ".hpp" && extension != ".cpp")
                continue;
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            if (relative == "data/RapidJsonConfig.h")
                continue;
            ++checked;
            std::ifstream in(entry.path());
            bool seenConfiguration = false;
            std::string line;
            for (int number = 1; std::getline(in, line); ++number)
            {
                std::smatch match;
                if (!std::regex_search(line, match, include))
                    continue;
                const std::string header = match[1];
                if (std::find(configured.begin(), configured.end(), header) != configured.end())
                    seenConfiguration = true;
                const bool cerealJson = header.rfind("cereal/archives/json", 0) == 0;
                if (cerealJson && relative != "data/CerealJson.h")
                    ADD_FAILURE() << relative << ":" << number << ": include data/CerealJson.h instead of "
                                  << header;
                else if ((header.rfind("rapidjson/", 0) == 0 || cerealJson) && !seenConfiguration)
                    ADD_FAILURE() << relative << ":" << number << ": " << header
                                  << " comes before data/RapidJsonConfig.h";
            }
        }
    }
    EXPECT_GT(checked, 10u);
}
