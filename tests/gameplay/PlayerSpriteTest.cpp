// What the player does to its own sprite: the low-health blink, the facing flip and the dead player's
// fade-in over the ink. Sprites need the real window's OpenGL context and the game's default sheet.

#include <cmath>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "DrawnPlayerRig.h"
#include "gameplay/InkWave.h"
#include "render/CameraSystem.h"
#include "render/Sprite.h"

using namespace VLMEngine;
using namespace GameplayTest;

namespace
{
class PlayerSprite : public DrawnPlayerRig
{
protected:
    void SetUp() override
    {
        DrawnPlayerRig::SetUp();
        AddPlayer({0.0f, 500.0f});
        sprite = new Sprite();
        playerObject->AddComponent(sprite);
    }
    Sprite* sprite = nullptr;
};
} // namespace

TEST_F(PlayerSprite, TheLastPointOfHealthBlinksTwiceASecondBetweenHalfAndFull)
{
    player->health = 2;
    sprite->alpha = 0.8f;
    Frame(5);
    EXPECT_EQ(sprite->alpha, 0.8f) << "any other health leaves the alpha alone";

    player->health = 1;
    for (int k = 1; k <= 40; ++k)
    {
        Frame();
        const float t = k * kDt;
        const float expected = (std::cos(4.0f * std::numbers::pi_v<float> * t) + 1.0f) * 0.25f + 0.5f;
        ASSERT_NEAR(sprite->alpha, expected, 1e-5f) << "frame " << k;
    }
    // A quarter of a second in: the dimmest; half a second: full again.
    player->lowHealthTimer = 0.0f;
    Frame(16);
    EXPECT_NEAR(sprite->alpha, 0.5f, 1e-5f);
    Frame(16);
    EXPECT_NEAR(sprite->alpha, 1.0f, 1e-5f);
}

TEST_F(PlayerSprite, TheSpriteShowsTheFacingOfThePreviousFrame)
{
    player->velocity.x = -100.0f;
    Frame();
    EXPECT_EQ(player->facing, -1);
    EXPECT_FALSE(sprite->flipX) << "flipped from the facing worked out a frame before";
    Frame();
    EXPECT_TRUE(sprite->flipX);
}

TEST_F(PlayerSprite, TheDeadPlayerMovesInFrontOverTheRisenInk)
{
    const CameraSystem::View view = CameraSystem::GetCurrentView();
    auto* ink = new GameObject(ObjectState::Active);
    ink->name = "InkWave";
    ink->AddComponent(new Transform());
    ink->AddComponent(new InkWave());
    ink->SetPosition({0.0f, view.position.y + 0.25f * view.height + 1.0f});
    GameObjectManager::AddObject(ink);
    sprite->alpha = 0.0f;
    player->Die();
    Frame(4);
    EXPECT_EQ(sprite->GetDrawLayer(), -999);
    EXPECT_NEAR(sprite->alpha, 4 * kDt, 1e-6f);
}
