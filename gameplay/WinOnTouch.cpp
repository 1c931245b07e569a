/*
 * Runs the win sequence as a small state machine, kept in one stage number and two clocks. A
 * touch, whether the player runs into this object or this object moves into the player, goes
 * through Start, which looks up the objects involved and enters the first stage. From then on
 * Update places those objects each frame and calls Advance once the stage's time is used up;
 * Advance does what has to happen once on entering a stage. The object pointers are borrowed and
 * are cleared when a removal event names them, so they are tested before use.
 */
#include "gameplay/WinOnTouch.h"

#include <algorithm>
#include <numeric>

#include "data/NeoMember.h"
#include "engine/Events.h"
#include "gameplay/InkWave.h"
#include "gameplay/Player.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "objects/Transform.h"
#include "render/AfterImage.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/Sprite.h"

namespace VLMEngine
{

namespace
{
// Draw layers that put the spinning player and its glow in front of the level.
constexpr int32_t kPlayerLayer = -5;
constexpr int32_t kGlowLayer = -4;
// How fast the ink drifts off while the glow grows and the screen fades, units per second on each axis.
constexpr float kInkDrift = -30.0f;
} // namespace

WinOnTouch::WinOnTouch()
    : PlayerCollidable(ComponentTypeName<WinOnTouch>()),
      objectRemoved("GameObject removed", this, &WinOnTouch::OnGameObjectRemoved)
{
}

// The subscription is made anew with this copy as its target, so that a removal clears the copy's
// own pointers. Those start as null even when the source is in the middle of its sequence.
WinOnTouch::WinOnTouch(const WinOnTouch& other)
    : PlayerCollidable(other), durations(other.durations), start(other.start),
      centerOffset(other.centerOffset), stageTimer(other.stageTimer), totalTime(other.totalTime),
      maximumGlowSize(other.maximumGlowSize), riseHeight(other.riseHeight), stage(other.stage),
      objectRemoved(other.objectRemoved.GetName(), this, &WinOnTouch::OnGameObjectRemoved)
{
}

void WinOnTouch::SetDuration(size_t index, float value)
{
    // Update divides by these durations, so zero or a negative value becomes 0.05. The index is
    // not checked and must be 0 to 3.
    durations[index] = std::max(value, kMinimumDuration);
}

void WinOnTouch::OnGameObjectRemoved(const EventData& event)
{
    GameObject* const* removed = event.Get<GameObject*>();
    if (removed == nullptr || *removed == nullptr)
        return;
    const GameObject* object = *removed;
    // Only addresses are compared, and the loop goes on after a match because one object may fill
    // several of the four slots.
    for (GameObject** found : {&playerObject, &inkWaveObject, &glowObject, &fadeObject})
        if (*found == object)
            *found = nullptr;
}

// -- The touch ----------------------------------------------------------------------------------

void WinOnTouch::Start(Player* player)
{
    // Contact can be reported again while the sequence runs; without this test the start point
    // would be overwritten and the stage pushed on early.
    if (stage != Idle)
        return;
    // The spin leaves no after-images.
    AfterImage::enabled = false;
    Events::DispatchEvent(Events::FoldName("Win sequence starting"), EventData{});
    playerObject = player->GetOwner();
    start = playerObject->position;
    if (Sprite* sprite = playerObject->GetComponent<Sprite>())
        sprite->SetDrawLayer(kPlayerLayer);
    // From Idle this enters MovingToCenter, which needs only playerObject, so the other objects
    // can be looked up afterwards.
    Advance(start);

    inkWaveObject = GameObjectManager::FindObject("InkWave");
    if (inkWaveObject != nullptr)
        if (InkWave* ink = inkWaveObject->GetComponent<InkWave>())
            ink->isMoving = false;
    glowObject = GameObjectManager::FindObject("EndGlow");
    if (glowObject != nullptr)
        if (Sprite* sprite = glowObject->GetComponent<Sprite>())
            sprite->SetDrawLayer(kGlowLayer);
    fadeObject = GameObjectManager::FindObject("ScreenFade");
}

bool WinOnTouch::OnPlayerCollision(Player* player, glm::vec2* remaining, WorkList& workList, int32_t segment)
{
    (void)segment;
    // The Player component stays attached here and is removed by the next Update: RemoveComponent
    // deletes it, and this call was handed a pointer to it.
    Start(player);
    // The movement left over goes back on the list unshortened, so the goal does not block the
    // player.
    workList.push_back(*remaining);
    return false;
}

void WinOnTouch::Move(glm::vec2 delta)
{
    // The hit is looked for before the goal moves, while its old position and the displacement
    // still describe the path.
    if (Player* player = FindPlayerHit(delta))
        Start(player);
    MoveOwner(delta);
}

// -- The sequence -------------------------------------------------------------------------------

void WinOnTouch::Advance(glm::vec2 center)
{
    // Past the last stage there is nothing to advance to: the credits were asked for (a refused change
    // leaves the sequence standing there).
    if (stage >= Finished && stage != Idle)
        return;
    // The overshoot is carried over instead of resetting to zero: at 2.03 s in a 2 s stage, the
    // next one begins at 0.03 s. Idle is skipped because 255 is no index into the durations.
    if (stage != Idle)
        stageTimer -= durations[stage];
    stage = stage == Idle ? static_cast<uint8_t>(MovingToCenter) : static_cast<uint8_t>(stage + 1);

    switch (stage)
    {
        case MovingToCenter:
            if (playerObject != nullptr)
                Events::TriggerEvent("EndSpin", *playerObject);
            break;
        case AtCenter:
            if (playerObject != nullptr)
                playerObject->SetPosition(center);
            break;
        case FadingToWhite:
            if (glowObject != nullptr)
            {
                // GlowExpanding sizes the glow from the time before each frame's step, so it can
                // end just short of full size. The maximum is set here once, as the fading stage
                // only moves the glow.
                glowObject->SetPosition(center);
                if (Transform* transform = glowObject->GetComponent<Transform>())
                    transform->SetScale({maximumGlowSize, maximumGlowSize});
            }
            break;
        case Finished:
            if (playerObject != nullptr)
                Events::TriggerEvent("EndSpinEnd", *playerObject);
            SceneManager::SetScene("Credits", "the win sequence");
            SceneManager::sceneChangeRequested = false;
            break;
        default:
            break;
    }
}

void WinOnTouch::Update(float dt)
{
    if (stage == Idle)
        return;

    // From now on the player is moved only by this sequence.
    if (playerObject != nullptr)
        if (Player* player = playerObject->GetComponent<Player>())
            playerObject->RemoveComponent(player);

    // The view centres on the player.
    if (Camera* camera = CameraSystem::GetCamera("Default"); camera != nullptr && playerObject != nullptr)
    {
        // Target plus offset gives the player's position: a target at (100, 50) and a player at
        // (130, 90) give (30, 40). The position is the one from before this frame's move below.
        const glm::vec2 target = camera->target != nullptr ? camera->target->position : glm::vec2(0.0f);
        camera->offset = playerObject->position - target;
    }

    // The point the player rises to, a little higher every frame; it stays at the top once there.
    const float total = std::accumulate(durations.begin(), durations.end(), 0.0f);
    // The rise is linear over all four stages together. With the default 6.7 s in total, 3.35 s
    // gives half of 600, so 300.
    centerOffset = {0.0f, std::min(totalTime / total, 1.0f) * riseHeight};
    const glm::vec2 center = owner->position + centerOffset;

    const auto ease = [this](float duration)
    {
        // Fast at first, slowing toward the end: 0 at the start, 0.75 halfway (k is 0.5), 1 when
        // the duration is reached.
        const float k = 1.0f - stageTimer / duration;
        return 1.0f - k * k;
    };
    const auto driftInk = [this, dt]
    {
        if (inkWaveObject != nullptr)
            inkWaveObject->SetPosition(inkWaveObject->position + glm::vec2(kInkDrift * dt, kInkDrift * dt));
    };

    switch (stage)
    {
        case MovingToCenter:
            // The end point is itself rising, so the path bends toward where the centre is now and
            // meets it as the easing reaches 1.
            if (playerObject != nullptr)
                playerObject->SetPosition(start + (center - start) * ease(durations[MovingToCenter]));
            break;
        case AtCenter:
            if (playerObject != nullptr)
                playerObject->SetPosition(center);
            break;
        case GlowExpanding:
            if (playerObject != nullptr)
                playerObject->SetPosition(center);
            if (glowObject != nullptr)
            {
                glowObject->SetPosition(center);
                if (Transform* transform = glowObject->GetComponent<Transform>())
                {
                    const float size = ease(durations[GlowExpanding]) * maximumGlowSize;
                    transform->SetScale({size, size});
                }
            }
            driftInk();
            break;
        case FadingToWhite:
            if (playerObject != nullptr)
                playerObject->SetPosition(center);
            if (glowObject != nullptr)
                glowObject->SetPosition(center);
            driftInk();
            if (fadeObject != nullptr)
            {
                fadeObject->SetPosition(center);
                if (Sprite* sprite = fadeObject->GetComponent<Sprite>())
                {
                    sprite->color = {1.0f, 1.0f, 1.0f, 1.0f};
                    // Opacity grows linearly, 0.25 after 0.5 s of 2 s; the clamp covers a timer
                    // that has run past the duration.
                    sprite->alpha = std::clamp(stageTimer / durations[FadingToWhite], 0.0f, 1.0f);
                }
            }
            break;
        default:
            // Finished: the player stays where the sequence left it.
            if (playerObject != nullptr)
                playerObject->SetPosition(center);
            break;
    }

    stageTimer += dt;
    totalTime += dt;
    // The first test keeps Finished, which is 4, from indexing past the four durations. At most
    // one stage is passed per update, and any surplus time waits for the next.
    if (stage < Finished && stageTimer > durations[stage])
        Advance(center);
}

// -- Members ------------------------------------------------------------------------------------

const MemberList& WinOnTouch::GetMembers()
{
    static const MemberList list = []
    {
        // The member objects are static because the list holds their addresses; one list serves
        // every instance, which is passed to the accessors.
        static NeoMember moving(
            "Duration: Spinning, moving to center", +[](const WinOnTouch& w) { return w.GetDuration(0); },
            +[](WinOnTouch& w, float v) { w.SetDuration(0, v); });
        static NeoMember atCenter(
            "Duration: Spinning, at center", +[](const WinOnTouch& w) { return w.GetDuration(1); },
            +[](WinOnTouch& w, float v) { w.SetDuration(1, v); });
        static NeoMember glow(
            "Duration: Glow expanding", +[](const WinOnTouch& w) { return w.GetDuration(2); },
            +[](WinOnTouch& w, float v) { w.SetDuration(2, v); });
        static NeoMember fading(
            "Duration: Fading to white", +[](const WinOnTouch& w) { return w.GetDuration(3); },
            +[](WinOnTouch& w, float v) { w.SetDuration(3, v); });
        static NeoMember size("Maximum glow size", &WinOnTouch::GetMaximumGlowSize,
                              &WinOnTouch::SetMaximumGlowSize);
        return MemberList{&moving, &atCenter, &glow, &fading, &size};
    }();
    return list;
}

} // namespace VLMEngine
