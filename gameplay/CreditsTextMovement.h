#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/EventData.h"
#include "engine/EventSubscription.h"
#include "gameplay/MovementBehavior.h"

namespace VLMEngine
{

// The rising credits text and the end of the credits. Hidden until the camera posts "Reached end of
// credits"; then it fades in and rises at "Speed" (four times as fast while Space is held), and after
// "Time before switching to menu" seconds of rising the screen fades to black and the game returns to
// "MainMenu". On its first update it also puts the moon that the collected peaches earned on "Moon".
class CreditsTextMovement : public MovementBehavior
{
public:
    // Subscribes to "Reached end of credits".
    CreditsTextMovement();
    // A copy of every member and field, subscribed to the same event.
    CreditsTextMovement(const CreditsTextMovement& other);

    CreditsTextMovement* Clone() const override { return new CreditsTextMovement(*this); }

    void Update(float dt) override;
    // (0, "Speed") once rising, else (0, 0).
    void GetVelocity(glm::vec2& velocity) const override;
    // "Speed", "Time before switching to menu", "Switching to menu fade time".
    const MemberList& GetMembers() override;

    // "Reached end of credits" while the owner is active: the text starts rising.
    static void OnReachedEnd(const EventData& event, CreditsTextMovement* self);

    // The texture alias of the moon earned by `peaches` collected: a full moon for all 15.
    static const char* MoonFor(int32_t peaches);

    // Whether the speed-up key is held. The game reads Space on the window; tests put in their own.
    using HeldReader = bool (*)();
    static bool SpaceHeldOnWindow();
    inline static HeldReader speedUpHeld = &CreditsTextMovement::SpaceHeldOnWindow;

    // -- Member access ----------------------------------------------------------------------------

    float GetSpeed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    float GetTimeBeforeMenu() const { return timeBeforeMenu; }
    void SetTimeBeforeMenu(float value) { timeBeforeMenu = value; }
    float GetFadeTime() const { return fadeTime; }
    void SetFadeTime(float value) { fadeTime = value; }

    // -- Data -------------------------------------------------------------------------------------

    float speed = 50.0f;          // units per second upward
    float timeBeforeMenu = 90.0f; // seconds of rising before "MainMenu"
    float fadeTime = 3.0f;        // the last seconds of those fade the screen to black

    float timer = -1.0f; // -1 before the first update, then seconds of rising (Space counts four)
    bool started = false;

private:
    EventSubscription reachedEnd;
};

} // namespace VLMEngine
