#pragma once

#include "data/EditSettings.h"
#include "data/NeoMember.h"

namespace VLMEngine
{

namespace FieldMemberDetail
{
template <typename T>
struct FieldOf;

template <typename C, typename V>
struct FieldOf<V C::*>
{
    using Class = C;
    using Value = V;
};
} // namespace FieldMemberDetail

// A reflected member whose getter and setter read and store one data member as it is, for classes
// whose setters do nothing but store the value:
//
//     FieldMember<&InkWave::startingSpeed>("Starting Speed")
//
// One member exists per field, made on first use and kept until exit (like every member list); the
// name and settings of the first call are the ones kept.
template <auto Field>
auto* FieldMember(const char* name, const EditSettings& settings = DefaultEditSettings)
{
    using Class = typename FieldMemberDetail::FieldOf<decltype(Field)>::Class;
    using Value = typename FieldMemberDetail::FieldOf<decltype(Field)>::Value;
    static NeoMember<Class, Value, Value> member(
        name, [](const Class& object) { return object.*Field; },
        [](Class& object, const Value& value) { object.*Field = value; }, settings);
    return &member;
}

} // namespace VLMEngine
