/*
 * Keeps parsed JSON documents in a cache shared by the whole program and moves them between memory
 * and disk. A request looks in the cache first; on a miss the file's text is read, checked for
 * nesting depth, parsed and stored, and the caller gets a pointer into the cache that it may edit.
 * Saving runs the other way: a queued entry names a cached document, which is printed to a string
 * in full before any file is replaced. The cache, the save queue and the reading numbers are plain
 * unit variables with no locking here, so calls must not overlap across threads.
 */
#include "data/Serialization.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "data/JsonDepth.h"
#include "data/JsonPrinter.h"
#include "data/UserFolder.h"
#include "engine/Trace.h"
#include "platform/AtomicFile.h"
#include "platform/FilePath.h"
#include "platform/RegularFile.h"

namespace VLMEngine
{

namespace
{

// ---------------------------------------------------------------------------------------------------
// Unit state
// ---------------------------------------------------------------------------------------------------

// Keyed by the path text as the caller gave it: two texts naming one file are two documents.
std::map<std::string, std::unique_ptr<rapidjson::Document>> documents;
// Entries hold names, not contents: the text written is the document as it stands when the queue
// is written, including edits made after the save was queued.
std::vector<PendingSave> saveQueue;
// The reading each cached document is (see ReadingOf), and the last number given.
std::map<std::string, unsigned long> readings;
// Incremented before use, so the first document gets 1 and 0 stays free to mean "none cached".
// Shutdown leaves it alone, so a number noted before a shutdown cannot match a document read after
// it.
unsigned long lastReading = 0;

// ---------------------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------------------

// Hands a failure to the caller's error text, or prints it when the caller gave none.
void Report(const std::string& message, std::string* error)
{
    if (error)
        *error = message;
    else
        std::fprintf(stderr, "Ossivane: %s\n", message.c_str());
}

// Call it only after a parse has failed: code 0, RapidJSON's "no error", would fall to the default
// text. The result is a string literal, so nobody frees it.
const char* ParseErrorText(rapidjson::ParseErrorCode code)
{
    switch (code)
    {
        case 1:
            return "The document is empty.";
        case 2:
            return "The document root must not follow by other values.";
        case 3:
            return "Invalid value.";
        case 4:
            return "Missing a name for object member.";
        case 5:
            return "Missing a colon after a name of object member.";
        case 6:
            return "Missing a comma or '}' after an object member.";
        case 7:
            return "Missing a comma or ']' after an array element.";
        case 8:
            return "Incorrect hex digit after \\u escape in string.";
        case 9:
            return "The surrogate pair in string is invalid.";
        case 10:
            return "Invalid escape character in string.";
        case 11:
            return "Missing a closing quotation mark in string.";
        case 12:
            return "Invalid encoding in string.";
        case 13:
            return "Number too big to be stored in double.";
        case 14:
            return "Miss fraction part in number.";
        case 15:
            return "Miss exponent in number.";
        case 16:
            return "Parsing was terminated.";
        case 17:
            return "Unspecific syntax error.";
        default:
            return "Unknown parse error.";
    }
}

// The pointer stays owned by the cache. Adding other documents does not move it; it is valid until
// Shutdown clears the map.
rapidjson::Document* Cached(const std::string& path)
{
    const auto found = documents.find(path);
    return found == documents.end() ? nullptr : found->second.get();
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// The system
// ---------------------------------------------------------------------------------------------------

void Serialization::Init() {}

// Passes no failure list, so causes go to standard error and the result is dropped.
void Serialization::Update(float)
{
    WriteQueue();
}

bool Serialization::WriteQueue(std::vector<std::string>* failures)
{
    // Taken out first: what a save queues while the queue is written waits for the next call.
    std::vector<PendingSave> pending;
    pending.swap(saveQueue);
    bool allWritten = true;
    std::vector<std::string> failedPaths;
    for (const PendingSave& save : pending)
    {
        std::string why;
        // A null error text makes the helpers below print the cause themselves; `why` is passed
        // only when somebody collects the messages.
        if (WriteDocument(save.name, save.path, save.userFolder, failures ? &why : nullptr))
            continue;
        // A failed save is not queued again; the document stays cached, and a later QueueSave can
        // try once more.
        allWritten = false;
        // Duplicates in the queue are each attempted, but only the first failure of a path is
        // listed. With A, B, A queued and all failing, `failures` gains two messages, A's and B's.
        if (failures && std::find(failedPaths.begin(), failedPaths.end(), save.path) == failedPaths.end())
        {
            failedPaths.push_back(save.path);
            failures->push_back(why);
        }
    }
    return allWritten;
}

// Every document pointer handed out earlier dangles after this. The readings go together with the
// documents, so ReadingOf answers 0 for each path until it is loaded again.
void Serialization::Shutdown()
{
    saveQueue.clear();
    documents.clear();
    readings.clear();
}

// ---------------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------------

rapidjson::Document* Serialization::FindDocument(const std::string& path, int userFolder, std::string* error)
{
    rapidjson::Document* document = LoadDocument(path, userFolder, error);
    // ParseDocument caches only object roots, but callers can change a document through the
    // pointer they hold, so the root is tested again at each lookup.
    return document && document->IsObject() ? document : nullptr;
}

rapidjson::Document* Serialization::LoadDocument(const std::string& path, int userFolder, std::string* error)
{
    // On a hit the file is not opened and `userFolder` plays no part: the path text alone is the
    // key.
    if (rapidjson::Document* cached = Cached(path))
        return cached;
    std::string why;
    const std::string text = ReadFileText(path, userFolder, &why);
    if (text.empty())
    {
        // Empty text has two causes. A failed read has filled `why`; a data file of zero bytes was
        // read without error and leaves `why` empty, so it gets its own message.
        Report(why.empty() ? "'" + path + "' is empty" : why, error);
        return nullptr;
    }
    return ParseDocument(path, text, error);
}

std::string Serialization::ReadFileText(const std::string& path, int userFolder, std::string* error)
{
    Trace::Message("Opening file '%s'", path.c_str());
    std::filesystem::path file;
    if (userFolder == 0)
        file = ToFileSystemPath(path);
    else if (std::optional<std::filesystem::path> userFile = GetUserFilePath(path))
        file = *userFile;
    else
    {
        Report("no per-user folder for '" + path + "'", error);
        return std::string();
    }

    std::string text;
    std::string why;
    const FileReadStatus status = ReadRegularFile(file, text, why);
    // Tested before the empty-text case below. In the other order an unreadable settings file
    // would pass for an empty object, and the next save could replace it.
    if (status == FileReadStatus::Failed)
    {
        Report("cannot read '" + file.string() + "': " + why, error);
        return std::string();
    }
    if (userFolder != 0 && text.empty())
        return "{\n}"; // a per-user file not written yet behaves as an empty object
    if (status == FileReadStatus::Missing)
    {
        Report("cannot open '" + path + "': " + why, error);
        return std::string();
    }
    Trace::Message("'%s' successfully read!", path.c_str());
    return text;
}

rapidjson::Document* Serialization::ParseDocument(const std::string& path, const std::string& text,
                                                  std::string* error)
{
    // Checked on the raw text, before any tree exists, because later steps such as printing walk
    // the value recursively and deep nesting would exhaust the call stack.
    if (JsonTextTooDeep(text))
    {
        Report("'" + path + "' cannot be read: " + JsonTooDeepText(), error);
        return nullptr;
    }
    auto document = std::make_unique<rapidjson::Document>();
    // The iterative flag makes RapidJSON keep its parse state on its own heap stack instead of
    // recursing.
    document->Parse<rapidjson::kParseCommentsFlag | rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document->HasParseError())
    {
        const char* what = ParseErrorText(document->GetParseError());
        Trace::Message("  %s", what);
        Report("'" + path + "' is not valid JSON: " + what + " (at character " +
                   std::to_string(document->GetErrorOffset()) + ")",
               error);
        return nullptr;
    }
    if (!document->IsObject())
    {
        Report("'" + path + "' does not hold a JSON object", error);
        return nullptr;
    }
    // When the path is already cached, emplace keeps the old entry and the new parse is discarded.
    // The number is given only to an entry really added, so pointers and readings noted earlier
    // still hold.
    const auto [entry, added] = documents.emplace(path, std::move(document));
    if (added)
        readings[path] = ++lastReading;
    return entry->second.get();
}

// ---------------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------------

void Serialization::CreateJsonFile(const std::string& path)
{
    Trace::Message("Creating file '%s'", path.c_str());
    std::string why;
    // The file comes first: if writing fails, the exception leaves the cache as it was.
    if (!WriteFileAtomically(ToFileSystemPath(path).string(), "{\n}", &why))
    {
        Trace::Message("Failure reading file! Error:\n  %s", why.c_str());
        throw std::runtime_error("Could not create file " + path);
    }
    // For a path already cached this changes nothing: the old document stays, members included,
    // though the file now holds an empty object.
    ParseDocument(path, "{\n}");
}

unsigned long Serialization::ReadingOf(const std::string& path)
{
    const auto found = readings.find(path);
    return found == readings.end() ? 0 : found->second;
}

void Serialization::QueueSave(const std::string& path, int userFolder)
{
    // The same text serves as cache key and file path. Whether such a document is cached is
    // checked only when the queue is written.
    saveQueue.push_back(PendingSave{path, path, userFolder});
}

bool Serialization::WriteDocument(const std::string& name, const std::string& path, int userFolder,
                                  std::string* error)
{
    // Looks only in the cache and never loads: a save for a path nobody has read fails instead of
    // rewriting the file from itself.
    const rapidjson::Document* document = Cached(name);
    if (!document)
    {
        Report("cannot save '" + path + "': no document '" + name + "' is loaded", error);
        return false;
    }
    // The print functions make this check too, but return a bare false, which below is reported as
    // NaN or infinity. Testing here first gives deep nesting its own message.
    if (JsonValueTooDeep(*document))
    {
        Report("cannot save '" + path + "': " + JsonTooDeepText(), error);
        return false;
    }
    // Data files take the checked-in form; the per-user settings file RapidJSON's pretty form.
    std::string text;
    if (!(userFolder == 0 ? PrintDocument(*document, text) : PrintSettingsDocument(*document, text)))
    {
        Report("cannot save '" + path + "': it holds a number JSON cannot hold (NaN or infinity)", error);
        return false;
    }
    // Reached only with the complete text in hand, so a document that cannot be printed never
    // touches the old file.
    return WriteJsonText(FileLocation{path, userFolder}, text, error);
}

bool Serialization::PrintDocument(const rapidjson::Value& root, std::string& text)
{
    // The printer walks the value recursively: nothing deeper than the readers accept is printed.
    if (JsonValueTooDeep(root))
        return false;
    return JsonPrinter::Print(root, text);
}

bool Serialization::PrintSettingsDocument(const rapidjson::Value& root, std::string& text)
{
    // Accept recurses once per nesting level, so the depth is limited before it starts.
    if (JsonValueTooDeep(root))
        return false;
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    // The writer refuses NaN and infinity, which stops the walk with false. `text` is assigned
    // only after a full walk, so on failure the caller's string is unchanged.
    if (!root.Accept(writer))
        return false;
    text.assign(buffer.GetString(), buffer.GetSize());
    return true;
}

// Takes any finished text and does not consult the cache, which is why SaveJsonFile can use it for
// values that were never cached documents.
bool Serialization::WriteJsonText(const FileLocation& location, const std::string& text, std::string* error)
{
    std::filesystem::path file;
    if (location.userFolder == 0)
        file = ToFileSystemPath(location.path);
    else if (std::optional<std::filesystem::path> userFile = GetUserFilePath(location.path))
        file = *userFile;
    else
    {
        // Said once already on standard error: without a per-user folder nothing is saved there.
        if (error)
            *error = "cannot save '" + location.path + "': there is no per-user folder";
        return false;
    }

    std::string why;
    if (!WriteFileAtomically(file.string(), text, &why))
    {
        Trace::Message("Failure reading file! Error:\n  %s", why.c_str());
        Report(why, error);
        return false;
    }
    return true;
}

} // namespace VLMEngine
