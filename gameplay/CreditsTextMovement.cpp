/*
 * Raises the credits text and ends the credits once the end-of-credits event has set the started
 * flag. Until then each update keeps the sprite transparent and the timer does not count.
 * Afterwards one timer drives the text's fade-in, the fade to black and the switch to the menu,
 * while the same step moves the text. The first update also chooses the moon's picture, with the
 * timer's initial -1 marking that this is still to be done.
 */
#include "gameplay/CreditsTextMovement.h"

#include <algorithm>
#include <stdexcept>

#include "data/NeoMember.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/InputKey.h"
#include "gameplay/PeachCounter.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "render/Sprite.h"
#include "render/SpriteSourceManager.h"

namespace VLMEngine
{

namespace
{
constexpr int32_t kSpace = 32;
constexpr float kSpeedUp = 4.0f;
} // namespace

CreditsTextMovement::CreditsTextMovement()
    : MovementBehavior(ComponentTypeName<CreditsTextMovement>()),
      reachedEnd("Reached end of credits", &CreditsTextMovement::OnReachedEnd, this)
{
}

// The event is subscribed anew with the copy's own `this`, while timer and started flag are
// carried over, so a copy of a rising text keeps rising.
CreditsTextMovement::CreditsTextMovement(const CreditsTextMovement& other)
    : MovementBehavior(other), speed(other.speed), timeBeforeMenu(other.timeBeforeMenu),
      fadeTime(other.fadeTime), timer(other.timer), started(other.started),
      reachedEnd("Reached end of credits", &CreditsTextMovement::OnReachedEnd, this)
{
}

void CreditsTextMovement::OnReachedEnd(const EventData& event, CreditsTextMovement* self)
{
    (void)event;
    if (self->owner != nullptr && self->owner->state == ObjectState::Active)
        self->started = true;
}

const char* CreditsTextMovement::MoonFor(int32_t peaches)
{
    // The tests run from the top down, since 15 would also pass the next one. So 13 gives "Moon2",
    // 7 gives "Moon1" and 6 gives "Moon0".
    if (peaches == 15)
        return "Moon3";
    if (peaches >= 12)
        return "Moon2";
    if (peaches >= 7)
        return "Moon1";
    return "Moon0";
}

bool CreditsTextMovement::SpaceHeldOnWindow()
{
    // Without a window no key counts as held, and Input is not asked.
    if (Graphics::window == nullptr)
        return false;
    InputKey space;
    space.key = kSpace;
    space.device = InputKey::Keyboard;
    return Input::IsKeyDown(space);
}

void CreditsTextMovement::GetVelocity(glm::vec2& velocity) const
{
    // Reports the plain speed; the Space factor enters only the step in Update.
    velocity = started ? glm::vec2(0.0f, speed) : glm::vec2(0.0f, 0.0f);
}

void CreditsTextMovement::Update(float dt)
{
    if (owner == nullptr)
        return;
    Sprite* sprite = owner->GetComponent<Sprite>();
    if (!started)
    {
        if (sprite != nullptr)
            sprite->alpha = 0.0f;
    }
    else
    {
        // The timer doubles as opacity, so the text fades in over its first second of rising, or a
        // quarter of that with Space held.
        if (sprite != nullptr)
            sprite->alpha = std::clamp(timer, 0.0f, 1.0f);

        // The factor scales movement and timer alike, so the text covers the same distance before
        // the switch: about 50 * 90 = 4500 units with the defaults.
        const float step = speedUpHeld() ? dt * kSpeedUp : dt;
        owner->Move(glm::vec2(0.0f, speed * step));
        // If the text is already started on the first update, the timer must stay at -1 here, or
        // the moon block below would be skipped.
        if (timer >= 0.0f)
            timer += step;

        // The fade covers the last "Switching to menu fade time" seconds; a fade time of 0 or less
        // blacks the screen out at the switch instead of dividing by 0.
        const float intoFade = timer - timeBeforeMenu + fadeTime;
        // With the defaults the fade starts at 87 seconds; at 88.5 it is 1.5 / 3 = 0.5, and at 90
        // it is 1.
        const float f =
            fadeTime > 0.0f ? std::clamp(intoFade / fadeTime, 0.0f, 1.0f) : (intoFade >= 0.0f ? 1.0f : 0.0f);
        GameObject* fade = GameObjectManager::FindObject("ScreenFade");
        GameObject* camera = GameObjectManager::FindObject("CreditsCamera");
        if (fade != nullptr && camera != nullptr)
        {
            // Repeated each update so that the fade stays over the view if the camera object
            // moves.
            fade->SetPosition(camera->position);
            Sprite* fadeSprite = fade->GetComponent<Sprite>();
            // Before the fade begins the sprite's colour and alpha are left untouched.
            if (fadeSprite != nullptr && f > 0.0f)
            {
                fadeSprite->color = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
                fadeSprite->alpha = f;
            }
        }

        if (timer > timeBeforeMenu)
            SceneManager::SetScene("MainMenu", "the end of the credits");
    }

    if (timer == -1.0f)
    {
        // Set before the lookups, so the moon is tried once even when its object or sprite is
        // missing.
        timer = 0.0f;
        GameObject* moon = GameObjectManager::FindObject("Moon");
        Sprite* moonSprite = moon != nullptr ? moon->GetComponent<Sprite>() : nullptr;
        if (moonSprite != nullptr)
        {
            // Stays null if the lookup throws, and the assignment below is then skipped.
            SpriteSource* sheet = nullptr;
            try
            {
                sheet = SpriteSourceManager::GetOrCreate(MoonFor(PeachCounter::total), 1, 1);
            }
            catch (const std::out_of_range&)
            {
                // The alias table lacks that moon: the moon keeps the picture it has.
            }
            if (sheet != nullptr)
                moonSprite->source = sheet;
        }
    }
}

const MemberList& CreditsTextMovement::GetMembers()
{
    using C = CreditsTextMovement;
    static const MemberList list = []
    {
        static NeoMember speedMember("Speed", &C::GetSpeed, &C::SetSpeed);
        static NeoMember before("Time before switching to menu", &C::GetTimeBeforeMenu,
                                &C::SetTimeBeforeMenu);
        static NeoMember fade("Switching to menu fade time", &C::GetFadeTime, &C::SetFadeTime);
        return MemberList{&speedMember, &before, &fade};
    }();
    return list;
}

} // namespace VLMEngine
