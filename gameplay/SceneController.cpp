/*
 * Runs a level's music, win, start and checkpoint flow from events. OnCheckpoint writes the shared
 * RespawnRecord, and OnSceneLoaded reads it after a restart to mark the checkpoint and move the
 * player and the ink. A win clears the record's flag before asking for the menu, while "PlayGame"
 * only arms a countdown that Update finishes. The record is static, so it outlives the controller
 * that wrote it.
 */
#include "gameplay/SceneController.h"

#include <limits>

#include <glm/geometric.hpp>

#include "data/FieldMember.h"
#include "engine/InputKey.h"
#include "engine/Sound.h"
#include "gameplay/Checkpoint.h"
#include "gameplay/Collider.h"
#include "gameplay/InkWave.h"
#include "gameplay/RespawnRecord.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "render/Sprite.h"

namespace VLMEngine
{

namespace
{
constexpr int32_t kInkToggleKey = 73; // I
constexpr uint8_t kControlOnly = 2;
} // namespace

SceneController::SceneController()
    : Component(ComponentTypeName<SceneController>()),
      playerWins("Player Wins", this, &SceneController::Ignore),
      playGame("PlayGame", this, &SceneController::Ignore),
      checkpoint("Checkpoint", this, &SceneController::Ignore),
      keyPressed("Input: Key pressed", this, &SceneController::Ignore),
      sceneLoaded("Scene Loaded", this, &SceneController::Ignore),
      playerDeath("Player Death", this, &SceneController::Ignore),
      sceneChanging("SceneManager Is Changing", this, &SceneController::Ignore)
{
}

// Each subscription is built anew with this copy as its target. A running countdown is copied too,
// so a clone made in the middle of one continues it.
SceneController::SceneController(const SceneController& other)
    : Component(other), musicTrack(other.musicTrack), collectibleSound(other.collectibleSound),
      firstLevel(other.firstLevel), playGameCountdown(other.playGameCountdown),
      playerWins("Player Wins", this, &SceneController::OnPlayerWins),
      playGame("PlayGame", this, &SceneController::OnPlayGame),
      checkpoint("Checkpoint", this, &SceneController::OnCheckpoint),
      keyPressed("Input: Key pressed", this, &SceneController::OnKeyPressed),
      sceneLoaded("Scene Loaded", this, &SceneController::OnSceneLoaded),
      // The level restarts through the player's own request; a death needs nothing here.
      playerDeath("Player Death", this, &SceneController::Ignore),
      sceneChanging("SceneManager Is Changing", this, &SceneController::Ignore)
{
}

SceneController::~SceneController()
{
    // This silences all sounds, not just the music started here, and also runs when a controller
    // that was never cloned is destroyed.
    Sound::StopAll();
}

SceneController* SceneController::Clone() const
{
    return new SceneController(*this);
}

bool SceneController::IsActive() const
{
    // The owner is tested first because a controller without one can still be asked.
    return owner != nullptr && owner->state == ObjectState::Active;
}

void SceneController::OnStateChanged(ObjectState previous)
{
    // Changes between two states that are both not Active fall through both branches and leave the
    // sound alone.
    if (previous == ObjectState::Active)
        Sound::StopAll();
    else if (IsActive())
        Sound::Play(musicTrack, musicOwner, false);
}

void SceneController::Update(float dt)
{
    (void)dt;
    if (playGameCountdown == 0)
        return;
    // With a delay of 2, the first update leaves 1 and the second reaches 0 and requests the
    // scene. From then on 0 means idle, so the request is made once.
    --playGameCountdown;
    if (playGameCountdown <= 0)
        SceneManager::SetScene(firstLevel, "the scene controller's \"PlayGame\"");
}

void SceneController::OnPlayerWins(const EventData& event)
{
    (void)event;
    if (!IsActive())
        return;
    // Cleared before the scene is requested, so the finished run's checkpoint cannot be used by a
    // later restart.
    RespawnRecord::hasCheckpoint = false;
    SceneManager::SetScene("WinMenu", "the scene controller's win");
}

void SceneController::OnPlayGame(const EventData& event)
{
    (void)event;
    // Another "PlayGame" during the countdown starts it again from the full delay. Unlike the win
    // and checkpoint handlers, this one does not ask whether the owner is Active.
    playGameCountdown = playGameDelay;
}

void SceneController::OnCheckpoint(const EventData& event)
{
    const glm::vec2* position = event.Get<glm::vec2>();
    // Both tests come before any write, so an ignored event leaves the record as it was.
    if (!IsActive() || position == nullptr)
        return;
    // A level without ink keeps the ink position of the checkpoint before.
    if (const GameObject* ink = GameObjectManager::FindObject("InkWave"))
        RespawnRecord::inkPosition = ink->position;
    Sound::Play(collectibleSound, "Checkpoint Hit", false);
    RespawnRecord::hasCheckpoint = true;
    RespawnRecord::checkpointPosition = *position;
}

void SceneController::OnKeyPressed(const EventData& event)
{
    if (!IsActive())
        return;
    const InputKey* inputPayload = event.Get<InputKey>();
    if (inputPayload == nullptr)
        return;
    const InputKey& input = *inputPayload;
    if (input.key != kInkToggleKey || input.device != InputKey::Keyboard || input.mods != kControlOnly)
        return;
    if (GameObject* object = GameObjectManager::FindObject("InkWave"))
        if (InkWave* ink = object->GetComponent<InkWave>())
            ink->isMoving = !ink->isMoving;
}

GameObject* SceneController::FindTouchedCheckpoint()
{
    // Several checkpoints may share the name "Checkpoint": the touched one is the one nearest to the
    // position its event carried, which is where the scene file puts it again.
    GameObject* nearest = nullptr;
    // Infinity lets the first checkpoint at a finite distance become the candidate, however far
    // away it is.
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const auto& [layer, object] : GameObjectManager::sceneObjects)
    {
        (void)layer;
        if (object->GetComponent<Checkpoint>() == nullptr)
            continue;
        const float distance = glm::distance(object->position, RespawnRecord::checkpointPosition);
        // The strict comparison keeps the earlier object on a tie: for distances 5, 0 and 0 the
        // second object is returned.
        if (distance < nearestDistance)
        {
            nearest = object;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void SceneController::OnSceneLoaded(const EventData& event)
{
    const bool* restartPayload = event.Get<bool>();
    if (restartPayload == nullptr)
        return;
    const bool restart = *restartPayload;
    // Started before the early return below, so the music plays in scenes without a player or a
    // checkpoint as well.
    Sound::Play(musicTrack, musicOwner, false);
    GameObject* playerObject = GameObjectManager::FindObject("Player");
    // Any load that is not a restart forgets the checkpoint.
    RespawnRecord::hasCheckpoint = RespawnRecord::hasCheckpoint && restart;
    // Without a player or a kept checkpoint, everything stays where the scene placed it.
    if (playerObject == nullptr || !RespawnRecord::hasCheckpoint)
        return;

    // The search returns only objects that have a Checkpoint, which is why that component is used
    // below without a null test. If none is found, the player and the ink are still moved.
    if (GameObject* reached = FindTouchedCheckpoint())
    {
        // Touching it again posts nothing, and it looks reached.
        reached->GetComponent<Checkpoint>()->activated = true;
        if (Collider* collider = reached->GetComponent<Collider>();
            collider != nullptr && collider->IsEnabled())
        {
            collider->SetEnabled(false);
            collider->dirty = true;
        }
        if (Sprite* sprite = reached->GetComponent<Sprite>())
            sprite->color = {1.0f, 0.0f, 0.0f, 1.0f};
    }

    playerObject->SetPosition(RespawnRecord::checkpointPosition);
    // Only y is lowered: ink recorded at y = 120 starts again at 70, giving the player a head
    // start.
    if (GameObject* ink = GameObjectManager::FindObject("InkWave"))
        ink->SetPosition(RespawnRecord::inkPosition.x, RespawnRecord::inkPosition.y - inkRestartDrop);
}

const MemberList& SceneController::GetMembers()
{
    static const MemberList list{
        FieldMember<&SceneController::musicTrack>("Music Track"),
        FieldMember<&SceneController::collectibleSound>("Collectible Sound"),
        FieldMember<&SceneController::firstLevel>("First Level"),
    };
    return list;
}

} // namespace VLMEngine
