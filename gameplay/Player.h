#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/EventData.h"
#include "engine/EventSubscription.h"
#include "gameplay/ColliderSegment.h"
#include "gameplay/Direction.h"
#include "gameplay/PlayerAction.h"
#include "gameplay/PlayerCollidable.h"
#include "objects/Component.h"

namespace VLMEngine
{

class Collider;
class InkWave;
class PlayerStandable;

// Turns the player's keys and gamepad into the movement of the player object, and keeps its health
// and its death. Lives on update layer 0, so it runs before every surface it collides with and before
// everything else. It moves only through MoveWithCollision: a short chain of swept moves against the
// layer-1 collidables, in which each surface hit decides how the rest of the move goes on. While it
// stands on (or clings to) a surface, the surface drives its movement; in the air it drives itself.
//
// What happens to it is announced through events with the Player as payload: "Death", "StartFall",
// "WallSlide", "WallSlideEnd", "WalkStart", "WalkEnd", "Dash", "JumpApex", "Jump", "StopWallRun",
// "Landed", "StartWallRun"; "Player jumped" carries a PlayerJumpedData, "Player Death" nothing.
class Player : public Component
{
public:
    Player();
    // Subscribes its own handlers; the ActionStates start clear and the death text idle.
    Player(const Player& other);
    ~Player() override = default;

    // Puts the owner on update layer 0.
    void Init() override;
    Player* Clone() const override;
    void Update(float dt) override;
    const MemberList& GetMembers() override;
    void ClampLayer(int32_t& layer) override;

    // -- Movement ---------------------------------------------------------------------------------

    // Moves the owner by `motion` in at most five swept steps against the layer-1 collidables, skipping
    // `ignored` (may be null). The earliest hit of each step decides the next motions. With
    // `clearStanding`, a move that stands on nothing leaves the player standing on nothing.
    void MoveWithCollision(glm::vec2 motion, bool clearStanding, PlayerCollidable* ignored);

    // The run input applied to the horizontal velocity; `scale` is the ground's friction multiplier
    // (1 in the air).
    void ApplyRunInput(float dt, float scale);
    // Re-enables the collider once falling, starts dashes, applies gravity, the held jump and the apex
    // hover.
    void ApplyDashAndGravity(float dt);
    // Performs a jump when one is allowed and Jump was pressed this frame; true when it did.
    bool TryJump(float dt);
    // Arms jumps from a surface facing `kind` (Up ground, Right or Left wall; Down arms nothing).
    void SetJumpKind(Direction kind);
    // The take-off with `velocity`.
    void Jump(glm::vec2 velocity);
    // On every contact with the top of a Solid: ends the held jump, and the extra speed of a spent dash.
    void ClampRunSpeed();
    void StopWallRun();

    // -- Life -------------------------------------------------------------------------------------

    void Die();
    // Puts the owner at `position` and stops it.
    void MoveTo(glm::vec2 position);
    bool IsStandingOnSolid() const;

    // Held and pressed state of an action this frame.
    bool IsHeld(PlayerAction action) const { return actions[static_cast<size_t>(action)].held != 0; }
    bool WasPressed(PlayerAction action) const { return actions[static_cast<size_t>(action)].pressed; }
    bool WasReleased(PlayerAction action) const { return actions[static_cast<size_t>(action)].released; }

    // -- Input ------------------------------------------------------------------------------------

    // A binding's key: the device (0 keyboard, 2 gamepad), the key or button, the modifier bits.
    struct Binding
    {
        uint8_t device = 0;
        int32_t key = 0;
        uint8_t mods = 0;
        auto operator<=>(const Binding&) const = default;
    };
    using BindingTable = std::map<Binding, PlayerAction>;

    void OnKeyChanged(const EventData& event);
    void OnDebugDeathKey(const EventData& event);
    void OnStandableDestroyed(const EventData& event);
    void OnFadeInDeathText(const EventData& event);
    void OnGameObjectRemoved(const EventData& event);

    // -- Members ----------------------------------------------------------------------------------

    int32_t GetStartingHealth() const { return startingHealth; }
    // Also sets the current health when it equalled the old starting health.
    void SetStartingHealth(int32_t value);

