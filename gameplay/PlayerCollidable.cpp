/*
 * Keeps obstacles on layer 1 or below and finds the player that a moving obstacle would reach.
 * FindPlayerHit sweeps this object's collider against the collider of each layer 0 object that has
 * a Player, carrying the best fraction from one test to the next. MoveOwner then shifts the
 * position and flags the Transform, if there is one.
 */
#include "gameplay/PlayerCollidable.h"

#include <algorithm>
#include <vector>

#include "gameplay/Collider.h"
#include "gameplay/Player.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"

namespace VLMEngine
{

void PlayerCollidable::Init()
{
    if (owner->layer > 1)
        owner->SetLayer(1);
}

void PlayerCollidable::ClampLayer(int32_t& layer)
{
    layer = std::min(layer, 1);
}

Player* PlayerCollidable::FindPlayerHit(glm::vec2 motion, float* fraction, int32_t* ownSegment)
{
    Collider* collider = owner != nullptr ? owner->GetComponent<Collider>() : nullptr;
    if (collider == nullptr)
        return nullptr;

    // The players are taken first: a handler of the sweep's events may re-key store entries.
    std::vector<GameObject*> players;
    auto range = GameObjectManager::sceneObjects.equal_range(0);
    for (auto entry = range.first; entry != range.second; ++entry)
        players.push_back(entry->second);

    // Starts at the whole motion and goes into every sweep as the limit to beat, so the last
    // accepted hit is the one returned. Without a hit, the caller's fraction and ownSegment keep
    // their old values.
    float best = 1.0f;
    int32_t moverSegment = 0, obstacleSegment = 0;
    Player* hit = nullptr;
    for (GameObject* object : players)
    {
        Collider* playerCollider = object->GetComponent<Collider>();
        Player* player = object->GetComponent<Player>();
        if (playerCollider == nullptr || player == nullptr)
            continue;
        if (playerCollider->SweepTest(*collider, motion, best, moverSegment, obstacleSegment))
        {
            hit = player;
            if (fraction != nullptr)
                *fraction = best;
            if (ownSegment != nullptr)
                *ownSegment = moverSegment;
        }
    }
    return hit;
}

void PlayerCollidable::MoveOwner(glm::vec2 delta)
{
    owner->position += delta;
    if (Transform* transform = owner->GetComponent<Transform>())
        transform->MarkDirty();
}

} // namespace VLMEngine
