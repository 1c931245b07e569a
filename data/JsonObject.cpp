/*
 * Gives typed, by-name access to one JSON object inside a cached RapidJSON document, working on
 * the document's own memory instead of a copy. A call first makes sure there is an object, then
 * looks the member up with Find and compares its stored JSON form with the requested type before
 * it reads or writes. New members go through Append, which takes their memory from the document's
 * allocator, so a JsonObject with an object needs its document pointer too. Add falls back to Set
 * for a member that exists, except for lists of texts. Floats pass through StoredFloat on their
 * way in, and are range-checked and narrowed on their way out.
 */
#include "data/JsonObject.h"

#include <rapidjson/document.h>

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "data/Serialization.h"
#include "engine/Trace.h"

namespace VLMEngine
{

namespace
{

// The type words of the mismatch messages are fixed texts: files and tools compare them.
constexpr const char* kText = " is not actually a class std::basic_string<char,struct std::char_traits<char>,"
                              "class std::allocator<char> >";
constexpr const char* kVec2 = " is not actually a struct glm::vec<2,float,0>";
constexpr const char* kVec3 = " is not actually a struct glm::vec<3,float,0>";
constexpr const char* kVec4 = " is not actually a struct glm::vec<4,float,0>";
// The literal rounds to the largest finite float, so the range checks accept that value itself.
constexpr float kFloatMax = 3.4028234e38f;

// The double a float is stored as: the one nearest the shortest decimal that reads back as the float, so
// that the file shows what was typed (a float 0.1 is stored as the double 0.1, not 0.10000000149011612).
// NaN and infinities stay themselves (the writers refuse them).
double StoredFloat(float f)
{
    if (!std::isfinite(f))
        return static_cast<double>(f);
    // Both conversions ignore the locale.
    char text[32];
    // Without a format argument to_chars writes the shortest text that reads back as the same
    // float, which 32 characters hold with room to spare. Reading that text as a double gives the
    // stored value; should the writing fail, the plain widening set below stands.
    const auto written = std::to_chars(text, text + sizeof(text), f);
    double stored = static_cast<double>(f);
    if (written.ec == std::errc())
        std::from_chars(text, written.ptr, stored);
    return stored;
}

// Numbers that may stand for a float: written with a fraction or an exponent, or a 32-bit integer.
bool IsFloatLike(const rapidjson::Value& v)
{
    // IsInt is true only for numbers an int can hold, so 5 passes while 3000000000 does not,
    // although a float could take it. Vector elements are tested with IsNumber instead and accept
    // both.
    return v.IsDouble() || v.IsInt();
}

// A number beyond the float range (1e39) has no float to become: converting it is undefined, and in
// practice gives infinity. Such a number is a value of the wrong type.
bool FitsFloat(const rapidjson::Value& v)
{
    // Compared as doubles, before any narrowing, so 1e39 is still seen as too large. A NaN fails
    // both comparisons and is refused as well.
    const double d = v.GetDouble();
    return d >= -static_cast<double>(kFloatMax) && d <= static_cast<double>(kFloatMax);
}

// Must run before Find, which dereferences `value` without a check of its own. The message differs
// per kind of operation, so it tells whether a read, a save, an add or a removal lacked its
// object.
void RequireObject(const rapidjson::Value* value, const char* message)
{
    if (!value)
        throw std::runtime_error(message);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Construction and lookup
// ---------------------------------------------------------------------------------------------------

JsonObject::JsonObject() : name("null"), path("null") {}

JsonObject::JsonObject(const std::string& filePath, int userFolder) : name(filePath), path(filePath)
{
    // The root of a RapidJSON document is the document itself, which is why one pointer serves as
    // both `value` and `document`. If no document is found both are null, and the error comes at
    // the first operation, not here.
    document = Serialization::FindDocument(filePath, userFolder);
    value = document;
}

// A child shares its parent's document, so whatever it adds comes from the same allocator. `child`
// points into the parent's member storage: adding to or removing from the parent can move that
// storage, so fetch the child again after such a change.
JsonObject::JsonObject(std::string childName, const JsonObject& parent, rapidjson::Value* child)
    : name(std::move(childName)), path(parent.path), value(child), document(parent.document)
{
}

rapidjson::Value* JsonObject::Find(const std::string& member) const
{
    // By length, so that a name is matched byte for byte; the first of two equal names wins.
    const rapidjson::Value key(rapidjson::StringRef(member.data(), member.size()));
    // The key only borrows the characters of `member`, which is enough for a lookup. The pointer
    // returned is into the document and holds only until members are added or removed.
    const auto found = value->FindMember(key);
    return found == value->MemberEnd() ? nullptr : &found->value;
}

void JsonObject::Fail(const std::string& member, const char* what) const
{
    // `what` brings its own leading space: member "Speed" of object "Enemy" gives "Speed in object
    // Enemy is not actually a bool". Callers use the found member right after their check without
    // a null test, which relies on this method never returning.
    const std::string message = member + " in object " + name + what;
    Trace::Message("%s", message.c_str());
    throw std::runtime_error(message);
}

void JsonObject::Append(const std::string& member, rapidjson::Value& v)
{
    // The name is copied into the document's allocator, because the caller's string may be gone
    // long before the document is. AddMember then moves `v` and leaves it null, so callers must
    // not use it afterwards. Nothing here looks for an equal name; callers do that first, since
    // Find would never reach a second one.
    rapidjson::Value key(member.data(), static_cast<rapidjson::SizeType>(member.size()),
                         document->GetAllocator());
    value->AddMember(key, v, document->GetAllocator());
}

// ---------------------------------------------------------------------------------------------------
// Members and child objects
// ---------------------------------------------------------------------------------------------------

bool JsonObject::Has(const std::string& member) const
{
    RequireObject(value, "No object to check!");
    // Any JSON form counts as present, even null, so a true result does not promise that a Get
    // will succeed.
    return Find(member) != nullptr;
}

void JsonObject::Remove(const std::string& member)
{
    RequireObject(value, "No object to remove from!");
    const rapidjson::Value key(rapidjson::StringRef(member.data(), member.size()));
    // An absent member is no error. Where a name occurs twice only the first goes, and the second
    // is what later lookups find.
    const auto found = value->FindMember(key);
    if (found != value->MemberEnd())
        value->RemoveMember(found); // moves the last member into its place
}

JsonObject JsonObject::GetObject(const std::string& member) const
{
    RequireObject(value, "No object to get from!");
    rapidjson::Value* child = Find(member);
    if (!child || !child->IsObject())
        Fail(member, " is not actually an object");
    return JsonObject(member, *this, child);
}

JsonObject JsonObject::AddObject(const std::string& member)
{
    RequireObject(value, "No object to add to!");
    // A member that exists but is not an object is left alone, and GetObject below raises the
    // error for it.
    if (!Find(member))
    {
        rapidjson::Value empty(rapidjson::kObjectType);
        Append(member, empty);
    }
    // Looked up again because Append moved `empty` into the document; its address is not that of
    // the new member.
    return GetObject(member);
}

// ---------------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------------

template <>
bool JsonObject::Get<bool>(const std::string& member) const
{
    RequireObject(value, "No object to get from!");
    const rapidjson::Value* v = Find(member);
    if (!v || !v->IsBool())
        Fail(member, " is not actually a bool");
    return v->GetBool();
}

template <>
int JsonObject::Get<int>(const std::string& member) const
{
    RequireObject(value, "No object to get from!");
    const rapidjson::Value* v = Find(member);
    // The form counts, not just the value: 2.0 is held as a double and refused, as is 3000000000,
    // which no int can hold.
    if (!v || !v->IsInt())
        Fail(member, " is not actually a int");
    return v->GetInt();
}

template <>
unsigned int JsonObject::Get<unsigned int>(const std::string& member) const
{
    RequireObject(value, "No object to get from!");
    const rapidjson::Value* v = Find(member);
    // 5 passes here and in the int reader alike, while -1 passes only there.
    if (!v || !v->IsUint())
        Fail(member, " is not actually a unsigned int");
    return v->GetUint();
}

template <>
float JsonObject::Get<float>(const std::string& member) const
{
    RequireObject(value, "No object to get from!");
    const rapidjson::Value* v = Find(member);
    if (!v || !IsFloatLike(*v) || !FitsFloat(*v))
        Fail(member, " is not actually a double");
    return static_cast<float>(v->GetDouble());
}

template <>
std::string JsonObject::Get<std::string>(const std::string& member) const
{
    RequireObject(value, "No object to get from!");
    const rapidjson::Value* v = Find(member);
    if (!v || !v->IsString())
        Fail(member, kText);
    // Built from pointer and length, so a NUL inside the text does not cut it short.
    return std::string(v->GetString(), v->GetStringLength());
}

template <int L>
glm::vec<L, float, glm::defaultp> JsonObject::GetVector(const std::string& member) const
{
    RequireObject(value, "No object to get from!");
    const rapidjson::Value* v = Find(member);
    if (!v || !v->IsArray())
        Fail(member, " is not actually a glm::vec");
    // Missing components stay 0; elements past the vector's size are not read.
    glm::vec<L, float, glm::defaultp> result(0.0f);
    // [1, 2] read as three components gives (1, 2, 0). Of [1, 2, 3, "x"] the fourth element is
    // neither read nor checked, so it raises no error.
    for (rapidjson::SizeType i = 0; i < v->Size() && i < static_cast<rapidjson::SizeType>(L); ++i)
    {
        if (!(*v)[i].IsNumber() || !FitsFloat((*v)[i]))
            Fail(member, " is not actually a glm::vec");
        result[static_cast<typename glm::vec<L, float, glm::defaultp>::length_type>(i)] =
            static_cast<float>((*v)[i].GetDouble());
    }
    return result;
}

template <>
glm::vec2 JsonObject::Get<glm::vec2>(const std::string& member) const
{
    return GetVector<2>(member);
}

template <>
glm::vec3 JsonObject::Get<glm::vec3>(const std::string& member) const
{
    return GetVector<3>(member);
}

template <>
glm::vec4 JsonObject::Get<glm::vec4>(const std::string& member) const
{
    return GetVector<4>(member);
}

// Expects an array holding only strings; the caller has to check that, as GetString is not valid
// on other forms.
JsonObject::StringList JsonObject::ReadStringArray(const rapidjson::Value& array)
{
    StringList texts;
    texts.reserve(array.Size());
    for (const rapidjson::Value& element : array.GetArray())
        texts.emplace_back(element.GetString(), element.GetStringLength());
    return texts;
}

template <>
JsonObject::StringList JsonObject::Get<JsonObject::StringList>(const std::string& member) const
{
    RequireObject(value, "No object to get from!");
    const rapidjson::Value* v = Find(member);
    if (!v || !v->IsArray())
        Fail(member, " is not actually an array");
    // The list is checked as a whole first, so ReadStringArray can copy it without tests.
    for (const rapidjson::Value& element : v->GetArray())
    {
        if (!element.IsString())
            Fail(member, " is not actually an array"); // of texts
    }
    return ReadStringArray(*v);
}

std::string JsonObject::GetDropDownText(const std::string& member) const
{
    RequireObject(value, "No object to get from!");
    const rapidjson::Value* v = Find(member);
    if (!v || !v->IsString())
    {
        Trace::Message("'%s' in object '%s' is not actually a DropDown", member.c_str(), name.c_str());
        throw std::runtime_error(member + " in object " + name + " is not actually a DropDown");
    }
    return std::string(v->GetString()); // up to the first NUL
}

// ---------------------------------------------------------------------------------------------------
// Overwriting
// ---------------------------------------------------------------------------------------------------

template <>
void JsonObject::Set<bool>(const std::string& member, const bool& b)
{
    RequireObject(value, "No object to save to!");
    rapidjson::Value* v = Find(member);
    if (!v || !v->IsBool())
        Fail(member, " is not actually a bool");
    v->SetBool(b);
}

template <>
void JsonObject::Set<int>(const std::string& member, const int& i)
{
    RequireObject(value, "No object to save to!");
    rapidjson::Value* v = Find(member);
    // The test looks at the old value only. A 5 may become -1 here, and from then on the unsigned
    // int versions refuse the member.
    if (!v || !v->IsInt())
        Fail(member, " is not actually a int");
    v->SetInt(i);
}

template <>
void JsonObject::Set<unsigned int>(const std::string& member, const unsigned int& u)
{
    RequireObject(value, "No object to save to!");
    rapidjson::Value* v = Find(member);
    if (!v || !v->IsUint())
        Fail(member, " is not actually a unsigned int");
    v->SetUint(u);
}

template <>
void JsonObject::Set<float>(const std::string& member, const float& f)
{
    RequireObject(value, "No object to save to!");
    rapidjson::Value* v = Find(member);
    // This too judges the number being replaced, not `f`. A whole number is accepted but becomes a
    // double: after storing 7.0f over 5 the member no longer reads as an int.
    const bool fits =
        v && ((v->IsDouble() && v->GetDouble() >= -kFloatMax && v->GetDouble() <= kFloatMax) || v->IsInt());
    if (!fits)
        Fail(member, " is not actually a float");
    v->SetDouble(StoredFloat(f));
}

template <>
void JsonObject::Set<std::string>(const std::string& member, const std::string& text)
{
    RequireObject(value, "No object to save to!");
    rapidjson::Value* v = Find(member);
    if (!v || !v->IsString())
        Fail(member, kText);
    // Passing the allocator makes RapidJSON copy the characters, so the document does not depend
    // on the caller's string.
    v->SetString(text.data(), static_cast<rapidjson::SizeType>(text.size()), document->GetAllocator());
}

template <int L>
void JsonObject::SetVector(const std::string& member, const glm::vec<L, float, glm::defaultp>& vector,
                           const char* words)
{
    RequireObject(value, "No object to save to!");
    rapidjson::Value* v = Find(member);
    if (!v || !v->IsArray())
        Fail(member, words);
    // Elements past the vector stay; a shorter array is lengthened to hold every component.
    for (int i = 0; i < L; ++i)
    {
        const double component = StoredFloat(vector[i]);
        // The size is asked anew for each component because PushBack changes it. Setting (3, 4, 5)
        // over [1, 2] overwrites two elements and appends the third; over [1, 2, 8, 9] it leaves
        // the 9. An old element is replaced whatever its form.
        if (static_cast<rapidjson::SizeType>(i) < v->Size())
            (*v)[static_cast<rapidjson::SizeType>(i)].SetDouble(component);
        else
            v->PushBack(rapidjson::Value(component), document->GetAllocator());
    }
}

template <>
void JsonObject::Set<glm::vec2>(const std::string& member, const glm::vec2& v)
{
    SetVector<2>(member, v, kVec2);
}

template <>
void JsonObject::Set<glm::vec3>(const std::string& member, const glm::vec3& v)
{
    SetVector<3>(member, v, kVec3);
}

template <>
void JsonObject::Set<glm::vec4>(const std::string& member, const glm::vec4& v)
{
    SetVector<4>(member, v, kVec4);
}

template <>
void JsonObject::Set<DropDown>(const std::string& member, const DropDown& choice)
{
    RequireObject(value, "No object to save to!");
    rapidjson::Value* v = Find(member);
    if (!v || !v->IsString())
        Fail(member, " is not actually a DropDown");
    // The file keeps the option's text, not its index. There is no Add for this type, so the
    // member must already be there as a string.
    const std::string text = choice.SelectedText();
    v->SetString(text.data(), static_cast<rapidjson::SizeType>(text.size()), document->GetAllocator());
}

// ---------------------------------------------------------------------------------------------------
// Adding
// ---------------------------------------------------------------------------------------------------

template <>
void JsonObject::Add<bool>(const std::string& member, const bool& b)
{
    RequireObject(value, "No object to add to!");
    // Set checks the form again, so adding a bool over an existing number raises an error and does
    // not replace it.
    if (Find(member))
        return Set<bool>(member, b);
    rapidjson::Value v(b);
    Append(member, v);
}

template <>
void JsonObject::Add<int>(const std::string& member, const int& i)
{
    RequireObject(value, "No object to add to!");
    if (Find(member))
        return Set<int>(member, i);
    rapidjson::Value v(i);
    Append(member, v);
}

template <>
void JsonObject::Add<unsigned int>(const std::string& member, const unsigned int& u)
{
    RequireObject(value, "No object to add to!");
    if (Find(member))
        return Set<unsigned int>(member, u);
    rapidjson::Value v(u);
    Append(member, v);
}

template <>
void JsonObject::Add<float>(const std::string& member, const float& f)
{
    RequireObject(value, "No object to add to!");
    if (Find(member))
        return Set<float>(member, f);
    // A float is stored as a double even when whole, so a new member never reads back through the
    // int version.
    rapidjson::Value v(StoredFloat(f));
    Append(member, v);
}

template <>
void JsonObject::Add<std::string>(const std::string& member, const std::string& text)
{
    RequireObject(value, "No object to add to!");
    if (Find(member))
        return Set<std::string>(member, text);
    rapidjson::Value v(text.c_str(), document->GetAllocator()); // up to the first NUL
    Append(member, v);
}

template <int L>
void JsonObject::AddVector(const std::string& member, const glm::vec<L, float, glm::defaultp>& vector,
                           const char* words)
{
    RequireObject(value, "No object to add to!");
    // `words` matters only on this path, where the existing member may turn out not to be an
    // array.
    if (Find(member))
        return SetVector<L>(member, vector, words);
    rapidjson::Value array(rapidjson::kArrayType);
    // The array is filled completely before Append moves it in, with its elements from the same
    // allocator as the document that will hold them.
    array.Reserve(static_cast<rapidjson::SizeType>(L), document->GetAllocator());
    for (int i = 0; i < L; ++i)
        array.PushBack(rapidjson::Value(StoredFloat(vector[i])), document->GetAllocator());
    Append(member, array);
}

template <>
void JsonObject::Add<glm::vec2>(const std::string& member, const glm::vec2& v)
{
    AddVector<2>(member, v, kVec2);
}

template <>
void JsonObject::Add<glm::vec3>(const std::string& member, const glm::vec3& v)
{
    AddVector<3>(member, v, kVec3);
}

template <>
void JsonObject::Add<glm::vec4>(const std::string& member, const glm::vec4& v)
{
    AddVector<4>(member, v, kVec4);
}

void JsonObject::AddStringArray(const std::string& member, const StringList& texts)
{
    // Checks neither for an object nor for an existing member; the caller below does both before
    // calling.
    rapidjson::Value array(rapidjson::kArrayType);
    array.Reserve(static_cast<rapidjson::SizeType>(texts.size()), document->GetAllocator());
    for (const std::string& text : texts)
    {
        array.PushBack(rapidjson::Value(text.data(), static_cast<rapidjson::SizeType>(text.size()),
                                        document->GetAllocator()),
                       document->GetAllocator());
    }
    Append(member, array);
}

template <>
void JsonObject::Add<JsonObject::StringList>(const std::string& member, const StringList& texts)
{
    RequireObject(value, "No object to add to!");
    // A list is never merged or overwritten. To replace one, call Remove and then Add, which puts
    // the new list at the end of the object.
    if (Find(member))
        Fail(member, " already exists");
    AddStringArray(member, texts);
}

} // namespace VLMEngine
