#include "data/JsonMerge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace VLMEngine
{

namespace
{

const rapidjson::Value* Member(const rapidjson::Value* object, const rapidjson::Value& name)
{
    if (object == nullptr || !object->IsObject())
        return nullptr;
    const auto found = object->FindMember(name);
    return found == object->MemberEnd() ? nullptr : &found->value;
}

// The text "Name" of a list entry; null when it has none.
const char* NameOf(const rapidjson::Value& entry)
{
    if (!entry.IsObject())
        return nullptr;
    const auto name = entry.FindMember("Name");
    return name != entry.MemberEnd() && name->value.IsString() ? name->value.GetString() : nullptr;
}

const rapidjson::Value* EntryNamed(const rapidjson::Value* list, const std::string& name)
{
    if (list == nullptr || !list->IsObject())
        return nullptr;
    for (const auto& member : list->GetObject())
        if (const char* entryName = NameOf(member.value); entryName != nullptr && name == entryName)
            return &member.value;
    return nullptr;
}

} // namespace

bool JsonMerge::SameNumber(const rapidjson::Value& file, const rapidjson::Value& fresh)
{
    if (file.IsInt64() && fresh.IsInt64())
        return file.GetInt64() == fresh.GetInt64();
    if (file.GetDouble() == fresh.GetDouble())
        return true;
    // Writers write floats: a file's number that reads as the same float is the same value, whatever
    // digits the file gave it.
    return fresh.IsDouble() && static_cast<float>(file.GetDouble()) == static_cast<float>(fresh.GetDouble());
}

void JsonMerge::SetNumber(rapidjson::Value& file, const rapidjson::Value& fresh, Allocator& allocator)
{
    // A file that wrote the number as an integer keeps doing so while the value is whole.
    const double value = fresh.GetDouble();
    if (file.IsInt64() && fresh.IsDouble() && std::trunc(value) == value && std::fabs(value) < 9.0e15)
        file.SetInt64(static_cast<int64_t>(value));
    else
        file.CopyFrom(fresh, allocator);
}

void JsonMerge::Merge(rapidjson::Value& file, const rapidjson::Value* base, const rapidjson::Value& fresh,
                      Allocator& allocator)
{
    if (base != nullptr && *base == fresh)
        return;
    if (file.IsObject() && fresh.IsObject())
    {
        const rapidjson::Value* baseObject = base != nullptr && base->IsObject() ? base : nullptr;
        for (const auto& member : fresh.GetObject())
        {
            const rapidjson::Value* was = Member(baseObject, member.name);
            if (was != nullptr && *was == member.value)
                continue;
            const auto found = file.FindMember(member.name);
            if (found != file.MemberEnd())
                Merge(found->value, was, member.value, allocator);
            else
                file.AddMember(rapidjson::Value(member.name, allocator),
                               rapidjson::Value(member.value, allocator), allocator);
        }
        if (baseObject != nullptr)
        {
            std::vector<std::string> gone;
            for (const auto& member : baseObject->GetObject())
                if (!fresh.HasMember(member.name))
                    gone.emplace_back(member.name.GetString(), member.name.GetStringLength());
            for (const std::string& name : gone)
                file.EraseMember(rapidjson::StringRef(name.data(), name.size()));
        }
        return;
    }
    if (file.IsArray() && fresh.IsArray() && file.Size() == fresh.Size())
    {
        const bool baseFits = base != nullptr && base->IsArray() && base->Size() == fresh.Size();
        for (rapidjson::SizeType i = 0; i < fresh.Size(); ++i)
            Merge(file[i], baseFits ? &(*base)[i] : nullptr, fresh[i], allocator);
        return;
    }
    if (file.IsNumber() && fresh.IsNumber())
    {
        if (!SameNumber(file, fresh))
            SetNumber(file, fresh, allocator);
        return;
    }
    if (file != fresh)
        file.CopyFrom(fresh, allocator);
}

void JsonMerge::MergeNamedList(rapidjson::Value& file, const rapidjson::Value* base,
                               const rapidjson::Value& fresh, const std::string& prefix, int first,
                               Allocator& allocator)
{
    if (!file.IsObject() || !fresh.IsObject())
    {
        file.CopyFrom(fresh, allocator);
        return;
    }
    // A renamed entry: the writer lists its entries in the same order at both writings, so a new name
    // standing where `base` has a name that is gone now is that entry under its new name, and it keeps
    // its place in the file. Each entry gone is taken by one new name at most.
    struct Renamed
    {
        const rapidjson::Value* fresh;
        const rapidjson::Value* base;
    };
    std::vector<std::pair<std::string, Renamed>> renamed; // the file's name of the entry
    const auto renamedFrom = [&](const std::string& name) -> const Renamed*
    {
        for (const auto& [old, entry] : renamed)
            if (old == name)
                return &entry;
        return nullptr;
    };
    const bool baseIsList = base != nullptr && base->IsObject();
    rapidjson::SizeType place = 0;
    for (auto member = fresh.MemberBegin(); member != fresh.MemberEnd(); ++member, ++place)
    {
        const char* name = NameOf(member->value);
        if (name == nullptr || EntryNamed(&file, name) != nullptr || !baseIsList ||
            place >= base->MemberCount())
            continue;
        const rapidjson::Value& was = (base->MemberBegin() + place)->value;
        const char* oldName = NameOf(was);
        if (oldName != nullptr && EntryNamed(&fresh, oldName) == nullptr &&
            EntryNamed(&file, oldName) != nullptr && renamedFrom(oldName) == nullptr)
            renamed.emplace_back(oldName, Renamed{&member->value, &was});
    }

    // The entries, in their new order: the file's that stay (under their old or new name), then the new
    // ones; each with what the writer wrote for it at the reading.
    struct Placed
    {
        const rapidjson::Value* was; // the file's entry; null for a new one
        const rapidjson::Value* now;
        const rapidjson::Value* base;
    };
    std::vector<Placed> order;
    for (const auto& member : file.GetObject())
        if (const char* name = NameOf(member.value))
        {
            if (const rapidjson::Value* now = EntryNamed(&fresh, name))
                order.push_back({&member.value, now, EntryNamed(base, name)});
            else if (const Renamed* entry = renamedFrom(name))
                order.push_back({&member.value, entry->fresh, entry->base});
        }
    for (const auto& member : fresh.GetObject())
    {
        const char* name = NameOf(member.value);
        const bool taken =
            std::any_of(renamed.begin(), renamed.end(),
                        [&](const auto& entry) { return entry.second.fresh == &member.value; });
        if (name == nullptr || (EntryNamed(&file, name) == nullptr && !taken))
            order.push_back({nullptr, &member.value, nullptr});
    }

    rapidjson::Value merged(rapidjson::kObjectType);
    int number = first;
    for (const auto& [was, now, before] : order)
    {
        rapidjson::Value entry;
        if (was != nullptr)
        {
            entry.CopyFrom(*was, allocator);
            Merge(entry, before, *now, allocator);
        }
        else
            entry.CopyFrom(*now, allocator);
        merged.AddMember(rapidjson::Value((prefix + std::to_string(number++)).c_str(), allocator), entry,
                         allocator);
    }
    file.Swap(merged);
}

} // namespace VLMEngine
