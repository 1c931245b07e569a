/*
 * Reads a text list one line at a time and sorts each line by the kind of path it holds. Open must
 * succeed before Next can deliver lines. Next counts lines, skips blank ones, strips the line end
 * and hands the rest to Parse, which looks only at the text and keeps no state.
 */
#include "engine/SoundGuidList.h"

#include <filesystem>
#include <system_error>

#include "platform/FilePath.h"

namespace VLMEngine
{

namespace
{

constexpr size_t PathColumn = 39;
// The second letter tells the kinds apart where the first cannot: bank and bus both begin with b.
constexpr size_t KindColumn = 40;

// The text must reach column 39, as compare throws when it starts beyond the end; Parse calls this
// only with 41 characters or more.
bool PathStartsWith(const std::string& text, const char* prefix)
{
    return text.compare(PathColumn, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

bool SoundGuidList::Open(const std::string& listPath, std::string* why)
{
    path = listPath;
    lineNumber = 0;
    // A folder opens as a stream on this system, and reading it then throws: only a regular file is
    // opened at all.
    const std::filesystem::path listFile = ToFileSystemPath(listPath);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(listFile, error);
    if (!std::filesystem::exists(status))
        return false;
    if (!std::filesystem::is_regular_file(status))
    {
        if (why)
            *why = std::filesystem::is_directory(status) ? "it is a folder, not a file"
                                                         : "it is not a regular file";
        return false;
    }
    // Binary mode keeps carriage returns, which Next then removes, so both kinds of line end read
    // alike.
    file.open(listFile, std::ios::binary);
    if (!file.is_open() && why)
        *why = "it cannot be opened for reading";
    return file.is_open();
}

SoundGuidList::Status SoundGuidList::Next(Line& line, std::string* problem)
{
    std::string text;
    while (std::getline(file, text))
    {
        ++lineNumber;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (IsBlank(text))
            continue;
        const Status status = Parse(text, line, problem);
        // Set after Parse, which resets the whole line. Blank lines were counted too, so the
        // number matches the one a text editor shows.
        line.number = lineNumber;
        if (status == Status::Malformed)
            *problem = "'" + path + "' line " + std::to_string(lineNumber) + ": " + *problem;
        return status;
    }
    return Status::End;
}

SoundGuidList::Status SoundGuidList::Parse(const std::string& text, Line& line, std::string* problem)
{
    line = Line();
    // Too short to reach the column of the kind: a line of no kind, at which the reading ends.
    if (text.size() <= KindColumn)
    {
        if (text.size() > PathColumn)
            line.path = text.substr(PathColumn);
        return Status::Read;
    }
    // At least 41 characters are present here, so these columns exist. The 36 characters between
    // the braces are not checked.
    if (text[0] != '{' || text[37] != '}' || text[38] != ' ')
    {
        *problem = "\"" + text + "\" does not start with a 36-character GUID in braces and a blank";
        return Status::Malformed;
    }
    line.path = text.substr(PathColumn);
    switch (text[KindColumn])
    {
        case 'a':
            if (PathStartsWith(text, "parameter:/"))
                return Status::Read; // a parameter line: of no kind read here
            // The prefix bank:/ fills columns 39 to 44, so a text of exactly 45 characters has no
            // name.
            if (!PathStartsWith(text, "bank:/") || text.size() == 45)
            {
                *problem = "the bank line \"" + line.path + "\" is not bank:/ followed by a name";
                return Status::Malformed;
            }
            line.kind = Kind::Bank;
            line.name = text.substr(45);
            return Status::Read;
        case 'u':
            if (!PathStartsWith(text, "bus:/"))
            {
                *problem = "the bus line \"" + line.path + "\" does not start with bus:/";
                return Status::Malformed;
            }
            line.kind = Kind::Bus;
            // For the master bus the text is exactly 44 characters long, and substr at its end
            // gives the empty name.
            line.name = text.substr(44);
            return Status::Read;
        case 'v':
            if (!PathStartsWith(text, "event:/") || text.size() == 46)
            {
                *problem = "the event line \"" + line.path + "\" is not event:/ followed by a name";
                return Status::Malformed;
            }
            line.kind = Kind::Event;
            line.name = text.substr(46);
            return Status::Read;
        default:
            return Status::Read;
    }
}

} // namespace VLMEngine
