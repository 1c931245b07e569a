/*
 * Gives every constructed or copied member the next number of one shared counter, which keeps
 * their widget labels apart.
 */
#include "data/ModifiableMemberInternal.h"

#include <cstdint>

namespace VLMEngine
{

ModifiableMemberInternal::ModifiableMemberInternal(std::string memberName)
    : name(std::move(memberName)), id(idCounter++)
{
}

ModifiableMemberInternal::ModifiableMemberInternal(const ModifiableMemberInternal& other)
    : name(other.name), id(idCounter++), visible(other.visible)
{
}

std::string ModifiableMemberInternal::EditLabel(const void* object) const
{
    const auto address = static_cast<long long>(reinterpret_cast<intptr_t>(object));
    // Dear ImGui displays only the part before "##"; name Color, id 3 and address 4096 give
    // "Color##34096".
    return name + "##" + std::to_string(id) + std::to_string(address);
}

} // namespace VLMEngine
