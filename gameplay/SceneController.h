#pragma once

#include <cstdint>
#include <string>

#include "engine/EventData.h"
#include "engine/EventSubscription.h"
#include "objects/Component.h"

namespace VLMEngine
{

class GameObject;

// The level's controller: plays the level music, remembers the last checkpoint reached and where the
// ink stood then (in the RespawnRecord), puts the player and the ink back there when the level
// restarts, leaves for "WinMenu" when the player wins and starts "First Level" shortly after
// "PlayGame". Ctrl+I starts or stops the ink wave.
//
// Only a copy binds its handlers: a controller made by the default constructor (read for an archetype,
// or added fresh to an object) holds its subscriptions with handlers that do nothing. So a level's
// controller is a scene object cloned from an archetype that carries one.
class SceneController : public Component
{
public:
    SceneController();
    // Stops every sound.
    ~SceneController() override;

    // Leaving Active stops every sound; becoming Active from anything else starts the music.
    void OnStateChanged(ObjectState previous) override;
    // The three members and the countdown, with the handlers bound.
    SceneController* Clone() const override;
    // Counts "PlayGame" down; the frame time is not used.
    void Update(float dt) override;
    // "Music Track", "Collectible Sound", "First Level".
    const MemberList& GetMembers() override;

    void OnPlayerWins(const EventData& event);
    void OnPlayGame(const EventData& event);
    void OnCheckpoint(const EventData& event);
    void OnKeyPressed(const EventData& event);
    void OnSceneLoaded(const EventData& event);

    // The checkpoint object to mark after a restart: of the scene objects with a Checkpoint, the one
    // standing where the touched checkpoint stood (the first "Checkpoint" object when none does).
    // Null when there is none.
    static GameObject* FindTouchedCheckpoint();

    // The owner name the music plays under.
    static constexpr const char* musicOwner = "Level Controller";
    // How far below its recorded place the ink starts again after a restart.
    static constexpr float inkRestartDrop = 50.0f;
    // Updates after "PlayGame" until "First Level" is requested.
    static constexpr int32_t playGameDelay = 2;

    std::string musicTrack;        // event key of the level music
    std::string collectibleSound;  // event key played when a checkpoint is reached
    std::string firstLevel;        // scene requested after "PlayGame"
    int32_t playGameCountdown = 0; // 0: idle

private:
    SceneController(const SceneController& other);
    // The handler of every subscription of a controller that was not cloned.
    void Ignore(const EventData& event) { (void)event; }
    bool IsActive() const;

    EventSubscription playerWins;
    EventSubscription playGame;
    EventSubscription checkpoint;
    EventSubscription keyPressed;
    EventSubscription sceneLoaded;
    EventSubscription playerDeath;
    EventSubscription sceneChanging;
};

} // namespace VLMEngine
