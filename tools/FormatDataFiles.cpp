// Rewrites data files in the form the editor saves them (JsonPrinter), so that checked-in content and the
// editor's saves are one format and a save changes only the lines of what was edited:
//
//     build/ossivane_format_data Resources/Data/Archetypes.json Resources/Data/Animations.json
//         Resources/Data/SceneData/<Scene>.json ...   (one command line)
//
// Each file is read and parsed as the game reads it and written back only when its text changes (whole or
// not at all). The meaning of a file never changes: the same members in the same order with the same
// values; numbers keep their form (an integer stays an integer, 1.0 stays 1.0). Comments, which the game
// accepts, do not survive: a file holding any is refused. Prints one line per file; exits with 1 when any
// file could not be read, parsed or written.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include "data/Serialization.h"
#include "platform/AtomicFile.h"

using namespace VLMEngine;

namespace
{

bool HoldsComment(const std::string& text)
{
    // Outside strings, a slash starts a comment in the text the game accepts.
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '/')
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    int status = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string path = argv[i];
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof())
        {
            std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
            status = 1;
            continue;
        }
        if (HoldsComment(text))
        {
            std::fprintf(stderr, "%s: holds a comment, which the saved form cannot keep; left as it is\n",
                         path.c_str());
            status = 1;
            continue;
        }
        std::string why;
        const rapidjson::Document* document = Serialization::ParseDocument(path, text, &why);
        std::string formatted;
        if (document == nullptr || !Serialization::PrintDocument(*document, formatted))
        {
            std::fprintf(stderr, "%s: %s\n", path.c_str(),
                         document == nullptr ? why.c_str() : "cannot be printed");
            status = 1;
            continue;
        }
        if (formatted == text)
        {
            std::printf("%s: already in the saved form\n", path.c_str());
            continue;
        }
        if (!WriteFileAtomically(path, formatted, &why))
        {
            std::fprintf(stderr, "%s\n", why.c_str());
            status = 1;
            continue;
        }
        std::printf("%s: rewritten\n", path.c_str());
    }
    return status;
}
