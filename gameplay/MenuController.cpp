/*
 * Turns the PlayGame event into a delayed scene change: the handler only arms a countdown, and
 * Update runs it down and makes the request.
 */
#include "gameplay/MenuController.h"

#include "engine/Sound.h"
#include "objects/GameObject.h"
#include "objects/SceneManager.h"

namespace VLMEngine
{

MenuController::MenuController()
    : Component(ComponentTypeName<MenuController>()), playGame("PlayGame", this, &MenuController::OnPlayGame)
{
}

MenuController::MenuController(const MenuController& other)
    : Component(other), playGame(other.playGame.GetName(), this, &MenuController::OnPlayGame)
{
}

MenuController::~MenuController()
{
    Sound::StopAll();
}

MenuController* MenuController::Clone() const
{
    return new MenuController(*this);
}

void MenuController::OnPlayGame(const EventData& eventData)
{
    (void)eventData;
    if (owner == nullptr || owner->state == ObjectState::Archetype)
        return;
    // A further event during the countdown starts it again at 2.
    playGameCountdown = 2;
}

void MenuController::Update(float dt)
{
    (void)dt;
    if (playGameCountdown == 0)
        return;
    // Tests the value before the decrement: 2 becomes 1 silently, then 1 becomes 0 and requests
    // the scene once.
    if (playGameCountdown-- == 1)
        SceneManager::SetScene("Section1_Test", "the main menu's Play");
}

} // namespace VLMEngine
