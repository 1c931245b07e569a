/*
 * Compares the owner's position with the player's on each update, and from that starts the growth,
 * carries it on and kills. Once triggered is set it stays set, so the growth goes on when the
 * player moves away. Without a player object nothing happens, growth included.
 */
#include "gameplay/InkSplotch.h"

#include "data/FieldMember.h"
#include "gameplay/Player.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"

namespace VLMEngine
{

void InkSplotch::Update(float dt)
{
    GameObject* playerObject = GameObjectManager::FindObject("Player");
    if (playerObject == nullptr)
        return;
    const glm::vec2 toPlayer = owner->position - playerObject->position;

    // The difference is signed: a player above the patch gives a negative value, which is below
    // any positive trigger distance.
    if (!triggered && triggerDistance > toPlayer.y)
        triggered = true;
    // The last step may carry size slightly past maxSize, as the sum is not clamped.
    if (triggered && maxSize > size)
    {
        if (Transform* transform = owner->GetComponent<Transform>())
            transform->SetScale(transform->GetScale() + glm::vec2(dt * growthSpeed));
        size += dt * growthSpeed;
    }

    // At size 2 the radius is 1, and a player exactly 1 unit away survives, since 1 > 1 is false.
    const float radius = size * 0.5f;
    if (size > deathSize && radius * radius > toPlayer.x * toPlayer.x + toPlayer.y * toPlayer.y)
        // A player who is dead already is not killed again: every death posts and plays its sound.
        if (Player* player = playerObject->GetComponent<Player>(); player != nullptr && !player->dead)
            player->Die();
}

const MemberList& InkSplotch::GetMembers()
{
    static constexpr EditSettings slider{2.0f, 0.0f, EditFlags::Slider};
    static const MemberList list{
        FieldMember<&InkSplotch::growthSpeed>("Growth Speed", slider),
        FieldMember<&InkSplotch::triggerDistance>("Trigger Distance", slider),
        FieldMember<&InkSplotch::deathSize>("Death Size", slider),
        FieldMember<&InkSplotch::maxSize>("Max Size", slider),
    };
    return list;
}

} // namespace VLMEngine
