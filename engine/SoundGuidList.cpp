#include "engine/SoundGuidList.h"

#include "platform/FilePath.h"

namespace VLMEngine
{

namespace
{

constexpr size_t PathColumn = 39;
constexpr size_t KindColumn = 40;

bool PathStartsWith(const std::string& text, const char* prefix)
{
    return text.compare(PathColumn, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

bool SoundGuidList::Open(const std::string& listPath)
{
    path = listPath;
    lineNumber = 0;
    file.open(ToFileSystemPath(listPath), std::ios::binary);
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
    if (text.size() <= KindColumn)
    {
        *problem = "\"" + text + "\" is too short to hold a GUID in braces, a blank and a path";
        return Status::Malformed;
    }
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
