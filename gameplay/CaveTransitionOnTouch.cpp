/*
 * Asks for a scene change when the player and the exit meet, whichever of the two was moving; both
 * paths end in RequestTransition.
 */
#include "gameplay/CaveTransitionOnTouch.h"

#include "data/FieldMember.h"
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
    // The whole remaining move is queued again, so the exit does not shorten it.
    workList.push_back(*remaining);
    RequestTransition();
    return false;
}

void CaveTransitionOnTouch::Move(glm::vec2 delta)
{
    // Must come before MoveOwner, which would change the owner position that RequestTransition
    // hands over.
    if (FindPlayerHit(delta) != nullptr)
        RequestTransition();
    MoveOwner(delta);
}

const MemberList& CaveTransitionOnTouch::GetMembers()
{
    static const MemberList list = []
    {
        return MemberList{FieldMember<&CaveTransitionOnTouch::sceneToSwapTo>("Scene to swap to"),
                          FieldMember<&CaveTransitionOnTouch::colorToFade>(
                              "Color to fade", EditSettings{0.0f, 0.0f, EditFlags::Color})};
    }();
    return list;
}

} // namespace VLMEngine
