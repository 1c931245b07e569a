/*
 * Maps gameplay events onto named animation tracks. Each subscribed handler finds an Animator
 * through its event's payload, either the object owning a Player or a GameObject carried directly,
 * then stops the tracks the new state replaces and starts its own. Tracks are independent entries
 * in the Animator's list and can play side by side, so a handler has to name whatever must end.
 * Between events the component itself remembers only its subscriptions and whether the death has
 * been handled.
 */
#include "gameplay/PlayerAnimate.h"

#include <initializer_list>
#include <iterator>
#include <string>

#include "gameplay/Player.h"
#include "objects/GameObject.h"
#include "render/Animator.h"

namespace VLMEngine
{

namespace
{

// A track already there is left alone; otherwise a new one is added and played.
void Start(Animator& animator, const std::string& name, float speed = 1.0f)
{
    if (animator.FindTrack(name) != nullptr)
        return;
    if (AnimationTrack* track = animator.AddTrack(name))
        track->Play(speed);
}

// Every track of the name stops and goes at the Animator's next update.
void Stop(Animator& animator, std::initializer_list<const char*> names)
{
    // Walking the list while stopping is fine because Stop only marks a track and leaves it in
    // place. Every copy with a listed name is stopped, not just the first.
    for (const std::shared_ptr<AnimationTrack>& track : animator.tracks)
        for (const char* name : names)
            if (track->name == name)
                track->Stop();
}

// Unlike Start, this never looks for an existing track, so two calls leave two copies. A caller
// that wants a single one has to check first.
void AddAndPlay(Animator& animator, const std::string& name)
{
    if (AnimationTrack* track = animator.AddTrack(name))
        track->Play(1.0f);
}

} // namespace

PlayerAnimate::PlayerAnimate() : Component(ComponentTypeName<PlayerAnimate>())
{
    Subscribe();
}

// Subscriptions are bound to one instance, so the copy makes its own instead of sharing those of
// the original.
PlayerAnimate::PlayerAnimate(const PlayerAnimate& other) : Component(other)
{
    Subscribe();
}

void PlayerAnimate::Subscribe()
{
    using Handler = void (PlayerAnimate::*)(const EventData&);
    struct Row
    {
        const char* name;
        Handler handler;
    };
    static const Row rows[] = {
        {"WalkStart", &PlayerAnimate::OnWalkStart},
        {"WalkEnd", &PlayerAnimate::OnWalkEnd},
        {"Jump", &PlayerAnimate::OnJump},
        {"JumpApex", &PlayerAnimate::OnJumpApex},
        {"StartFall", &PlayerAnimate::OnStartFall},
        {"Landed", &PlayerAnimate::OnLanded},
        {"StartWallRun", &PlayerAnimate::OnStartWallRun},
        {"StopWallRun", &PlayerAnimate::OnStopWallRun},
        {"WallSlide", &PlayerAnimate::OnWallSlide},
        {"WallSlideEnd", &PlayerAnimate::OnWallSlideEnd},
        {"Death", &PlayerAnimate::OnDeath},
        {"Dash", &PlayerAnimate::OnDash},
        {"EndSpin", &PlayerAnimate::OnEndSpin},
        {"EndSpinEnd", &PlayerAnimate::OnEndSpinEnd},
        {"Fight!", &PlayerAnimate::OnFight},
    };
    // The loop below fills subscriptions by row index. A new row therefore needs the array in the
    // header enlarged too; without this check a sixteenth row would write past fifteen slots.
    static_assert(std::size(rows) == std::tuple_size_v<decltype(subscriptions)>);
    for (size_t i = 0; i < std::size(rows); ++i)
        subscriptions[i] = EventSubscription(rows[i].name, this, rows[i].handler);
}

void PlayerAnimate::Init()
{
    if (Animator* animator = owner != nullptr ? owner->GetComponent<Animator>() : nullptr)
        animator->FindOrAddAndPlay("IdleAnim");
}

// The component's own owner only acts as a gate here: it must exist and be Active. The Animator
// returned belongs to the payload player's object, and null tells the handler to do nothing.
Animator* PlayerAnimate::PlayerAnimator(const EventData& event) const
{
    const Player* player = event.Get<Player>();
    if (owner == nullptr || owner->state != ObjectState::Active || player == nullptr)
        return nullptr;
    const GameObject* object = player->GetOwner();
    return object != nullptr ? object->GetComponent<Animator>() : nullptr;
}

Animator* PlayerAnimate::ObjectAnimator(const EventData& event) const
{
    const GameObject* object = event.Get<GameObject>();
    if (owner == nullptr || owner->state != ObjectState::Active || object == nullptr)
        return nullptr;
    return object->GetComponent<Animator>();
}

void PlayerAnimate::OnWalkStart(const EventData& event)
{
    if (Animator* animator = PlayerAnimator(event))
    {
        // OnFight refuses to start while RunAnim is present, and walking ends FightAnim, so the
        // two are kept apart from both sides.
        Stop(*animator, {"FightAnim"});
        Start(*animator, "RunAnim");
    }
}

void PlayerAnimate::OnWalkEnd(const EventData& event)
{
    if (Animator* animator = PlayerAnimator(event); animator != nullptr && !dead)
        Stop(*animator, {"RunAnim"});
}

void PlayerAnimate::OnJump(const EventData& event)
{
    // Plays at three times the default speed. A JumpAnim still in the list is neither restarted
    // nor doubled.
    if (Animator* animator = PlayerAnimator(event))
        Start(*animator, "JumpAnim", 3.0f);
}

void PlayerAnimate::OnJumpApex(const EventData& event)
{
    if (Animator* animator = PlayerAnimator(event))
    {
        Stop(*animator, {"JumpAnim"});
        Start(*animator, "JumpApexAnim");
    }
}

void PlayerAnimate::OnStartFall(const EventData& event)
{
    if (Animator* animator = PlayerAnimator(event))
        Start(*animator, "FallAnim");
}

void PlayerAnimate::OnLanded(const EventData& event)
{
    if (Animator* animator = PlayerAnimator(event))
        Stop(*animator, {"FallAnim", "JumpApexAnim", "DashAnim"});
}

void PlayerAnimate::OnStartWallRun(const EventData& event)
{
    if (Animator* animator = PlayerAnimator(event))
        Start(*animator, "WallRunAnim");
}

void PlayerAnimate::OnStopWallRun(const EventData& event)
{
    if (Animator* animator = PlayerAnimator(event))
        Stop(*animator, {"WallRunAnim"});
}

void PlayerAnimate::OnWallSlide(const EventData& event)
{
    Animator* animator = PlayerAnimator(event);
    if (animator == nullptr)
        return;
    Stop(*animator, {"JumpAnim"});
    // Any copy counts here, even one that finished and waits to be deleted.
    for (const std::shared_ptr<AnimationTrack>& track : animator->tracks)
        if (track->name == "WallSlideAnim")
            return;
    AddAndPlay(*animator, "WallSlideAnim");
}

void PlayerAnimate::OnWallSlideEnd(const EventData& event)
{
    if (Animator* animator = PlayerAnimator(event))
        for (const std::shared_ptr<AnimationTrack>& track : animator->tracks)
            if (track->name == "WallSlideAnim")
            {
                // One stop is enough, since OnWallSlide adds a track only when the list holds none
                // of that name.
                track->Stop();
                return;
            }
}

void PlayerAnimate::OnDeath(const EventData& event)
{
    Animator* animator = PlayerAnimator(event);
    // An event without a usable Animator leaves the flag unset, so a later Death can still be
    // handled. Once set, further ones are ignored.
    if (animator == nullptr || dead)
        return;
    dead = true;
    // Stops everything else, the idle track from Init included. DeathAnim is spared because Start
    // would find it and leave it as it is.
    for (const std::shared_ptr<AnimationTrack>& track : animator->tracks)
        if (track->name != "DeathAnim")
            track->Stop();
    Start(*animator, "DeathAnim");
}

void PlayerAnimate::OnDash(const EventData& event)
{
    if (Animator* animator = PlayerAnimator(event))
    {
        Stop(*animator, {"JumpApexAnim", "JumpAnim"});
        Start(*animator, "DashAnim");
    }
}

void PlayerAnimate::OnEndSpin(const EventData& event)
{
    if (Animator* animator = ObjectAnimator(event))
    {
        // Added without a check, so repeated events stack copies; OnEndSpinEnd clears them all by
        // name.
        AddAndPlay(*animator, "SpinAnimLoop");
        AddAndPlay(*animator, "SpinAnim");
    }
}

void PlayerAnimate::OnEndSpinEnd(const EventData& event)
{
    if (Animator* animator = ObjectAnimator(event))
        Stop(*animator, {"SpinAnim", "SpinAnimLoop"});
}

void PlayerAnimate::OnFight(const EventData& event)
{
    Animator* animator = PlayerAnimator(event);
    if (animator == nullptr || animator->FindTrack("FightAnim") != nullptr ||
        animator->FindTrack("RunAnim") != nullptr)
        return;
    AddAndPlay(*animator, "FightAnim");
}

} // namespace VLMEngine
