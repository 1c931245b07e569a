#include "gameplay/Checkpoint.h"

#include "objects/GameObject.h"
#include "objects/Transform.h"

namespace VLMEngine
{

bool Checkpoint::OnPlayerCollision(Player* player, glm::vec2* remaining, WorkList& workList, int32_t segment)
{
    (void)player;
    (void)segment;
    workList.push_back(*remaining);
    return false;
}

void Checkpoint::Move(glm::vec2 delta)
{
    (void)delta;
}

} // namespace VLMEngine
