#pragma once

#include <string>
#include <vector>

#include "data/ModifiableMemberInternal.h"

namespace VLMEngine
{

// A class's reflected fields in the order the editor shows and saves them. A class builds its list once,
// on first use, as a function-local static, and the members and the list live until the program ends:
//
//     const MemberList& Sprite::GetMembers()
//     {
//         static const MemberList list = [] {
//             MemberList members;
//             static NeoMember color("Color", &Sprite::GetColor, &Sprite::SetColor, colorSettings);
//             members.push_back(&color);
//             return members;
//         }();
//         return list;
//     }
//
// A derived class starts its list with CloneMembers from its base class's list, then appends its own.
using MemberList = std::vector<ModifiableMemberInternal*>;

// Makes `destination` hold a clone of every member of `source`, in order (clones keep `visible` as it is
// now; later changes on either side do not reach the other). Nothing when both are one list. Members
// in `destination` that earlier CloneMembers calls made are deleted first; others belong to their class
// and are only dropped from the list. Clones are released when the program ends.
MemberList& CloneMembers(MemberList& destination, const MemberList& source);

// Sets `visible` on the first member of `list` called exactly `name`; no such member, no change.
void SetMemberVisible(const MemberList& list, const std::string& name, bool visible);

} // namespace VLMEngine
