#pragma once

#include "data/RapidJsonConfig.h"

#include <rapidjson/fwd.h>

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "data/DropDown.h"

namespace VLMEngine
{

// Addresses one JSON object inside a document of the Serialization cache and reads, writes, adds and
// removes its members by name. It owns nothing: edits change the cached document in place, and a file
// changes only when its document is queued for saving. Copies address the same JSON object.
//
// Every operation first needs an object: on a JsonObject without one (`value` null: the file was
// missing or broken) it raises its "No object to ..." error. A member of the wrong JSON form, or one
// that does not exist, raises "<member> in object <name> is not actually a <type>". All errors are
// std::runtime_error and change nothing.
//
// Get, Set and Add take bool, int, unsigned int, float, std::string, glm::vec2/3/4; Set also takes
// DropDown (its selected option's text), Get and Add also take a list of texts.
class JsonObject
{
public:
    using StringList = std::vector<std::string>;

    // A placeholder addressing nothing (name and path "null").
    JsonObject();
    // The root object of the cached document of `path` (userFolder 1: the per-user folder); no object
    // when the file is missing, empty, broken or does not hold an object.
    JsonObject(const std::string& path, int userFolder);

    bool Has(const std::string& member) const;
    // Removes the member when present. The object's last member moves into its place.
    void Remove(const std::string& member);
    // The member, which must be an object, as a JsonObject named after it.
    JsonObject GetObject(const std::string& member) const;
    // As GetObject, appending the member as {} first when it is absent.
    JsonObject AddObject(const std::string& member);

    template <typename T>
    T Get(const std::string&) const
    {
        static_assert(sizeof(T) == 0, "JsonObject cannot read this type");
    }
    // The text a DropDown member holds (up to its first NUL); the caller selects it in its DropDown.
    std::string GetDropDownText(const std::string& member) const;
    // Overwrites a member of the same JSON form in place (its position stays).
    template <typename T>
    void Set(const std::string&, const T&)
    {
        static_assert(sizeof(T) == 0, "JsonObject cannot write this type");
    }
    // Set when the member exists, else appends it. A list of texts may not exist already.
    template <typename T>
    void Add(const std::string&, const T&)
    {
        static_assert(sizeof(T) == 0, "JsonObject cannot add this type");
    }

    // Texts given as literals are texts.
    void Set(const std::string& member, const char* text);
    void Add(const std::string& member, const char* text);

    std::string name;                        // what messages call the object: the path, or the member name
    std::string path;                        // the file of the document, exactly as given; kept by children
    rapidjson::Value* value = nullptr;       // the wrapped JSON object; null: no object
    rapidjson::Document* document = nullptr; // the cached document holding it; null with value

private:
    JsonObject(std::string childName, const JsonObject& parent, rapidjson::Value* child);

    rapidjson::Value* Find(const std::string& member) const;
    [[noreturn]] void Fail(const std::string& member, const char* what) const;
    void Append(const std::string& member, rapidjson::Value& v);

    template <int L>
    glm::vec<L, float, glm::defaultp> GetVector(const std::string& member) const;
    template <int L>
    void SetVector(const std::string& member, const glm::vec<L, float, glm::defaultp>& v, const char* words);
    template <int L>
    void AddVector(const std::string& member, const glm::vec<L, float, glm::defaultp>& v, const char* words);

    static StringList ReadStringArray(const rapidjson::Value& array);
    void AddStringArray(const std::string& member, const StringList& texts);
};

// clang-format off
template <> bool JsonObject::Get<bool>(const std::string&) const;
template <> int JsonObject::Get<int>(const std::string&) const;
template <> unsigned int JsonObject::Get<unsigned int>(const std::string&) const;
template <> float JsonObject::Get<float>(const std::string&) const;
template <> std::string JsonObject::Get<std::string>(const std::string&) const;
template <> glm::vec2 JsonObject::Get<glm::vec2>(const std::string&) const;
template <> glm::vec3 JsonObject::Get<glm::vec3>(const std::string&) const;
template <> glm::vec4 JsonObject::Get<glm::vec4>(const std::string&) const;
template <> JsonObject::StringList JsonObject::Get<JsonObject::StringList>(const std::string&) const;

template <> void JsonObject::Set<bool>(const std::string&, const bool&);
template <> void JsonObject::Set<int>(const std::string&, const int&);
template <> void JsonObject::Set<unsigned int>(const std::string&, const unsigned int&);
template <> void JsonObject::Set<float>(const std::string&, const float&);
template <> void JsonObject::Set<std::string>(const std::string&, const std::string&);
template <> void JsonObject::Set<glm::vec2>(const std::string&, const glm::vec2&);
template <> void JsonObject::Set<glm::vec3>(const std::string&, const glm::vec3&);
template <> void JsonObject::Set<glm::vec4>(const std::string&, const glm::vec4&);
template <> void JsonObject::Set<DropDown>(const std::string&, const DropDown&);

template <> void JsonObject::Add<bool>(const std::string&, const bool&);
template <> void JsonObject::Add<int>(const std::string&, const int&);
template <> void JsonObject::Add<unsigned int>(const std::string&, const unsigned int&);
template <> void JsonObject::Add<float>(const std::string&, const float&);
template <> void JsonObject::Add<std::string>(const std::string&, const std::string&);
template <> void JsonObject::Add<glm::vec2>(const std::string&, const glm::vec2&);
template <> void JsonObject::Add<glm::vec3>(const std::string&, const glm::vec3&);
template <> void JsonObject::Add<glm::vec4>(const std::string&, const glm::vec4&);
template <> void JsonObject::Add<JsonObject::StringList>(const std::string&, const JsonObject::StringList&);
// clang-format on

inline void JsonObject::Set(const std::string& member, const char* text)
{
    Set<std::string>(member, text);
}
inline void JsonObject::Add(const std::string& member, const char* text)
{
    Add<std::string>(member, text);
}

} // namespace VLMEngine
