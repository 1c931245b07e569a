#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace VLMEngine
{

// The readable name of a type with its namespaces dropped: the text after the last ':' of the
// demangled run-time type name ("VLMEngine::Sprite" gives "Sprite").
std::string UnqualifiedTypeName(const std::type_info& type);

// The component type name of class T, worked out on first use and kept for the whole run. It is
// the key of the component under "Components" in object files and in the component registry.
template <typename T>
std::string_view ComponentTypeName()
{
    static const std::string name = UnqualifiedTypeName(typeid(T));
    return name;
}

} // namespace VLMEngine
