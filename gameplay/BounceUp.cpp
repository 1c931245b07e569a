/*
 * Launches the player off a spring, whether the player runs into it or the spring moves into the
 * player.
 */
#include "gameplay/BounceUp.h"

#include <algorithm>

#include "data/FieldMember.h"
#include "data/NeoMember.h"
#include "engine/Events.h"
#include "gameplay/Player.h"

namespace VLMEngine
{

bool BounceUp::OnPlayerCollision(Player* player, glm::vec2* remaining, WorkList& workList, int32_t segment)
{
    (void)segment;
    // Only the horizontal rest is queued; the vertical part is dropped.
    workList.emplace_back(remaining->x, 0.0f);
    player->dashAvailable = true;
    // The larger speed wins: with 4000, a player falling at -3000 leaves at 4000, and one already
    // rising at 5000 keeps that.
    player->velocity.y = std::max(player->velocity.y, bounceSpeed);
    Events::TriggerEvent("Landed", *player);
    Events::TriggerEvent("Jump", *player);
    return false;
}

void BounceUp::Move(glm::vec2 delta)
{
    if (Player* player = FindPlayerHit(delta))
        player->velocity.y = std::max(player->velocity.y, bounceSpeed);
    MoveOwner(delta);
}

const MemberList& BounceUp::GetMembers()
{
    static const MemberList list = []
    { return MemberList{FieldMember<&BounceUp::bounceSpeed>("Bounce speed")}; }();
    return list;
}

} // namespace VLMEngine