    float damageLaunchSpeed = 0.0f;
    float invulnerabilityTime = 0.0f;
    float fallAcceleration = 0.0f;
    float fallMaximumSpeed = 0.0f;
    float runAcceleration = 0.0f;
    float runMaximumSpeed = 0.0f;
    float jumpSpeed = 0.0f;
    float jumpMaximumTime = 0.0f;
    float jumpHangTime = 0.0f;
    float jumpDelayTime = 0.0f;
    float dashSpeed = 0.0f;
    float dashTime = 0.0f;
    float wallRunSlideSpeed = 0.0f;
    float wallRunUnstickMinimumSpeed = 0.0f;
    float wallJumpCoyoteTime = 0.0f;
    float wallJumpEaseTime = 0.0f;
    glm::vec2 wallJumpVelocity{0.0f, 0.0f};
    float wallRunMinimumSpeed = 0.0f;
    float wallRunMaximumTime = 0.0f;
    float jumpCoyoteTime = 0.0f;
    float jumpApexSpeed = 0.0f;
    int32_t startingHealth = 0;

    // -- State ------------------------------------------------------------------------------------

    glm::vec2 velocity{0.0f, 0.0f}; // units per second
    // The ink wave and its object, found once while dead; both null until then, and cleared when the
    // object goes away.
    InkWave* inkWave = nullptr;
    GameObject* inkWaveObject = nullptr;
    float lowHealthTimer = 0.0f;
    float jumpDelayTimer = 0.0f; // the ground jump takes off when it has counted down to 0
    glm::vec2 delayedJumpVelocity{0.0f, 0.0f};
    float dashTimer = 0.0f; // 0: not dashing
    bool dashAvailable = false;
    float deathFadeTimer = -1.0f; // -1 idle; 0 to 1 while the death text fades in
    // The surface stood on or clung to, and the last one stood on (kept in the air); null for none.
    // Cleared when the surface or its object goes away.
    PlayerStandable* standingSurface = nullptr;
    PlayerStandable* lastSurface = nullptr;
    int32_t standingSegment = 0; // index of the surface's world segment in contact
    int32_t health = 0;
    float invulnerabilityTimer = 0.0f;
    float jumpHoldTimer = 0.0f;
    float heldUpwardSpeed = 0.0f; // kept by a held jump or a wall run
    float wallRunTimer = 0.0f;    // 0 ready, above 0 running, -1 spent
    float coyoteTimer = 0.0f;     // a jump is possible while above 0
    int32_t facing = 1;           // +1 right, -1 left
    float wallJumpEaseTimer = 0.0f;
    std::array<ActionState, 7> actions{};
    bool dead = false;
    bool endlessJump = false;
    bool wallSliding = false; // set during the frame by a wall the player slides down
    bool walking = false;     // set during the frame by ground the player moves along
    bool wallJumpEaseRight = false;
    Direction jumpKind = Direction::Down;
    // Set at a ground take-off, cleared once the player no longer rises or is in the air: the ground
    // it still touches on the frame after the take-off must not arm a second ground jump.
    bool risingFromGroundJump = false;

    BindingTable bindings;
    // Keys whose press was counted for an action: their release always releases it, whatever
    // modifiers are held by then.
    std::set<std::pair<uint8_t, int32_t>> countedKeys;

private:
    void Subscribe();
    void UpdateAirborne(float dt);
    // The world segment of the standing surface in contact; null when there is none to be had.
    const ColliderSegment* StandingSegment() const;

    EventSubscription keyChanged;
    EventSubscription standableDestroyed;
    EventSubscription fadeInDeathText;
    EventSubscription debugDeathKey;
    EventSubscription objectRemoved;

    // What MoveWithCollision keeps of each listed surface: the object, its first Collider and its
    // first PlayerCollidable, in the order of GameObjectManager::surfaceObjects.
    struct SurfaceEntry
    {
        GameObject* object;
        Collider* collider;
        PlayerCollidable* collidable;
    };
    // Those entries, as of GameObjectManager::surfaceVersion `version`; taken again at the start of
    // a step when the version has moved on. A move's steps test these entries directly instead of
    // asking each object, so a far-away surface costs the sweep one entry here and one line of its
    // collider.
    struct SurfaceCache
    {
        std::vector<SurfaceEntry> entries;
        bool filled = false;
        uint64_t version = 0;
    };

    // The work list and the surface entries of MoveWithCollision, kept between moves so that a move
    // neither allocates them nor asks every surface for its components again. A move takes them out
    // while it runs: a move started inside one (from an event handler) finds them empty and uses its
    // own. A copy starts with none.
    PlayerCollidable::WorkList moveWorkBuffer;
    SurfaceCache moveSurfaces;
};

} // namespace VLMEngine
