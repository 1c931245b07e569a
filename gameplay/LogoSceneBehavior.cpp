/*
 * Ends the logo scene from two sides, a clock in Update and a key event handler, which both make
 * the same MainMenu request. The alternate logo also has two triggers, a random draw in each
 * constructor and the H key polled in Update. Both lead to ShowAlternateLogo, which changes
 * components of another object found by name. No flag here records the switch, so it can run again
 * on every update while H is held.
 */
#include "gameplay/LogoSceneBehavior.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/InputKey.h"
#include "gameplay/LogoFadeBehavior.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "render/RandomEngine.h"
#include "render/Sprite.h"
#include "render/SpriteSourceManager.h"

namespace VLMEngine
{

namespace
{
constexpr float kSceneLength = 17.0f;
constexpr float kAlternateKeyTime = 11.0f;
constexpr int kAlternateKey = GLFW_KEY_H;
} // namespace

LogoSceneBehavior::LogoSceneBehavior()
    : Component(ComponentTypeName<LogoSceneBehavior>()),
      keyPressed("Input: Key pressed", this, &LogoSceneBehavior::OnKeyPressed)
{
    RollForAlternateLogo();
}

// totalTime is not copied, so a clone's clock starts at 0. The subscription is built anew with
// this, so that events reach the copy and not its source.
LogoSceneBehavior::LogoSceneBehavior(const LogoSceneBehavior& other)
    : Component(other), keyPressed(other.keyPressed.GetName(), this, &LogoSceneBehavior::OnKeyPressed)
{
    RollForAlternateLogo();
}

LogoSceneBehavior* LogoSceneBehavior::Clone() const
{
    return new LogoSceneBehavior(*this);
}

bool LogoSceneBehavior::DrawPicksAlternate(double r1, double r2)
{
    // Each term is a whole number from 0 to 49, so the exact comparison is sound. Draws of 0.03
    // and 0.05 give 1 + 2 = 3, no match; 0.03 and 0.025 give 1 + 1 = 2, a match.
    return std::trunc(50.0 * r1) + std::trunc(50.0 * r2) == 2.0;
}

void LogoSceneBehavior::RollForAlternateLogo()
{
    const double r1 = RandomUnitDistribution(RandomEngine);
    const double r2 = RandomUnitDistribution(RandomEngine);
    if (DrawPicksAlternate(r1, r2))
        ShowAlternateLogo();
}

void LogoSceneBehavior::ShowAlternateLogo()
{
    GameObject* logo = GameObjectManager::FindObject("TeamLogo");
    if (logo == nullptr)
        return;
    if (Sprite* sprite = logo->GetComponent<Sprite>())
    {
        try
        {
            if (SpriteSource* cursed = SpriteSourceManager::GetOrCreate("CursedLogo", 1, 1))
                sprite->source = cursed;
        }
        catch (const std::exception& error)
        {
            // Without its picture the alternate logo is the usual one, still shaking.
            std::fprintf(stderr, "Ossivane: the alternate logo \"CursedLogo\" cannot be shown: %s\n",
                         error.what());
        }
    }
    // Stands outside the try block, so a failed picture load does not stop the fade from being
    // told.
    if (LogoFadeBehavior* fade = logo->GetComponent<LogoFadeBehavior>())
        fade->alternateLogo = true;
}

void LogoSceneBehavior::Update(float dt)
{
    totalTime += dt;
    // The clock is not reset, so the request repeats on each further update.
    if (totalTime > kSceneLength)
        SceneManager::SetScene("MainMenu", "the logo scene");
    if (totalTime < kAlternateKeyTime && Graphics::window != nullptr)
    {
        InputKey h;
        h.key = kAlternateKey;
        h.device = InputKey::Keyboard;
        if (Input::IsKeyDown(h))
            ShowAlternateLogo();
    }
}

void LogoSceneBehavior::OnKeyPressed(const EventData& eventData)
{
    const InputKey* keyPayload = eventData.Get<InputKey>();
    if (keyPayload == nullptr)
        return;
    const InputKey& key = *keyPayload;
    if (owner == nullptr || owner->state == ObjectState::Archetype || key.mods != 0)
        return;
    const bool click = key.device == InputKey::Mouse &&
                       (key.key == GLFW_MOUSE_BUTTON_LEFT || key.key == GLFW_MOUSE_BUTTON_RIGHT);
    const bool skipKey =
        key.device == InputKey::Keyboard &&
        (key.key == GLFW_KEY_SPACE || key.key == GLFW_KEY_ENTER || key.key == GLFW_KEY_ESCAPE);
    if (click || skipKey)
        SceneManager::SetScene("MainMenu", "the logo scene");
}

} // namespace VLMEngine
