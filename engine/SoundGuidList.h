#pragma once

#include <fstream>
#include <string>

namespace VLMEngine
{

// Reads the GUID list that sits beside the built sound banks, one line at a time. A line is an
// opening brace, a 36-character GUID and a closing brace (columns 0 to 37), one blank, then a path
// from column 39 whose kind shows in its second letter, column 40: bank:/ (name from column 45),
// bus:/ (name from column 44; the master bus bus:/ has the empty name) or event:/ (name from
// column 46). Line ends may be LF or CRLF; blank lines carry nothing and are passed over.
class SoundGuidList
{
public:
    enum class Kind
    {
        Bank,
        Bus,
        Event,
        Other, // snapshots, VCAs, parameters and the like: the reading ends at such a line
    };

    struct Line
    {
        Kind kind = Kind::Other;
        std::string path; // from column 39, prefix included
        std::string name; // the path without its prefix
        int number = 0;   // counted from 1
    };

    enum class Status
    {
        Read,      // `line` holds the next line
        End,       // no line is left
        Malformed, // the line does not follow the layout; `problem` names it and says why
    };

    // False when the file cannot be opened for reading. Where it exists all the same (a folder, a file
    // without read permission) `why`, when given, says why; a missing file leaves it as it was.
    bool Open(const std::string& path, std::string* why = nullptr);
    Status Next(Line& line, std::string* problem);

    // The list's path as given to Open, and the number of the last line read.
    const std::string& Path() const { return path; }
    int LineNumber() const { return lineNumber; }

    // Classifies one line's text (line end already removed). Exposed for the tests of the layout.
    static Status Parse(const std::string& text, Line& line, std::string* problem);

private:
    std::string path;
    std::ifstream file;
    int lineNumber = 0;
};

} // namespace VLMEngine
