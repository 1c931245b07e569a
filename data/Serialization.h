#pragma once

#include "data/RapidJsonConfig.h"

#include <rapidjson/fwd.h>

#include <string>
#include <vector>

#include "engine/ISystem.h"

namespace VLMEngine
{

// A save requested since the last Update: the cache key of the document and where its file lives.
struct PendingSave
{
    std::string name;
    std::string path;   // relative to the working directory, or with userFolder 1 to the per-user folder
    int userFolder = 0; // 1: the file lives in the per-user folder (only "Settings.json")
};

// Where SaveJsonFile writes.
struct FileLocation
{
    std::string path;
    int userFolder = 0;
};

// The engine system that owns every parsed JSON document of the run. A file is read and parsed the
// first time anybody asks for it and then stays cached under its path text, exactly as the caller gave
// it, for the rest of the run: later readers see the cached document with every edit made to it. Saves
// are queued and written by Update, whole or not at all. Everything lives at the scope of the unit;
// the operations need no object.
//
// Operations that take an `error` text fill it (when not null) with a message naming the file and what
// is wrong; without one they print that message on standard error themselves.
class Serialization : public ISystem
{
public:
    Serialization() : ISystem("Serialization") {}

    void Init() override;
    void Update(float dt) override; // writes the queued saves, in queue order
    void Shutdown() override;       // drops every document and every save not yet written

    // The cached document of `path` (its root is always an object), reading and parsing the file on
    // first use; null when the file cannot be read, is empty, does not parse or holds no object. Such a
    // failure caches nothing, so the next request reads the file again.
    static rapidjson::Document* FindDocument(const std::string& path, int userFolder,
                                             std::string* error = nullptr);
    static rapidjson::Document* LoadDocument(const std::string& path, int userFolder,
                                             std::string* error = nullptr);
    // The whole file as text; "" when it cannot be read. A per-user file that does not exist yet, or is
    // empty, reads as "{\n}"; one that exists but cannot be read reads as "" (so it is not replaced).
    static std::string ReadFileText(const std::string& path, int userFolder, std::string* error = nullptr);
    // Parses `text` (comments allowed) and caches the document under `path` when its root is an object;
    // an entry already cached for `path` stays and is returned.
    static rapidjson::Document* ParseDocument(const std::string& path, const std::string& text,
                                              std::string* error = nullptr);
    // Creates or empties the file at `path` with "{\n}" and caches an empty object for a path not yet
    // cached. Raises "Could not create file " + path when the file cannot be written.
    static void CreateJsonFile(const std::string& path);
    // Which reading of its file the cached document of `path` is: a number given to each document as it
    // enters the cache, never given twice in a run; 0 when none is cached. Who notes something about a
    // document's contents can tell by it that the document was read anew since.
    static unsigned long ReadingOf(const std::string& path);
    // Writes the cached document of `path` at the next Update.
    static void QueueSave(const std::string& path, int userFolder);
    // Writes the cached document `name` to its file (data files as PrintDocument prints them, the
    // per-user file as PrintSettingsDocument does), whole or not at all. False, with the old file left as it
    // was and the cause reported, when there is no such document, it holds a number JSON cannot hold (NaN,
    // infinity) or the file cannot be written.
    static bool WriteDocument(const std::string& name, const std::string& path, int userFolder,
                              std::string* error = nullptr);
    // Writes every queued save now, in queue order, and empties the queue (what Update does). False when
    // any failed; each failure's message, naming the file and the cause, is appended to `failures` (when
    // not null) once per file, or else printed on standard error.
    static bool WriteQueue(std::vector<std::string>* failures = nullptr);

    // The text a data file's document is saved as (JsonPrinter's form, the form of the checked-in data
    // files); false when it holds NaN or infinity, or nests arrays and objects deeper than any reader
    // accepts.
    static bool PrintDocument(const rapidjson::Value& root, std::string& text);
    // The same for the per-user settings file: RapidJSON's pretty form, four spaces, no final newline.
    static bool PrintSettingsDocument(const rapidjson::Value& root, std::string& text);
    // Writes finished JSON text to a file (the last step of every save); false with the cause reported.
    static bool WriteJsonText(const FileLocation& location, const std::string& text,
                              std::string* error = nullptr);
};

} // namespace VLMEngine
