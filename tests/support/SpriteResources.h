#pragma once

// What sprites are made from (meshes, shaders, textures and sprite sheets), added to a harness in the
// engine's order, for suites that bring up the real content or whose objects carry a Sprite.

#include <memory>

#include "render/MeshManager.h"
#include "render/ShaderManager.h"
#include "render/SpriteSourceManager.h"
#include "render/TextureManager.h"
#include "tests/support/EngineHarness.h"

namespace VLMEngine::Testing
{

inline void AddSpriteResources(EngineHarness& engine)
{
    engine.Add(std::make_unique<MeshManager>());
    engine.Add(std::make_unique<ShaderManager>());
    engine.Add(std::make_unique<TextureManager>());
    engine.Add(std::make_unique<SpriteSourceManager>());
}

} // namespace VLMEngine::Testing
