#pragma once

// The real window and what sprites are made from (meshes, shaders, textures and sprite sheets), for
// suites whose objects carry a Sprite; optionally the real, silent sound layer before them.

#include <memory>

#include "tests/support/EngineHarness.h"
#include "tests/support/SpriteResources.h"

namespace GameplayTest
{

inline std::unique_ptr<VLMEngine::Testing::EngineHarness> StartSpriteResources(bool withSound = false)
{
    using namespace VLMEngine;
    auto engine = std::make_unique<Testing::EngineHarness>();
    if (withSound)
        engine->AddSilentSound();
    Testing::AddSpriteResources(*engine);
    return engine;
}

} // namespace GameplayTest
