#pragma once

#include <array>

#include "engine/EventData.h"
#include "engine/EventSubscription.h"
#include "objects/Component.h"

namespace VLMEngine
{

class Animator;

// Turns the player's events into its animations: each handler stops the tracks the new state ends and
// starts the track of the new state on the Animator of the object concerned (the player's, taken from
// the payload, not necessarily this component's own). Tracks started later cover earlier ones until
// they stop; the idle track started at Init lies underneath them all. Handlers act only while this
// component's object is Active, so an archetype's copy stays out of play.
class PlayerAnimate : public Component
{
public:
    PlayerAnimate();
    // Fresh subscriptions and the dead flag clear.
    PlayerAnimate(const PlayerAnimate& other);

    // Plays "IdleAnim" on its own object's Animator (restarting it when it already plays).
    void Init() override;
    PlayerAnimate* Clone() const override { return new PlayerAnimate(*this); }

    // Set by the first "Death"; later "Death" and "WalkEnd" events are ignored from then on.
    bool dead = false;

private:
    void Subscribe();

    // Payload: the Player. "EndSpin" and "EndSpinEnd" carry the player's GameObject instead.
    void OnWalkStart(const EventData& event);
    void OnWalkEnd(const EventData& event);
    void OnJump(const EventData& event);
    void OnJumpApex(const EventData& event);
    void OnStartFall(const EventData& event);
    void OnLanded(const EventData& event);
    void OnStartWallRun(const EventData& event);
    void OnStopWallRun(const EventData& event);
    void OnWallSlide(const EventData& event);
    void OnWallSlideEnd(const EventData& event);
    void OnDeath(const EventData& event);
    void OnDash(const EventData& event);
    void OnEndSpin(const EventData& event);
    void OnEndSpinEnd(const EventData& event);
    void OnFight(const EventData& event);

    // The Animator of the Player in the payload, or of the GameObject in it; null when there is none
    // or when this component's object is not Active.
    Animator* PlayerAnimator(const EventData& event) const;
    Animator* ObjectAnimator(const EventData& event) const;

    std::array<EventSubscription, 15> subscriptions;
};

} // namespace VLMEngine
