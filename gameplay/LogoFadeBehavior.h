#pragma once

#include "objects/Component.h"

namespace VLMEngine
{

// Fades the logo's Sprite: dark until "Fade Begin", one second of fade-in, two seconds held, one
// second of fade-out. The alternate logo shakes ever harder instead of fading out.
class LogoFadeBehavior : public Component
{
public:
    LogoFadeBehavior();
    LogoFadeBehavior* Clone() const override;

    void Update(float dt) override;
    // "Fade Begin".
    const MemberList& GetMembers() override;

    float GetFadeBegin() const { return fadeBegin; }
    void SetFadeBegin(float value) { fadeBegin = value; }

    // Seconds before the fade-in starts.
    float fadeBegin = 0.0f;
    float totalTime = 0.0f;
    // Seconds since the fade began.
    float fadeClock = 0.0f;
    // Seconds within the current phase.
    float phaseClock = 0.0f;
    // The alternate logo is shown (set by LogoSceneBehavior).
    bool alternateLogo = false;

private:
    LogoFadeBehavior(const LogoFadeBehavior& other);
};

} // namespace VLMEngine
