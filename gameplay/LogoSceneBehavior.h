#pragma once

#include "engine/EventSubscription.h"
#include "objects/Component.h"

namespace VLMEngine
{

// Runs the logo scene: after 17 seconds, or at the first click, Space, Enter or Escape without
// modifiers, the main menu is requested. Holding H in the first 11 seconds, or a rare draw when the
// component is made (3 chances in 2500), shows the alternate logo on the object "TeamLogo".
// It belongs after "TeamLogo" in the logo scene, so that the draw finds the logo.
class LogoSceneBehavior : public Component
{
public:
    LogoSceneBehavior();
    LogoSceneBehavior(const LogoSceneBehavior& other);
    LogoSceneBehavior* Clone() const override;

    void Update(float dt) override;

    // "Input: Key pressed": the skip keys, whatever the state of a scene owner; never for an
    // archetype's own copy.
    void OnKeyPressed(const EventData& eventData);

    // Gives "TeamLogo" the "CursedLogo" sheet and tells its fade. A missing logo, sprite, fade or
    // picture leaves that part as it is.
    static void ShowAlternateLogo();

    // Whether two draws from [0, 1) pick the alternate logo.
    static bool DrawPicksAlternate(double r1, double r2);

    // Seconds since the component was made.
    float totalTime = 0.0f;

private:
    // Draws the two numbers and shows the alternate logo when they say so. (Not named Draw: that
    // would take the place of the render pass's hook.)
    void RollForAlternateLogo();

    EventSubscription keyPressed;
};

} // namespace VLMEngine
