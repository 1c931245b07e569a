#pragma once

#include <cstdint>

namespace VLMEngine
{

// What a game object is doing. Active objects are updated, drawn when they have a sprite and
// react to events; Inactive ones are switched off (components check their owner's state
// themselves); Archetype objects are templates in the archetype store, never updated or drawn.
enum class ObjectState : uint8_t
{
    Active = 0,
    Inactive = 1,
    Archetype = 2,
};

} // namespace VLMEngine
