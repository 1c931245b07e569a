#pragma once

// The reflected member of that name among what `owner` lists (a component, a camera behaviour, anything
// with GetMembers); a test failure and null when it lists none such.

#include <string>

#include <gtest/gtest.h>

#include "data/ModifiableMemberInternal.h"

namespace VLMEngine::Testing
{

template <typename Owner>
ModifiableMemberInternal* MemberNamed(Owner& owner, const std::string& name)
{
    for (ModifiableMemberInternal* member : owner.GetMembers())
        if (member->name == name)
            return member;
    ADD_FAILURE() << "no member " << name;
    return nullptr;
}

} // namespace VLMEngine::Testing
