/*
 * Gives standable surfaces their default reaction to a hit and announces their end.
 */
#include "gameplay/PlayerStandable.h"

#include "engine/Events.h"

namespace VLMEngine
{

PlayerStandable::~PlayerStandable()
{
    // Derived parts are already destroyed here, so handlers receive only the base.
    Events::TriggerEvent("PlayerStandable destroyed", *this);
}

bool PlayerStandable::OnPlayerCollision(Player* player, glm::vec2* remaining, WorkList& workList,
                                        int32_t segment)
{
    (void)player;
    (void)segment;
    workList.push_back(*remaining);
    return false;
}

} // namespace VLMEngine
