#pragma once

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "gameplay/PlayerCollidable.h"

namespace VLMEngine
{

// A cave exit: the player walking into it starts the fade to another scene (CaveTransitionRequest),
// unless a fade already runs. The player is not stopped by it.
class CaveTransitionOnTouch : public PlayerCollidable
{
public:
    CaveTransitionOnTouch() : PlayerCollidable(ComponentTypeName<CaveTransitionOnTouch>()) {}

    CaveTransitionOnTouch* Clone() const override { return new CaveTransitionOnTouch(*this); }
    // "Scene to swap to", "Color to fade".
    const MemberList& GetMembers() override;

    bool OnPlayerCollision(Player* player, glm::vec2* remaining, WorkList& workList,
                           int32_t segment) override;
    // The fade's focus is where the exit stood before this move.
    void Move(glm::vec2 delta) override;

    std::string sceneToSwapTo = "[ Not set ]";
    glm::vec3 colorToFade{0.0f, 0.0f, 0.0f};

private:
    CaveTransitionOnTouch(const CaveTransitionOnTouch& other) = default;
    void RequestTransition() const;
};

} // namespace VLMEngine
