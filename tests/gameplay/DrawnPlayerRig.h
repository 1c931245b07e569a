#pragma once

// DrawnPlayerRig: the player rig with the real window and the resources sprites load from (meshes,
// shaders, textures and the sprite sheets), for suites whose objects carry sprites.

#include <memory>

#include "PlayerRig.h"
#include "SpriteResources.h"
#include "tests/support/EngineHarness.h"

namespace GameplayTest
{

class DrawnPlayerRig : public PlayerRig
{
protected:
    // The resources come up before the rig's stores fill, and go after they are emptied, because the
    // stored sprites hold them.
    void SetUp() override
    {
        engine = StartSpriteResources();
        PlayerRig::SetUp();
    }
    void TearDown() override
    {
        PlayerRig::TearDown();
        engine.reset();
    }

    std::unique_ptr<Testing::EngineHarness> engine;
};

} // namespace GameplayTest
