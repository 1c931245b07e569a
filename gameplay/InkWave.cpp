/*
 * Moves the ink and feeds its height to the shader-drawn ink and its distance to the sound layer.
 * Update handles a reversed wave first and leaves; otherwise it starts the loop, rechecks the
 * cached player, derives a speed from the vertical distance and moves the owner. Events act
 * between updates: a checkpoint refills the slow timer, and the player object's removal clears the
 * cached pointers. The published height and the sound parameter are global, so several waves would
 * overwrite one another's values.
 */
#include "gameplay/InkWave.h"

#include <algorithm>

#include "data/FieldMember.h"
#include "engine/Sound.h"
#include "engine/Trace.h"
#include "gameplay/Player.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "render/InkWaveSystem.h"
#include "render/Sprite.h"

namespace VLMEngine
{

namespace
{
const char* const kDistanceParameter = "Distance From Ink";
} // namespace

InkWave::InkWave() : MovementBehavior(ComponentTypeName<InkWave>())
{
    Subscribe();
    // Without the parameter (no sound, or a sound project without it) the range stays 0 to 0 and the
    // wave works on; the band is then always sent as 0.
    Studio::ParameterDescription description;
    const Studio::Result result =
        Sound::studioSystem != nullptr
            ? Sound::studioSystem->getParameterDescriptionByName(kDistanceParameter, &description)
            : Studio::ErrNotInitialized;
    if (result == Studio::Ok)
    {
        distanceParameterMin = description.minimum;
        distanceParameterMax = description.maximum;
    }
    else
        Trace::Message("FMOD:GET PARAM DESCRIPTION ERROR! (%d) %s\n", static_cast<int>(result),
                       Studio::ErrorString(result));
}

// The subscriptions are made again in the body, because their handlers must be bound to this
// object. The cleared loop flag lets the copy start its own loop and keeps its destructor from
// stopping one it did not start.
InkWave::InkWave(const InkWave& other)
    : MovementBehavior(other), startingSpeed(other.startingSpeed), maxSpeed(other.maxSpeed),
      minSpeed(other.minSpeed), lowerBound(other.lowerBound), upperBound(other.upperBound),
      deceleration(other.deceleration), acceleration(other.acceleration), isMoving(other.isMoving),
      slowTime(other.slowTime), slowPercentage(other.slowPercentage), isReversed(other.isReversed),
      distanceParameterMin(other.distanceParameterMin), distanceParameterMax(other.distanceParameterMax),
      loopStarted(false), slowTimer(0.0f), currentSpeed(other.startingSpeed),
      reverseArmed(other.reverseArmed), player(other.player), playerObject(other.playerObject)
{
    Subscribe();
}

InkWave::~InkWave()
{
    if (loopStarted)
        Sound::Stop(loopSound, "Ink Wave");
    // The parameter is global and would otherwise keep the last band sent after the wave is gone.
    Sound::SetGlobalParameter(kDistanceParameter, farBand);
}

void InkWave::Subscribe()
{
    visualsToggled = EventSubscription("Ink wave visuals toggled", this, &InkWave::OnVisualsToggled);
    checkpoint = EventSubscription("Checkpoint", this, &InkWave::OnCheckpoint);
    // The player object dies with its scene, or on its own when it restarts the level.
    objectRemoved = EventSubscription("GameObject removed", this, &InkWave::OnGameObjectRemoved);
}

InkWave* InkWave::Clone() const
{
    return new InkWave(*this);
}

// A limit belongs to the band above it: 699 gives 0, 700 gives 1, 1700 gives 2. A player below the
// ink has a negative distance and counts as close.
float InkWave::DistanceBand(float distance)
{
    if (distance < closeDistance)
        return 0.0f;
    if (distance < farDistance)
        return 1.0f;
    return 2.0f;
}

float InkWave::ParameterValue(float distance) const
{
    const float band = DistanceBand(distance);
    if (distanceParameterMin > band)
        return distanceParameterMin;
    return std::min(distanceParameterMax, band);
}

// The cached component is compared by address and not dereferenced, since it may already be
// destroyed. The object pointer is followed, which relies on OnGameObjectRemoved having cleared it
// when the object went.
void InkWave::CheckPlayer()
{
    // The win sequence takes the Player component off its object; the object itself stays.
    if (player != nullptr && (playerObject == nullptr || playerObject->GetComponent<Player>() != player))
    {
        player = nullptr;
        playerObject = nullptr;
    }
}

void InkWave::Update(float dt)
{
    if (isReversed)
    {
        // The first reversed update moves nothing. After it, a starting speed of 100 and a dt of
        // 0.02 sink the ink by 2 units.
        if (!reverseArmed)
        {
            reverseArmed = true;
            return;
        }
        owner->Move({0.0f, -startingSpeed * dt});
        InkWaveSystem::inkHeight = owner->position.y;
        return;
    }

    if (!loopStarted)
    {
        loopStarted = true;
        Sound::Play(loopSound, "Ink Wave", false);
    }

    // Checking before the search lets a dropped player be replaced in the same update. With none
    // found, a moving wave still rises at its current speed.
    CheckPlayer();
    if (player == nullptr)
        if (GameObject* object = GameObjectManager::FindObject("Player"))
            if (Player* found = object->GetComponent<Player>())
            {
                player = found;
                playerObject = object;
            }

    float speed = currentSpeed;
    InkWaveSystem::inkHeight = owner->position.y;

    if (player != nullptr)
    {
        if (!isMoving)
            return;
        if (!player->dead)
        {
            const float distance = playerObject->position.y - owner->position.y;
            Sound::SetGlobalParameter(kDistanceParameter, ParameterValue(distance));

            // Between the bounds the speed holds. Below the lower one, speed 3 with deceleration 2
            // and dt 0.5 becomes 2, unless the floor is higher.
            if (lowerBound > distance)
                speed = std::max(minSpeed, speed - dt * deceleration);
            else if (distance > upperBound)
                speed = std::min(maxSpeed, speed + dt * acceleration);
            // Stored before the slow-down factor, which would otherwise compound from frame to
            // frame: at speed 4 and factor 0.5 the ink moves 2 and the stored speed stays 4.
            currentSpeed = speed;

            // A timer of 0.03 with dt 0.02 goes to 0.01, then -0.01, both frames slowed; the next
            // frame sets it to 0 and runs at full speed.
            if (slowTime != 0.0f && slowTimer != 0.0f)
            {
                if (slowTimer < 0.0f)
                    slowTimer = 0.0f;
                else
                {
                    slowTimer -= dt;
                    speed *= slowPercentage;
                }
            }
        }
    }

    // Per frame, unlike the speed changes and the reversed sinking.
    if (isMoving)
        owner->Move({0.0f, speed});
}

void InkWave::Draw()
{
    InkWaveSystem::DrawInk();
}

void InkWave::OnVisualsToggled(const EventData& event)
{
    if (owner == nullptr || owner->state != ObjectState::Active)
        return;
    // Exactly one picture of the ink shows: the shader's or the sprite's.
    const bool* shown = event.Get<bool>();
    if (shown == nullptr)
        return;
    if (Sprite* sprite = owner->GetComponent<Sprite>())
        sprite->alpha = *shown ? 0.0f : 1.0f;
}

void InkWave::OnCheckpoint(const EventData& event)
{
    (void)event;
    if (owner == nullptr || owner->state != ObjectState::Active)
        return;
    // Set, not added: a second checkpoint during a slow-down restarts the time.
    slowTimer = slowTime;
}

void InkWave::OnGameObjectRemoved(const EventData& event)
{
    GameObject* const* removed = event.Get<GameObject*>();
    if (removed == nullptr)
        return;
    const GameObject* object = *removed;
    // Both pointers are cleared together, so the next update that chases searches for the player
    // again.
    if (object != nullptr && object == playerObject)
    {
        player = nullptr;
        playerObject = nullptr;
    }
}

const MemberList& InkWave::GetMembers()
{
    static const MemberList list{
        FieldMember<&InkWave::startingSpeed>("Starting Speed"),
        FieldMember<&InkWave::maxSpeed>("Max Ink Wave Speed"),
        FieldMember<&InkWave::minSpeed>("Min Ink Wave Speed"),
        FieldMember<&InkWave::lowerBound>("Ink Wave Lower Bound"),
        FieldMember<&InkWave::upperBound>("Ink Wave Upper Bound"),
        FieldMember<&InkWave::deceleration>("Ink Wave Decceleration Factor"),
        FieldMember<&InkWave::acceleration>("Ink Wave Acceleration Factor"),
        FieldMember<&InkWave::isMoving>("Is Moving"),
        FieldMember<&InkWave::slowTime>("Slow Time"),
        FieldMember<&InkWave::slowPercentage>("Slow Percentage"),
        FieldMember<&InkWave::isReversed>("Is reversed"),
    };
    return list;
}

} // namespace VLMEngine
