#pragma once

// The deterministic rig of the player suites: a fixed frame time of 1/64 s fed to the object update,
// a floor whose top is y 0, and a 32 x 64 player with the values below. The values are powers of two
// (or simple sums of them) times the frame time, so every step of the movement rules is exact in
// floats and the expected numbers can be worked out by hand from the rules' formulas.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameplayTestSupport.h"
#include "engine/Input.h"
#include "engine/InputKey.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerJumpedData.h"
#include "gameplay/Solid.h"

namespace GameplayTest
{

constexpr float kDt = 1.0f / 64.0f;

// The player's values; each line says what it is per frame where that helps.
struct PlayerValues
{
    float launch = 512.0f;
    float invulnerability = 1.0f;
    float fallAcceleration = 2048.0f; // 32 per frame
    float fallMaximum = 1024.0f;      // 16 units per frame
    float runAcceleration = 1024.0f;  // 16 per frame
    float runMaximum = 256.0f;        // 4 units per frame
    float jumpSpeed = 1024.0f;        // 16 units per frame, above the ground press of 10
    float jumpMaximumTime = 0.125f;   // 8 frames
    float jumpHangTime = 0.0625f;     // 4 frames
    float jumpDelay = 2.0f * kDt;     // 2 frames
    float dashSpeed = 1024.0f;        // 16 units per frame
    float dashTime = 0.125f;          // 8 frames
    float slideSpeed = 128.0f;        // 2 units per frame
    float unstick = 64.0f;
    float wallJumpCoyote = 4.0f * kDt;
    float wallJumpEase = 4.0f * kDt;
    glm::vec2 wallJumpVelocity{512.0f, 768.0f};
    float wallRunMinimum = 256.0f;    // 4 units per frame
    float wallRunMaximumTime = 0.25f; // 16 frames
    float jumpCoyote = 6.0f * kDt;
    float apexSpeed = 64.0f;
    int startingHealth = 3;
};

// Keys as the input system reports them.
constexpr int32_t kKeyA = 65, kKeyD = 68, kKeyS = 83, kKeyW = 87, kKeyComma = 44, kKeyPeriod = 46;
constexpr uint8_t kShift = 1, kControl = 2;

// Records where the player took off, from every "Player jumped" post.
struct JumpedRecorder
{
    JumpedRecorder() : subscription("Player jumped", this, &JumpedRecorder::On) {}
    void On(const EventData& event) { points.push_back(event.Get<PlayerJumpedData>()->point); }
    std::vector<glm::vec2> points;
    EventSubscription subscription;
};

class PlayerRig : public GameplayFixture
{
protected:
    void SetUp() override
    {
        GameplayFixture::SetUp();
        Input::stick = {0.0f, 0.0f};
        SceneManagerReset();
    }
    void TearDown() override
    {
        Input::stick = {0.0f, 0.0f};
        GameplayFixture::TearDown();
    }

    static void SceneManagerReset();

    // The player object "Player": Transform, a 32 x 64 rectangle collider and the Player, stored.
    GameObject* AddPlayer(glm::vec2 position, const PlayerValues& values = {})
    {
        GameObject* object = MakeBox("Player", position, {32.0f, 64.0f});
        auto* player = new Player();
        object->AddComponent(player);
        Apply(*player, values);
        GameObjectManager::AddObject(object);
        playerObject = object;
        this->player = player;
        return object;
    }

    static void Apply(Player& p, const PlayerValues& v)
    {
        p.damageLaunchSpeed = v.launch;
        p.invulnerabilityTime = v.invulnerability;
        p.fallAcceleration = v.fallAcceleration;
        p.fallMaximumSpeed = v.fallMaximum;
        p.runAcceleration = v.runAcceleration;
        p.runMaximumSpeed = v.runMaximum;
        p.jumpSpeed = v.jumpSpeed;
        p.jumpMaximumTime = v.jumpMaximumTime;
        p.jumpHangTime = v.jumpHangTime;
        p.jumpDelayTime = v.jumpDelay;
        p.dashSpeed = v.dashSpeed;
        p.dashTime = v.dashTime;
        p.wallRunSlideSpeed = v.slideSpeed;
        p.wallRunUnstickMinimumSpeed = v.unstick;
        p.wallJumpCoyoteTime = v.wallJumpCoyote;
        p.wallJumpEaseTime = v.wallJumpEase;
        p.wallJumpVelocity = v.wallJumpVelocity;
        p.wallRunMinimumSpeed = v.wallRunMinimum;
        p.wallRunMaximumTime = v.wallRunMaximumTime;
        p.jumpCoyoteTime = v.jumpCoyote;
        p.jumpApexSpeed = v.apexSpeed;
        p.SetStartingHealth(v.startingHealth);
    }

    // A stored Solid: Transform, rectangle collider of `size` centred on `center`.
    static GameObject* AddSolid(const std::string& name, glm::vec2 center, glm::vec2 size)
    {
        GameObject* object = MakeBox(name, center, size);
        object->AddComponent(new Solid());
        GameObjectManager::AddObject(object);
        return object;
    }
    // The rig's floor: top at y 0, x from -2000 to 2000.
    static GameObject* AddFloor() { return AddSolid("Floor", {0.0f, -50.0f}, {4000.0f, 100.0f}); }

    static Solid* SolidOf(const GameObject* object) { return object->GetComponent<Solid>(); }

    // One frame of the object update with the rig's frame time.
    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            manager.Update(kDt);
    }

    static void Key(int32_t key, bool pressed, uint8_t mods = 0, uint8_t device = InputKey::Keyboard)
    {
        InputKey input;
        input.key = key;
        input.device = device;
        input.mods = mods;
        input.pressed = pressed ? 1 : 0;
        Events::TriggerEvent("Input: Key changed", input);
    }
    static void Press(int32_t key, uint8_t mods = 0) { Key(key, true, mods); }
    static void Release(int32_t key, uint8_t mods = 0) { Key(key, false, mods); }

    // Lets the player come to rest on the floor from just above it: one airborne frame, which
    // lands at once (the bottom is already on the top), then standing.
    void Settle() { Frame(2); }

    glm::vec2 Position() const { return playerObject->position; }

    GameObjectManager manager;
    GameObject* playerObject = nullptr;
    Player* player = nullptr;
};

} // namespace GameplayTest
