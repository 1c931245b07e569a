#pragma once

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include <string>

namespace VLMEngine
{

// Brings what a writer wrote into the JSON a file holds, changing only what the edits changed, so that a
// save with no edit leaves the file's bytes as they were and a save of one edit changes only its lines.
// Three values take part: `file`, the JSON as the file holds it (edited in place); `base`, what the
// writer wrote for the state the file was read in (null when unknown: everything the writer writes
// then counts as changed); and `fresh`, what the writer writes now. Where `fresh` equals `base` the file
// keeps its own text (its key order, its number forms, members the writer would add with the values
// they have anyway); where they differ the file takes `fresh`'s value, its objects and arrays merged
// member by member and element by element. A member that `base` has and `fresh` lacks is removed; one
// that neither has (the writer does not know it) stays.
class JsonMerge
{
public:
    using Allocator = rapidjson::Document::AllocatorType;

    static void Merge(rapidjson::Value& file, const rapidjson::Value* base, const rapidjson::Value& fresh,
                      Allocator& allocator);

    // The same for a numbered list of named entries ("Archetype0", "Archetype1", ... each holding a
    // text "Name"), matched by name rather than by key: entries keep the file's order, entries new to
    // it follow in `fresh`'s order, entries `fresh` no longer has go, and the keys are numbered again
    // from `first` (so a key changes only where an entry came or went before it). An entry renamed since
    // the reading (a new name where `base`, at the same place, has a name `fresh` no longer has) is the
    // same entry: it keeps its place and only its changed lines change.
    static void MergeNamedList(rapidjson::Value& file, const rapidjson::Value* base,
                               const rapidjson::Value& fresh, const std::string& prefix, int first,
                               Allocator& allocator);

private:
    static bool SameNumber(const rapidjson::Value& file, const rapidjson::Value& fresh);
    static void SetNumber(rapidjson::Value& file, const rapidjson::Value& fresh, Allocator& allocator);
};

} // namespace VLMEngine
