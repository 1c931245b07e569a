/*
 * Two ways of touching lead to Activate: the player's move running into the post, or the post's
 * own move running into the player; neither shortens the motion.
 */
#include "gameplay/Checkpoint.h"

#include <glm/vec2.hpp>

#include "engine/Events.h"
#include "gameplay/Collider.h"
#include "objects/GameObject.h"
#include "render/Sprite.h"

namespace VLMEngine
{

void Checkpoint::Activate()
{
    if (!activated)
    {
        glm::vec2 position = owner->position;
        // Set before the event goes out, so a handler that led back here could not post it twice.
        activated = true;
        Events::TriggerEvent("Checkpoint", position);
    }
    if (Collider* collider = owner->GetComponent<Collider>())
        collider->SetEnabled(false);
    if (Sprite* sprite = owner->GetComponent<Sprite>())
        sprite->color = {1.0f, 0.0f, 0.0f, 1.0f};
}

bool Checkpoint::OnPlayerCollision(Player* player, glm::vec2* remaining, WorkList& workList, int32_t segment)
{
    (void)player;
    (void)segment;
    Activate();
    // The rest of the motion is queued whole, so the player carries on through the post.
    workList.push_back(*remaining);
    return false;
}

void Checkpoint::Move(glm::vec2 delta)
{
    if (FindPlayerHit(delta) != nullptr)
        Activate();
    MoveOwner(delta);
}

} // namespace VLMEngine
