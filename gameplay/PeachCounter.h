#pragma once

#include <cstdint>

#include "objects/Component.h"

namespace VLMEngine
{

// The on-screen count of collected peaches. Stands with the program-wide total until the menus land.
class PeachCounter : public Component
{
public:
    PeachCounter() : Component(ComponentTypeName<PeachCounter>()) {}

    PeachCounter* Clone() const override { return new PeachCounter(*this); }

    // The peaches collected so far in this run of the game; the credits read it.
    inline static int32_t total = 0;
    // The peaches this counter counted since the current level began.
    int32_t ownCount = 0;
};

} // namespace VLMEngine
