#pragma once

#include <cstdint>

#include "engine/EventSubscription.h"
#include "objects/Component.h"

namespace VLMEngine
{

// The on-screen count of collected peaches ("x3") and the program-wide total the credits read. The
// scene manager keeps one counter object alive across scenes and resets it as scenes change.
class PeachCounter : public Component
{
public:
    PeachCounter();
    PeachCounter(const PeachCounter& other);
    PeachCounter* Clone() const override;

    // "Collectible touched", while the owner is active: one more peach.
    void OnCollectibleTouched(const EventData& eventData);
    // A restarted level: its peaches leave the total again.
    void ResetCount();
    // The object's Text shows "x" and the total.
    void ShowTotal();

    // The peaches collected so far in this run of the game; the credits read it.
    inline static int32_t total = 0;
    // The peaches this counter counted since the current level began.
    int32_t ownCount = 0;

private:
    EventSubscription collectibleTouched;
};

} // namespace VLMEngine
