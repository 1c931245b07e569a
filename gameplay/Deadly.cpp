#include "gameplay/Deadly.h"

#include <algorithm>

#include "gameplay/Collider.h"
#include "gameplay/InkWave.h"
#include "gameplay/Player.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "render/AfterImage.h"
#include "render/Sprite.h"

namespace VLMEngine
{

namespace
{
// The ink's speed after a hit: its slowest after a hit by the ink that the player survived, its fastest
// once the player is dead (the wave then swallows the view).
void SetInkSpeed(InkWave& ink, bool fastest)
{
    ink.currentSpeed = fastest ? std::max(ink.maxSpeed, ink.minSpeed) : std::min(ink.maxSpeed, ink.minSpeed);
}
} // namespace

void Deadly::HurtPlayer(Player* player)
{
    // The player passes through the hazard after a hit; the collider comes back once it falls.
    GameObject* playerObject = player->GetOwner();
    if (Collider* collider = playerObject->GetComponent<Collider>())
        collider->SetEnabled(false);
    if (player->dead)
        return;

    const bool invulnerable = player->invulnerabilityTimer != 0.0f;
    if (!invulnerable)
    {
        --player->health;
        player->invulnerabilityTimer = player->invulnerabilityTime;
    }
    if (invulnerable || player->health > 0)
    {
        player->velocity.y = player->damageLaunchSpeed;
        if (InkWave* ink = owner->GetComponent<InkWave>())
            SetInkSpeed(*ink, false);
        return;
    }

    // The fatal hit: the player's figure vanishes behind everything.
    if (Sprite* sprite = playerObject->GetComponent<Sprite>())
    {
        sprite->color = {1.0f, 1.0f, 1.0f, 1.0f};
        sprite->alpha = 0.0f;
        sprite->SetDrawLayer(-999);
    }
    // The dead leave no after-images.
    AfterImage::enabled = false;
    player->Die();
    if (GameObject* inkObject = GameObjectManager::FindObject("InkWave"))
        if (InkWave* ink = inkObject->GetComponent<InkWave>())
            SetInkSpeed(*ink, true);
}

bool Deadly::OnPlayerCollision(Player* player, glm::vec2* remaining, WorkList& workList, int32_t segment)
{
    (void)remaining;
    (void)workList;
    (void)segment;
    // Nothing goes on: the move ends at the contact.
    HurtPlayer(player);
    return false;
}

void Deadly::Move(glm::vec2 delta)
{
    if (Player* player = FindPlayerHit(delta))
        HurtPlayer(player);
    MoveOwner(delta);
}

} // namespace VLMEngine
