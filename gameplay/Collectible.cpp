#include "gameplay/Collectible.h"

#include <algorithm>

#include "engine/EventData.h"
#include "engine/Events.h"
#include "engine/Sound.h"
#include "gameplay/Collider.h"
#include "gameplay/Player.h"
#include "objects/GameObject.h"
#include "render/PerpetualEmitter.h"
#include "render/PerpetualEmitterTwo.h"
#include "render/Sprite.h"

namespace VLMEngine
{

void Collectible::Collect(Player* player)
{
    Events::DispatchEvent(Events::FoldName("Collectible touched"), EventData{});
    Sound::Play("SFX/SFX_Collectible", "Player");

    // Health becomes 2 (or the starting health when that is less), whatever it was: the blinking of
    // the last point of health ends with it.
    player->health = 1;
    if (Sprite* sprite = player->GetOwner()->GetComponent<Sprite>())
        sprite->alpha = 1.0f;
    player->health = std::min(player->health + 1, player->GetStartingHealth());

    if (Collider* collider = owner->GetComponent<Collider>())
        collider->SetEnabled(false);
    if (Sprite* sprite = owner->GetComponent<Sprite>())
        sprite->alpha = 0.0f;
    // A taken peach stops sparkling.
    if (PerpetualEmitter* sparkles = owner->GetComponent<PerpetualEmitter>())
        sparkles->active = false;
    if (PerpetualEmitterTwo* sparkles = owner->GetComponent<PerpetualEmitterTwo>())
        sparkles->active = false;
}

bool Collectible::OnPlayerCollision(Player* player, glm::vec2* remaining, WorkList& workList, int32_t segment)
{
    (void)segment;
    workList.push_back(*remaining);
    Collect(player);
    return false;
}

void Collectible::Move(glm::vec2 delta)
{
    if (Player* player = FindPlayerHit(delta))
        Collect(player);
    MoveOwner(delta);
}

} // namespace VLMEngine
