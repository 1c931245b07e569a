#pragma once

#include <cstdint>

#include "engine/EventSubscription.h"
#include "objects/Component.h"

namespace VLMEngine
{

// Starts the game from the main menu: "PlayGame" requests the first level two updates later, and
// leaving the menu (the controller is destroyed with its scene) stops every sound.
class MenuController : public Component
{
public:
    MenuController();
    MenuController(const MenuController& other);
    ~MenuController() override;
    MenuController* Clone() const override;

    void Update(float dt) override;

    // "PlayGame": whatever the state of a scene owner; never for an archetype's own copy.
    void OnPlayGame(const EventData& eventData);

    // Updates left before the request; 0 when idle.
    int32_t playGameCountdown = 0;

private:
    EventSubscription playGame;
};

} // namespace VLMEngine
