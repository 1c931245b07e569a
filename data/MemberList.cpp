#include "data/MemberList.h"

#include <algorithm>
#include <memory>

namespace VLMEngine
{

namespace
{

// Every clone CloneMembers made, so that only those are ever deleted and all are released at exit.
std::vector<std::unique_ptr<ModifiableMemberInternal>>& Clones()
{
    static std::vector<std::unique_ptr<ModifiableMemberInternal>> clones;
    return clones;
}

} // namespace

MemberList& CloneMembers(MemberList& destination, const MemberList& source)
{
    if (&destination == &source)
        return destination;
    // Cloned before anything is deleted, in case the source holds members the destination owns.
    auto& clones = Clones();
    MemberList fresh;
    fresh.reserve(source.size());
    for (const ModifiableMemberInternal* member : source)
    {
        clones.emplace_back(member->Clone());
        fresh.push_back(clones.back().get());
    }
    for (ModifiableMemberInternal* member : destination)
    {
        const auto owned = std::find_if(clones.begin(), clones.end(),
                                        [member](const auto& clone) { return clone.get() == member; });
        if (owned != clones.end())
            clones.erase(owned);
    }
    destination = std::move(fresh);
    return destination;
}

void SetMemberVisible(const MemberList& list, const std::string& name, bool visible)
{
    for (ModifiableMemberInternal* member : list)
    {
        if (member->name == name)
        {
            member->visible = visible;
            return;
        }
    }
}

} // namespace VLMEngine
