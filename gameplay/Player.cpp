#include "gameplay/Player.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "data/FieldMember.h"
#include "data/NeoMember.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "engine/Input.h"
#include "engine/InputKey.h"
#include "engine/Sound.h"
#include "gameplay/Collider.h"
#include "gameplay/Crumbling.h"
#include "gameplay/InkWave.h"
#include "gameplay/PlayerJumpedData.h"
#include "gameplay/PlayerStandable.h"
#include "gameplay/Solid.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "objects/Transform.h"
#include "render/AfterImage.h"
#include "render/CameraSystem.h"
#include "render/PerpetualEmitter.h"
#include "render/Sprite.h"
#include "render/Text.h"

namespace VLMEngine
{

namespace
{
// At most this many swept steps make one move; a further follow-up motion is dropped.
constexpr int kMaxMoveSteps = 5;
// The debug keys: Ctrl+J toggles endless jumps, Ctrl+P kills the player.
constexpr int32_t kEndlessJumpKey = 74; // 'J'
constexpr int32_t kDeathKey = 80;       // 'P'
// Compared with the whole modifier value, not as a bit: another modifier held beside Ctrl stops
// the debug keys.
constexpr uint8_t kControl = 2;

// The fixed bindings, all without modifiers.
Player::BindingTable DefaultBindings()
{
    using A = PlayerAction;
    constexpr uint8_t keyboard = InputKey::Keyboard, gamepad = InputKey::Gamepad;
    // Several keys may share an action, as 'W' and ',' do for Jump; ActionState::held counts how
    // many are down.
    return {
        {{keyboard, 65, 0}, A::Left},     // 'A'
        {{keyboard, 68, 0}, A::Right},    // 'D'
        {{keyboard, 83, 0}, A::Down},     // 'S'
        {{keyboard, 87, 0}, A::Jump},     // 'W'
        {{keyboard, 44, 0}, A::Jump},     // ','
        {{keyboard, 46, 0}, A::Dash},     // '.'
        {{keyboard, 84, 0}, A::Teleport}, // 'T'
        {{gamepad, 0, 0}, A::Jump},       // A
        {{gamepad, 11, 0}, A::Right},     // d-pad right
        {{gamepad, 13, 0}, A::Left},      // d-pad left
    };
}

// Zero gives 0, so braking in ApplyRunInput leaves a resting player at rest.
float Sign(float value)
{
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}

// Positions are written straight to the object here, so its transform has to be told after each
// write. An object without a transform is skipped.
void MarkDirty(GameObject* object)
{
    if (Transform* transform = object->FirstTransform())
        transform->MarkDirty();
}

void Post(const char* name, Player& player)
{
    Events::TriggerEvent(name, player);
}
} // namespace

// -- Construction -------------------------------------------------------------------------------

Player::Player() : Component(ComponentTypeName<Player>()), bindings(DefaultBindings())
{
    Subscribe();
}

// A copy keeps the tuning and most of the movement state but starts with no action held and no
// counted key. deathFadeTimer is -1, outside the range Update advances, so the death text stays
// hidden. The subscriptions are made anew, since they must call this object and not the source.
Player::Player(const Player& other)
    : Component(other), damageLaunchSpeed(other.damageLaunchSpeed),
      invulnerabilityTime(other.invulnerabilityTime), fallAcceleration(other.fallAcceleration),
      fallMaximumSpeed(other.fallMaximumSpeed), runAcceleration(other.runAcceleration),
      runMaximumSpeed(other.runMaximumSpeed), jumpSpeed(other.jumpSpeed),
      jumpMaximumTime(other.jumpMaximumTime), jumpHangTime(other.jumpHangTime),
      jumpDelayTime(other.jumpDelayTime), dashSpeed(other.dashSpeed), dashTime(other.dashTime),
      wallRunSlideSpeed(other.wallRunSlideSpeed),
      wallRunUnstickMinimumSpeed(other.wallRunUnstickMinimumSpeed),
      wallJumpCoyoteTime(other.wallJumpCoyoteTime), wallJumpEaseTime(other.wallJumpEaseTime),
      wallJumpVelocity(other.wallJumpVelocity), wallRunMinimumSpeed(other.wallRunMinimumSpeed),
      wallRunMaximumTime(other.wallRunMaximumTime), jumpCoyoteTime(other.jumpCoyoteTime),
      jumpApexSpeed(other.jumpApexSpeed), startingHealth(other.startingHealth), velocity(other.velocity),
      inkWave(other.inkWave), inkWaveObject(other.inkWaveObject), lowHealthTimer(other.lowHealthTimer),
      jumpDelayTimer(other.jumpDelayTimer), delayedJumpVelocity(other.delayedJumpVelocity),
      dashTimer(other.dashTimer), dashAvailable(other.dashAvailable), deathFadeTimer(-1.0f),
      standingSurface(other.standingSurface), lastSurface(other.lastSurface),
      standingSegment(other.standingSegment), health(other.health),
      invulnerabilityTimer(other.invulnerabilityTimer), jumpHoldTimer(other.jumpHoldTimer),
      heldUpwardSpeed(other.heldUpwardSpeed), wallRunTimer(other.wallRunTimer),
      coyoteTimer(other.coyoteTimer), facing(other.facing),
      wallJumpEaseTimer(other.wallJumpEaseTimer), actions{}, dead(other.dead), endlessJump(other.endlessJump),
      wallSliding(other.wallSliding), walking(other.walking), wallJumpEaseRight(other.wallJumpEaseRight),
      jumpKind(other.jumpKind), risingFromGroundJump(other.risingFromGroundJump), bindings(other.bindings)
{
    Subscribe();
}

void Player::Subscribe()
{
    // "Input: Key changed" is subscribed twice, once for the bindings and once for the debug kill
    // key, so each handler does its own filtering.
    keyChanged = EventSubscription("Input: Key changed", this, &Player::OnKeyChanged);
    standableDestroyed = EventSubscription("PlayerStandable destroyed", this, &Player::OnStandableDestroyed);
    fadeInDeathText = EventSubscription("Fade in death text", this, &Player::OnFadeInDeathText);
    debugDeathKey = EventSubscription("Input: Key changed", this, &Player::OnDebugDeathKey);
    // Surfaces announce their own end; this also covers the ink wave, and any surface of an object
    // that is removed.
    objectRemoved = EventSubscription("GameObject removed", this, &Player::OnGameObjectRemoved);
}

Player* Player::Clone() const
{
    return new Player(*this);
}

void Player::Init()
{
    if (owner->layer > 0)
        owner->SetLayer(0);
}

// Caps the value in place at the bound Init applies: 3 becomes 0, -2 stays.
void Player::ClampLayer(int32_t& layer)
{
    layer = std::min(layer, 0);
}

// -- Input --------------------------------------------------------------------------------------

void Player::OnKeyChanged(const EventData& event)
{
    if (owner == nullptr || owner->state != ObjectState::Active)
        return;
    const InputKey* inputPayload = event.Get<InputKey>();
    if (inputPayload == nullptr)
        return;
    const InputKey& input = *inputPayload;
    if (input.key == kEndlessJumpKey && input.device == InputKey::Keyboard && input.mods == kControl &&
        input.pressed)
        endlessJump = !endlessJump;

    const std::pair<uint8_t, int32_t> physicalKey(input.device, input.key);
    Binding binding{input.device, input.key, input.mods};
    // A counted key releases its action whatever modifiers are held by the time it comes up; a binding
    // found only with the modifiers of the release would leave the action held for ever.
    if (!input.pressed && countedKeys.erase(physicalKey) != 0)
        binding.mods = 0;
    auto found = bindings.find(binding);
    if (found == bindings.end())
        return;
    if (input.pressed)
        countedKeys.insert(physicalKey);

    ActionState& state = actions[static_cast<size_t>(found->second)];
    state.held = static_cast<uint8_t>((state.held + (input.pressed ? 1 : -1)) & 63);
    if (state.held & 32)
        state.held = 0; // a release without a press
    // The player is not updated while the game is paused, so a press made then would wait and act at
    // the first frame after Resume: a Jump tapped on the pause panel would jump. Such a press only
    // counts as held; a key held through Resume keeps running, but a jump needs a press in play.
    if (input.pressed && state.held == 1)
        state.pressed = !EngineState::paused;
    else if (state.held == 0)
        state.released = true;
}

void Player::OnDebugDeathKey(const EventData& event)
{
    const InputKey* inputPayload = event.Get<InputKey>();
    if (inputPayload == nullptr)
        return;
    const InputKey& input = *inputPayload;
    if (input.key != kDeathKey || input.device != InputKey::Keyboard || input.mods != kControl ||
        !input.pressed)
        return;
    if (owner == nullptr || owner->state != ObjectState::Active)
        return;
    Die();
    Post("Death", *this);
}

void Player::OnStandableDestroyed(const EventData& event)
{
    const PlayerStandable* surface = event.Get<PlayerStandable>();
    if (surface == nullptr)
        return;
    if (surface == standingSurface)
    {
        standingSurface = nullptr;
        standingSegment = 0;
    }
    if (surface == lastSurface)
        lastSurface = nullptr;
}

void Player::OnFadeInDeathText(const EventData& event)
{
    (void)event;
    // Leaves the idle -1 for the range Update advances until it reaches 1. A second request starts
    // the fade over.
    deathFadeTimer = 0.0f;
}

void Player::OnGameObjectRemoved(const EventData& event)
{
    GameObject* const* removed = event.Get<GameObject*>();
    if (removed == nullptr)
        return;
    const GameObject* object = *removed;
    if (standingSurface != nullptr && standingSurface->GetOwner() == object)
    {
        standingSurface = nullptr;
        standingSegment = 0;
    }
    if (lastSurface != nullptr && lastSurface->GetOwner() == object)
        lastSurface = nullptr;
    if (inkWaveObject == object)
    {
        inkWaveObject = nullptr;
        inkWave = nullptr;
    }
}

// -- Per frame ----------------------------------------------------------------------------------

void Player::Update(float dt)
{
    // 1. The death text fades in over a second once its animation asks for it.
    if (deathFadeTimer >= 0.0f && deathFadeTimer < 1.0f)
        deathFadeTimer = std::min(deathFadeTimer + dt, 1.0f);
    // The clamp turns the idle -1 into 0, so the text is fully transparent until the fade is asked
    // for.
    if (Text* text = owner->GetComponent<Text>())
        text->color.a = std::clamp(deathFadeTimer, 0.0f, 1.0f);

    // 2. The music knows when the player is hurt.
    Sound::SetGlobalParameter("damageStatus", health < startingHealth ? 1.0f : 0.0f);

    // 3. The surfaces set these again during the movement below.
    const bool wasWallSliding = wallSliding;
    const bool wasWalking = walking;
    // Cleared only after the old values were saved: steps 10 and 11 compare old and new to post an
    // event on a change and not on each frame.
    wallSliding = false;
    walking = false;

    Sprite* sprite = owner->GetComponent<Sprite>();

    // 4. Dead: wait for the ink to swallow the view, then for Jump to restart.
    if (dead)
    {
        // The ink wave found before may have lost its component since.
        if (inkWave != nullptr &&
            (inkWaveObject == nullptr || inkWaveObject->GetComponent<InkWave>() != inkWave))
        {
            inkWave = nullptr;
            inkWaveObject = nullptr;
        }
        // The lookup by name runs only while no wave is known, and again in each dead frame until
        // one is found.
        if (inkWave == nullptr)
            if (GameObject* object = GameObjectManager::FindObject("InkWave"))
                if (InkWave* found = object->GetComponent<InkWave>())
                {
                    inkWave = found;
                    inkWaveObject = object;
                }
        // With no ink wave there is nothing to wait for, so the event goes out at once.
        if (inkWave == nullptr)
            Post("Death", *this);
        else
        {
            const CameraSystem::View view = CameraSystem::GetCurrentView();
            // With the view at y 10 and 20 units high, the wave has to be above y 15. From then on
            // the player is pinned to the view's position, and its sprite gains 1 alpha per
            // second.
            if (inkWaveObject->position.y > view.position.y + 0.25f * view.height)
            {
                Post("Death", *this);
                MoveTo(view.position);
                if (sprite != nullptr)
                {
                    sprite->SetDrawLayer(-999);
                    sprite->alpha += dt;
                }
            }
        }
        if (WasPressed(PlayerAction::Jump))
        {
            owner->alive = false;
            SceneManager::SetScene("Restart");
        }
        // A dead player skips the movement, the timers and the sliding and walking events below.
        return;
    }

    // 5. The last point of health blinks.
    if (health == 1)
    {
        // One blink takes half a second: alpha is 1 at 0 seconds, 0.5 at 0.25 and 1 again at 0.5.
        lowHealthTimer += dt;
        if (sprite != nullptr)
            sprite->alpha =
                (std::cos(4.0f * std::numbers::pi_v<float> * lowHealthTimer) + 1.0f) * 0.25f + 0.5f;
    }

    // 6. Invulnerability runs out; a value below 0 is cleared a frame later.
    if (invulnerabilityTimer != 0.0f)
    {
        if (invulnerabilityTimer < 0.0f)
            invulnerabilityTimer = 0.0f;
        else
            invulnerabilityTimer -= dt;
    }

    // 7. Debug: to the mouse.
    if (WasPressed(PlayerAction::Teleport))
    {
        // Written directly, without a sweep, so walls between do not stop it; the velocity is
        // kept.
        owner->position = Input::GetMouseWorldPosition();
        MarkDirty(owner);
    }

    // 8. Debug: every frame may jump.
    if (endlessJump)
    {
        // Without this, SetJumpKind would refuse to arm the coyote time while a ground jump is
        // still rising.
        risingFromGroundJump = false;
        SetJumpKind(Direction::Up);
    }

    // 9. Movement: the surface stood on drives it, else the player itself.
    Collider* surfaceCollider = nullptr;
    if (standingSurface != nullptr && standingSurface->GetOwner() != nullptr)
        surfaceCollider = standingSurface->GetOwner()->GetComponent<Collider>();
    // The surface drives only while its collider is enabled and still has the edge stood on. If
    // either is gone the player is airborne in this same frame.
    if (surfaceCollider != nullptr && surfaceCollider->IsEnabled() && StandingSegment() != nullptr)
    {
        standingSurface->UpdateStandingPlayer(this, dt, standingSegment);
        // Tested after the surface has had its turn: a player no longer on a Solid and heading
        // down has begun to fall.
        if (!IsStandingOnSolid() && velocity.y < 0.0f)
        {
            wallRunTimer = 0.0f;
            StopWallRun();
            Post("StartFall", *this);
        }
    }
    else
    {
        // lastSurface is kept, so that a jump within the coyote time can still be announced for
        // the surface just left.
        standingSurface = nullptr;
        risingFromGroundJump = false;
        UpdateAirborne(dt);
    }

    // 10. Wall slide sound and events.
    if (!wasWallSliding && wallSliding)
    {
        Sound::Play("SFX/SFX_Player_WallSlide", "Player");
        Post("WallSlide", *this);
    }
    else if (wasWallSliding && !wallSliding)
    {
        Sound::Stop("SFX/SFX_Player_WallSlide", "Player");
        Post("WallSlideEnd", *this);
    }

    // 11. Walking events.
    if (wasWalking && !walking)
    {
        Post("WalkEnd", *this);
        Sound::Stop("SFX/SFX_Player_Walk", "Player");
    }
    else if (!wasWalking && walking)
        Post("WalkStart", *this);

    // 12. The sprite shows the facing worked out in the previous frame.
    if (sprite != nullptr)
        sprite->flipX = facing == -1;

    // 13. Facing: the way it moves, or away from the wall it clings to.
    const ColliderSegment* segment = IsStandingOnSolid() ? StandingSegment() : nullptr;
    if (segment == nullptr || segment->facing == Direction::Up)
    {
        // At zero horizontal speed the old facing stays, so a player that stops does not turn.
        if (velocity.x != 0.0f)
            facing = velocity.x > 0.0f ? 1 : -1;
    }
    else
        facing = segment->facing == Direction::Left ? 1 : -1;

    // 14. The ground jump takes off when its delay has run out.
    if (jumpDelayTimer != 0.0f)
    {
        // Held at 0 through the delay, as a surface touched meanwhile could arm it again. With a
        // delay of 0.05 and frames of 0.02 the timer runs 0.03, 0.01, -0.01, and the third pass
        // takes off.
        coyoteTimer = 0.0f;
        jumpDelayTimer -= dt;
        if (jumpDelayTimer <= 0.0f)
        {
            jumpDelayTimer = 0.0f;
            // Jump only sets the velocity; the rise itself comes with the next frame's movement.
            Jump(delayedJumpVelocity);
            risingFromGroundJump = true;
        }
    }

    // 15. Pressed and released last one frame.
    for (size_t action = 1; action <= 6; ++action)
    {
        // Cleared after the steps that read them, so one press is seen by the debug keys and the
        // movement of the same frame alike.
        actions[action].pressed = false;
        actions[action].released = false;
    }

    // 16. The after-image and the particle trail follow the motion: on while moving, off while still.
    const bool moving = velocity != glm::vec2(0.0f);
    // Goes by the velocity after step 14, so a take-off switches both on in its own frame.
    if (AfterImage* afterImage = owner->GetComponent<AfterImage>())
        afterImage->active = moving;
    if (PerpetualEmitter* stream = owner->GetComponent<PerpetualEmitter>())
        stream->active = moving;
}

void Player::UpdateAirborne(float dt)
{
    // The timer is clamped to end at exactly 0, the value that this test, ApplyRunInput and
    // TryJump take as "not dashing".
    if (dashTimer != 0.0f)
    {
        // A dash keeps its velocity.
        dashTimer = std::max(dashTimer - dt, 0.0f);
    }
    else
    {
        // The order matters. Running comes first, so a dash started by the next call overwrites
        // its result with the full dash speed. TryJump comes last, so it sees a dash begun in this
        // frame and refuses, and a wall jump's launch speed is not cut by this frame's gravity.
        ApplyRunInput(dt, 1.0f);
        ApplyDashAndGravity(dt);
        TryJump(dt);
    }
    MoveWithCollision(dt * velocity, true, nullptr);
}

// Looks the edge up afresh on each call instead of keeping a pointer into the outline; null means
// there is no usable edge to stand on.
const ColliderSegment* Player::StandingSegment() const
{
    if (standingSurface == nullptr || standingSurface->GetOwner() == nullptr)
        return nullptr;
    Collider* collider = standingSurface->GetOwner()->GetComponent<Collider>();
    if (collider == nullptr)
        return nullptr;
    // The outline may have changed since the player stood on it: a missing index gives null.
    return collider->GetWorldSegment(standingSegment);
}

// -- Moving with collision ----------------------------------------------------------------------

void Player::MoveWithCollision(glm::vec2 motion, bool clearStanding, PlayerCollidable* ignored)
{
    auto* collider = static_cast<Collider*>(owner->FirstCollider());
    if (collider == nullptr)
    {
        // With no collider nothing can be hit. The standing state is left alone too, even when
        // clearStanding is set.
        owner->position += motion;
        MarkDirty(owner);
        return;
    }

    // The buffers are handed back on every way out of the move, so the next move reuses them.
    struct BufferLoan
    {
        PlayerCollidable::WorkList& workHome;
        SurfaceCache& surfaceHome;
        PlayerCollidable::WorkList workList;
        SurfaceCache surfaces;
        // Moves the buffers out of the player for the length of the move, so a move started from a
        // collision handler cannot overwrite the lists this one is walking.
        BufferLoan(PlayerCollidable::WorkList& work, SurfaceCache& kept)
            : workHome(work), surfaceHome(kept), workList(std::move(work)), surfaces(std::move(kept))
        {
            // The list has just been moved out, so a nested move has to fill its own.
            surfaceHome.filled = false;
        }
        // Hands back the list with its version and filled mark, so the next move can skip the
        // rebuild. Whatever a nested move left there is replaced.
        ~BufferLoan()
        {
            workHome = std::move(workList);
            surfaceHome = std::move(surfaces);
        }
    } loan(moveWorkBuffer, moveSurfaces);
    PlayerCollidable::WorkList& workList = loan.workList;
    // Holds the motions still to be made, the last entry first; it begins with the whole motion.
    workList.assign(1, motion);
    bool stood = false;
    GameObject* previousObstacle = nullptr;
    // Each step tests the surfaces listed when it starts: the sweep's event handlers may re-key or
    // add store entries, which changes the list, never the entries a step walks.
    SurfaceCache& surfaces = loan.surfaces;
    for (int step = 0; step < kMaxMoveSteps && !workList.empty(); ++step)
    {
        const glm::vec2 current = workList.back();
        workList.pop_back();
        // A zero motion ends the whole move, whatever else is still listed.
        if (current == glm::vec2(0.0f, 0.0f))
            break;

        // The list outlives the move and is rebuilt only when it was never filled or the manager's
        // version has changed since.
        if (!surfaces.filled || surfaces.version != GameObjectManager::surfaceVersion)
        {
            surfaces.entries.clear();
            for (GameObject* object : GameObjectManager::surfaceObjects)
                surfaces.entries.push_back(
                    {object, static_cast<Collider*>(object->FirstCollider()), object->FirstCollidable()});
            surfaces.version = GameObjectManager::surfaceVersion;
            surfaces.filled = true;
        }
        // Once a hit's handlers have changed the components of a surface, the rest of the step asks
        // the objects themselves, as the kept entries may name removed components.
        bool askObjects = false;

        Collider::MoverSweep sweep(*collider, current);
        // Starts as the full motion and is handed from test to test. A true answer replaces the
        // obstacle kept so far, so the loop relies on SweepTest answering true only for a meeting
        // earlier than this fraction.
        float fraction = 1.0f;
        int32_t moverSegment = 0, obstacleSegment = 0, hitSegment = 0;
        GameObject* obstacle = nullptr;
        PlayerCollidable* obstacleCollidable = nullptr;
        for (const SurfaceEntry& entry : surfaces.entries)
        {
            GameObject* object = entry.object;
            // The obstacle of the step before is left out, as the follow-up motion starts in
            // contact with it. Only that one is remembered, so an older obstacle can be hit again.
            if (object == previousObstacle)
                continue;
            Collider* obstacleCollider = entry.collider;
            PlayerCollidable* collidable = entry.collidable;
            if (askObjects)
            {
                obstacleCollider = static_cast<Collider*>(object->FirstCollider());
                collidable = object->FirstCollidable();
            }
            if (obstacleCollider == nullptr)
                continue;
            // A collider without a PlayerCollidable does not block the player. A null `ignored`
            // excludes nothing more.
            if (collidable == nullptr || collidable == ignored)
                continue;
            if (obstacleCollider->SweepTest(sweep, fraction, moverSegment, obstacleSegment))
            {
                obstacle = object;
                obstacleCollidable = collidable;
                // Copied on a hit only, whatever later tests leave in obstacleSegment.
                hitSegment = obstacleSegment;
                askObjects = askObjects || surfaces.version != GameObjectManager::surfaceVersion;
            }
        }

        // Goes as far as the contact, or all the way with fraction 1. For a motion of (4, 0) met
        // at 0.25 the owner moves by 1 and (3, 0) remains.
        owner->position += fraction * current;
        MarkDirty(owner);
        previousObstacle = obstacle;

        if (obstacle != nullptr)
        {
            // Motions still waiting were planned without this obstacle, so they are dropped. The
            // collidable receives the unspent part and may list follow-up motions; if it lists
            // none, the move ends here.
            workList.clear();
            glm::vec2 remaining = (1.0f - fraction) * current;
            // Standing takes both a true answer and a standable surface; any other hit just
            // changes the motion.
            if (obstacleCollidable->OnPlayerCollision(this, &remaining, workList, hitSegment))
                if (PlayerStandable* standable = obstacleCollidable->AsStandable())
                {
                    standingSurface = standable;
                    lastSurface = standable;
                    standingSegment = hitSegment;
                    stood = true;
                    // Most levels have no crumbling platform: then there is none to look for.
                    if (Crumbling::liveCount > 0)
                        if (Crumbling* crumbling = standable->GetOwner()->GetComponent<Crumbling>())
                            crumbling->StartCrumbling();
                }
        }
    }
    // standingSegment and lastSurface survive this, because Jump needs them after the player has
    // left the edge. Callers that pass false keep the surface even when nothing was hit.
    if (clearStanding && !stood)
        standingSurface = nullptr;
}

// -- Life ---------------------------------------------------------------------------------------

void Player::Die()
{
    dead = true;
    // The dead player keeps its pressed bits until Jump restarts it, so a press that came with the
    // fatal hit (in the same input poll as the debug key, or before a hazard's update in that frame)
    // would restart before the death is seen. Only presses after the hit count; the held counts stay,
    // so a Jump held through the death must be let go and pressed again.
    for (ActionState& action : actions)
    {
        action.pressed = false;
        action.released = false;
    }
    Events::DispatchEvent(Events::FoldName("Player Death"), EventData{});
    Sound::Play("SFX/SFX_Player_Reset", "Player");
}

// Places the player without any collision test and stops it, so no old speed carries on from the
// new spot.
void Player::MoveTo(glm::vec2 position)
{
    owner->position = position;
    MarkDirty(owner);
    velocity = {0.0f, 0.0f};
}

// The cast of a null surface gives null, so an airborne player answers false, as does one on a
// standable that is not a Solid.
bool Player::IsStandingOnSolid() const
{
    return dynamic_cast<const Solid*>(standingSurface) != nullptr;
}

// -- Movement rules -----------------------------------------------------------------------------

void Player::ApplyRunInput(float dt, float scale)
{
    // Changes only the horizontal speed: it accelerates towards the input and brakes without one.
    // While the wall jump ease timer runs, keys and stick are not read at all.
    float input;
    if (wallJumpEaseTimer != 0.0f)
    {
        // Just after a wall jump the run input is forced away from the wall.
        input = wallJumpEaseRight ? 1.0f : -1.0f;
        wallJumpEaseTimer -= dt;
        if (wallJumpEaseTimer < 0.0f)
        {
            wallJumpEaseTimer = 0.0f;
            wallJumpEaseRight = false;
        }
    }
    else
    {
        // Left and Right together cancel out, and a key plus the stick cannot exceed full input: 1
        // + 0.7 is clamped to 1.
        input = (IsHeld(PlayerAction::Left) ? -1.0f : 0.0f) + (IsHeld(PlayerAction::Right) ? 1.0f : 0.0f) +
                Input::stick.x;
        input = std::clamp(input, -1.0f, 1.0f);
    }

    float& v = velocity.x;
    if (dashTimer == 0.0f)
    {
        if (input != 0.0f)
        {
            // Works along the input's direction, so one formula serves both ways. The cap is the
            // larger of the run maximum and the present speed: with a maximum of 10 and a speed of
            // 14, input forwards keeps 14, while input backwards with a step of 0.5 gives 13.5.
            // Speed left from a dash is thus neither raised nor cut at once.
            const float s = Sign(input);
            const float accelerated = s * (v + dt * runAcceleration * input * scale);
            v = s * std::min(accelerated, std::max(std::abs(v), runMaximumSpeed));
        }
        else
            v -= dt * runAcceleration * Sign(v);
    }
    // Stops the braking from swinging around zero: 0.1 less a step of 0.5 is -0.4, which is
    // smaller than the step and becomes 0.
    if (input == 0.0f && dt * runAcceleration * scale > std::abs(v))
        v = 0.0f;
}

// Sets the vertical speed for the frame. A dash start and the held part of a jump return early, so
// neither gets the full frame's gravity; the order of the numbered steps decides which rule wins.
void Player::ApplyDashAndGravity(float dt)
{
    // 1. A hazard switches the collider off; it comes back once the player falls.
    if (Collider* collider = owner->GetComponent<Collider>())
        if (!collider->IsEnabled() && velocity.y <= 0.0f)
            collider->SetEnabled(true);

    // 2. Dash start: Dash is tested as held, so holding it through a landing dashes again at once.
    if (IsHeld(PlayerAction::Dash) && standingSurface == nullptr && dashAvailable)
    {
        // Spent until SetJumpKind gives it back. Clearing the hold timer ends the held jump, which
        // would otherwise go on after the dash.
        dashAvailable = false;
        jumpHoldTimer = 0.0f;
        Post("Dash", *this);
        dashTimer = dashTime;

        // The puff left behind; without a "Poof" archetype the dash goes without one.
        GameObject* poof = nullptr;
        if (GameObject* archetype = GameObjectManager::GetArchetype("Poof"))
        {
            poof = archetype->CloneAs(ObjectState::Active);
            poof->position = owner->position;
            MarkDirty(poof);
        }
        float rotation;
        // The dash goes the way the player faces unless the opposite key is held: facing left with
        // Right held dashes right.
        if (facing == -1)
        {
            velocity.x = IsHeld(PlayerAction::Right) ? dashSpeed : -dashSpeed;
            rotation = std::numbers::pi_v<float> / 2.0f;
        }
        else
        {
            velocity.x = IsHeld(PlayerAction::Left) ? -dashSpeed : dashSpeed;
            rotation = 3.0f * std::numbers::pi_v<float> / 2.0f;
        }
        // The dash stays level, since UpdateAirborne applies no gravity while dashTimer runs.
        velocity.y = 0.0f;
        if (poof != nullptr)
        {
            if (Transform* transform = poof->GetComponent<Transform>())
                transform->SetRotation(rotation);
            MarkDirty(poof);
            // Handed to the manager only once position and rotation are set.
            GameObjectManager::AddObject(poof);
        }
        return;
    }

    // 3. A held jump keeps its upward speed until only the hang time is left.
    if (IsHeld(PlayerAction::Jump))
    {
        // Jump fills the timer with the maximum time plus the hang time, and this branch uses up
        // the first part. Letting go zeroes it, so pressing again in the same rise resumes neither
        // the hold nor the hover.
        if (jumpHoldTimer > jumpHangTime)
        {
            // The part of the frame that lies past the end of the hold. With a hang time of 0.1, a
            // timer of 0.11 and a frame of 0.016, r is 0.006, and gravity acts for just that long.
            const float r = dt - (jumpHoldTimer - jumpHangTime);
            velocity.y = std::max(heldUpwardSpeed, velocity.y);
            if (r >= 0.0f)
                velocity.y -= r * fallAcceleration;
            jumpHoldTimer = std::max(jumpHoldTimer - dt, jumpHangTime);
            return;
        }
    }
    else
        jumpHoldTimer = 0.0f;

    // 4. At the top of the arc.
    if (velocity.y <= jumpApexSpeed && standingSurface == nullptr)
        Post("JumpApex", *this);

    // 5. Gravity.
    velocity.y = std::max(-fallMaximumSpeed, velocity.y - fallAcceleration * dt);

    // 6. Apex hover: the hang time is spent only while the player would otherwise fall.
    if (IsHeld(PlayerAction::Jump) && jumpHoldTimer > 0.0f && velocity.y < 0.0f)
    {
        // If the hang time ends within the frame, gravity acts for the rest only: a timer of 0.006
        // and a frame of 0.016 leave 0.01 seconds of falling. The timer then drops below 0, which
        // ends the hover.
        velocity.y = dt > jumpHoldTimer ? -fallAcceleration * (dt - jumpHoldTimer) : 0.0f;
        jumpHoldTimer -= dt;
    }
}

// Takes a Jump press while coyote time is left and neither a take-off delay nor a dash is running,
// and returns true when it took one. Without a press it only drains the coyote time, down to
// exactly 0, the value the first test looks for.
bool Player::TryJump(float dt)
{
    if (coyoteTimer == 0.0f || jumpDelayTimer != 0.0f || dashTimer != 0.0f)
        return false;
    if (!WasPressed(PlayerAction::Jump))
    {
        coyoteTimer = std::max(coyoteTimer - dt, 0.0f);
        return false;
    }
    switch (jumpKind)
    {
        case Direction::Up:
            // The take-off comes when the delay ends.
            delayedJumpVelocity = {0.0f, jumpSpeed};
            jumpDelayTimer = jumpDelayTime;
            Post("Jump", *this);
            break;
        case Direction::Right:
        case Direction::Left:
        {
            // jumpKind names the direction of the launch, so Right gives a positive horizontal
            // speed. Unlike the ground jump, this one takes off at once.
            const float d = jumpKind == Direction::Right ? 1.0f : -1.0f;
            Jump({wallJumpVelocity.x * d, wallJumpVelocity.y});
            Post("Jump", *this);
            wallRunTimer = 0.0f;
            StopWallRun();
            break;
        }
        default:
            break;
    }
    MoveWithCollision(dt * velocity, true, nullptr);
    // Comes after the move, so coyote time armed during it is dropped too and the same jump cannot
    // be taken twice.
    coyoteTimer = 0.0f;
    return true;
}

// Records which jump is open to the player and gives the dash back. Down changes nothing at all,
// so the jump armed before stays open.
void Player::SetJumpKind(Direction kind)
{
    switch (kind)
    {
        case Direction::Up:
            // The ground just left still counts as stood on for a frame: it arms no second jump.
            if (risingFromGroundJump && velocity.y <= 0.0f)
                risingFromGroundJump = false;
            // At an upward speed of 5 after a ground jump nothing is armed; once the vertical
            // speed is 0 or less, touching ground arms the jump again.
            if (!risingFromGroundJump)
                coyoteTimer = jumpCoyoteTime;
            dashAvailable = true;
            jumpKind = kind;
            break;
        case Direction::Right:
        case Direction::Left:
            // A wall arms its jump even during the rise of a ground jump.
            coyoteTimer = wallJumpCoyoteTime;
            dashAvailable = true;
            jumpKind = kind;
            break;
        case Direction::Down:
            break;
        // Gives the dash back without arming any coyote time, and TryJump launches nothing for
        // such a kind.
        default:
            dashAvailable = true;
            jumpKind = kind;
            break;
    }
}

// Announces the jump for the surface last stood on, then sets the launch velocity. Without a
// surface, or with its collider disabled, the event is left out and the jump still happens.
void Player::Jump(glm::vec2 jumpVelocity)
{
    if (lastSurface != nullptr && lastSurface->GetOwner() != nullptr)
        if (Collider* collider = lastSurface->GetOwner()->GetComponent<Collider>();
            collider && collider->IsEnabled())
        {
            const std::vector<ColliderSegment>& segments = collider->GetWorldSegments();
            // The outline may have changed since the player stood on it, so the index is checked
            // before use.
            if (standingSegment >= 0 && static_cast<size_t>(standingSegment) < segments.size())
            {
                const ColliderSegment& segment = segments[static_cast<size_t>(standingSegment)];
                const glm::vec2 p = segment.start, e = segment.edge;
                // This is the squared length, which is what the projection below divides by.
                const float length = e.x * e.x + e.y * e.y;
                // A zero-length edge has no line to project onto: its start is the point.
                glm::vec2 q = p;
                if (length > 0.0f)
                {
                    const glm::vec2 x = owner->position;
                    // Drops the player's position straight onto the edge's line. For an edge from
                    // (0, 0) along (4, 0) and a player at (1, 2) the factor is 4 / 16, which gives
                    // (1, 0). It is not limited to the edge: a player at x 6 gives (6, 0).
                    q = p + e * (((x.x - p.x) * e.x + (x.y - p.y) * e.y) / length);
                }
                PlayerJumpedData data{q, this};
                Events::TriggerEvent("Player jumped", data);
            }
        }

    coyoteTimer = 0.0f;
    // A jump straight up keeps the running speed and starts no ease; only a sideways launch forces
    // the run input for a while.
    if (jumpVelocity.x != 0.0f)
    {
        velocity.x = jumpVelocity.x;
        wallJumpEaseRight = jumpVelocity.x > 0.0f;
        wallJumpEaseTimer = wallJumpEaseTime;
    }
    // A player already rising faster keeps its speed, while the speed held with the key is that of
    // the jump itself.
    velocity.y = std::max(jumpVelocity.y, velocity.y);
    heldUpwardSpeed = jumpVelocity.y;
    // With a hang time of 0.1 and a maximum time of 0.3 the timer starts at 0.4: the first 0.3
    // hold the speed, the last 0.1 is for the hover.
    jumpHoldTimer = jumpHangTime + jumpMaximumTime;
}

// Ends a held jump, and cuts speed above the run maximum only while the dash is spent: 30 becomes
// 10 for a maximum of 10. It must therefore run before SetJumpKind gives the dash back.
void Player::ClampRunSpeed()
{
    jumpHoldTimer = 0.0f;
    if (!dashAvailable)
        velocity.x = std::clamp(velocity.x, -runMaximumSpeed, runMaximumSpeed);
}

// Leaves wallRunTimer alone; the callers here reset it first.
void Player::StopWallRun()
{
    Sound::Stop("SFX/SFX_Player_Walk", "Player");
    Post("StopWallRun", *this);
}

// -- Members ------------------------------------------------------------------------------------

void Player::SetStartingHealth(int32_t value)
{
    // An unhurt player stays unhurt: 3 of 3 set to 5 becomes 5 of 5, while 2 of 3 becomes 2 of 5.
    // The comparison needs the old starting value, so it comes before the assignment.
    if (health == startingHealth)
        health = value;
    startingHealth = value;
}

const MemberList& Player::GetMembers()
{
    // Built once, at the first call, and shared by all players.
    static const MemberList list = []
    {
        const EditSettings tuning{5.0f, 0.0f, 0};
        // Goes through the setter, not straight to the field, so that current health follows a
        // changed starting value. It is static because the list keeps its address.
        static NeoMember health("Starting Health", &Player::GetStartingHealth, &Player::SetStartingHealth,
                                EditSettings{1.0f, 0.0f, 0});
        return MemberList{
            FieldMember<&Player::damageLaunchSpeed>("Damage: Launch Speed", tuning),
            FieldMember<&Player::invulnerabilityTime>("Damage: Invulnerability Time", tuning),
            FieldMember<&Player::fallAcceleration>("Fall: Acceleration", tuning),
            FieldMember<&Player::fallMaximumSpeed>("Fall: Maximum Speed", tuning),
            FieldMember<&Player::runAcceleration>("Run: Acceleration", tuning),
            FieldMember<&Player::runMaximumSpeed>("Run: Maximum Speed", tuning),
            FieldMember<&Player::jumpSpeed>("Jump: Speed", tuning),
            FieldMember<&Player::jumpMaximumTime>("Jump: Maximum Time", tuning),
            FieldMember<&Player::jumpHangTime>("Jump: Hang Time", tuning),
            FieldMember<&Player::jumpDelayTime>("Jump: Delay Time", tuning),
            FieldMember<&Player::dashSpeed>("Dash: Speed", tuning),
            FieldMember<&Player::dashTime>("Dash: Time", tuning),
            FieldMember<&Player::wallRunSlideSpeed>("Wall Run: Slide Speed", tuning),
            FieldMember<&Player::wallRunUnstickMinimumSpeed>("Wall Run: Unstick Minimum Speed", tuning),
            FieldMember<&Player::wallJumpCoyoteTime>("Wall Jump: Coyote Time", tuning),
            FieldMember<&Player::wallJumpEaseTime>("Wall Jump: Ease Time", tuning),
            FieldMember<&Player::wallJumpVelocity>("Wall Jump: Velocity", tuning),
            FieldMember<&Player::wallRunMinimumSpeed>("Wall Run: Minimum Speed", tuning),
            FieldMember<&Player::wallRunMaximumTime>("Wall Run: Maximum Time", tuning),
            FieldMember<&Player::jumpCoyoteTime>("Jump: Coyote Time", tuning),
            FieldMember<&Player::jumpApexSpeed>("Jump: Apex Speed", tuning),
            &health,
        };
    }();
    return list;
}

} // namespace VLMEngine
