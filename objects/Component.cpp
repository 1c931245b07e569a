/*
 * Gives component types without reflected members one shared, empty list.
 */
#include "objects/Component.h"

namespace VLMEngine
{

const MemberList& Component::GetMembers()
{
    static const MemberList none;
    return none;
}

} // namespace VLMEngine
