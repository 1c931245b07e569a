#include "gameplay/CaveTransitionOnTouch.h"

#include "data/NeoMember.h"
#include "objects/CaveTransitionRequest.h"
#include "objects/GameObject.h"

namespace VLMEngine
{

void CaveTransitionOnTouch::RequestTransition() const
{
    CaveTransitionRequest::current.Start(sceneToSwapTo, colorToFade, owner->position);
}

bool CaveTransitionOnTouch::OnPlayerCollision(Player* player, glm::vec2* remaining, WorkList& workList,
                                              int32_t segment)
{
    (void)player;
    (void)segment;
    workList.push_back(*remaining);
    RequestTransition();
    return false;
}

void CaveTransitionOnTouch::Move(glm::vec2 delta)
{
    if (FindPlayerHit(delta) != nullptr)
        RequestTransition();
    MoveOwner(delta);
}

const MemberList& CaveTransitionOnTouch::GetMembers()
{
    static const MemberList list = []
    {
        static NeoMember scene(
            "Scene to swap to", +[](const CaveTransitionOnTouch& c) { return c.sceneToSwapTo; },
            +[](CaveTransitionOnTouch& c, std::string v) { c.sceneToSwapTo = std::move(v); });
        static NeoMember colour(
            "Color to fade", +[](const CaveTransitionOnTouch& c) { return c.colorToFade; },
            +[](CaveTransitionOnTouch& c, glm::vec3 v) { c.colorToFade = v; },
            EditSettings{0.0f, 0.0f, EditFlags::Color});
        return MemberList{&scene, &colour};
    }();
    return list;
}

} // namespace VLMEngine
