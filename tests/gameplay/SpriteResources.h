#pragma once

// The real window and what sprites are made from (meshes, shaders, textures and sprite sheets), for
// suites whose objects carry a Sprite; optionally the real, silent sound layer before them.

#include <memory>

#include "render/MeshManager.h"
#include "render/ShaderManager.h"
#include "render/SpriteSourceManager.h"
#include "render/TextureManager.h"
#include "tests/support/EngineHarness.h"

namespace GameplayTest
{

inline std::unique_ptr<VLMEngine::Testing::EngineHarness> StartSpriteResources(bool withSound = false)
{
    using namespace VLMEngine;
    auto engine = std::make_unique<Testing::EngineHarness>();
    if (withSound)
        engine->AddSilentSound();
    engine->Add(std::make_unique<MeshManager>());
    engine->Add(std::make_unique<ShaderManager>());
    engine->Add(std::make_unique<TextureManager>());
    engine->Add(std::make_unique<SpriteSourceManager>());
    return engine;
}

} // namespace GameplayTest
