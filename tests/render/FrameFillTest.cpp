// The frame that leaves out what cannot show (sprites of alpha 0, the ink's rows above its band, what
// lies under the ink's opaque depths) and writes opaque sprites without blending, against the frame
// that blends every draw over its whole quad: one scene with every kind of draw gives the same
// framebuffer, bit for bit, with the ink below, across and above the view.

#include <memory>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "TextSceneTest.h"
#include "engine/Events.h"
#include "gameplay/InkWave.h"
#include "objects/Transform.h"
#include "render/AfterImage.h"
#include "render/AfterImageManager.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/CoordinateSpaces.h"
#include "render/InkWaveSystem.h"
#include "render/ParticleEmitter.h"
#include "render/ParticleManager.h"
#include "render/SpriteBatch.h"
#include "render/SpriteSourceManager.h"
#include "render/Text.h"
#include "render/TextureManager.h"

namespace VLMEngine::Testing
{
namespace
{

constexpr float kViewHeight = 96.0f; // three world units a pixel on the 64 x 32 target
constexpr float k = 0.3f;            // the scene's lengths, laid out for ten units a pixel, scaled to it

class FrameFillTest : public TextSceneTest
{
protected:
    void SetUp() override
    {
        events.Init();
        TextSceneTest::SetUp();
        if (HasFatalFailure())
            return;
        // A sheet of 2 x 2 cells with every pixel its own colour and alpha, so a wrong cell or a lost
        // blend shows; and a noise tile for the ink program, as the texture manager sets it up.
        std::vector<Rgba> pixels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                pixels.push_back({static_cast<unsigned char>(x * 60), static_cast<unsigned char>(y * 60), 200,
                                  static_cast<unsigned char>(100 + 40 * x)});
        WriteImage("grid.png", 4, 4, pixels);
        TextureManager::aliases["grid"] = "grid.png";
        TextureManager::RebuildAliasList();
        SpriteSourceManager::GetOrCreate("grid", 2, 2);
        const std::string noise = TextureManager::LoadTexture(
            WriteImage("noise16.png", 2, 2,
                       {{0, 0, 0, 255}, {255, 255, 255, 255}, {90, 90, 90, 255}, {200, 200, 200, 255}}));
        glBindTextureUnit(7, TextureManager::textures.at(noise)->handle);
        ShaderProgram* ink = Program(ShaderId::InkWave);
        ink->Use();
        ink->SetUniformInt("noise16", 7);
        glUseProgram(0);
        Program(ShaderId::AfterImage);
        testing::internal::CaptureStdout(); // the particle program's attribute listing
        particles.Init();
        testing::internal::GetCapturedStdout();
        AfterImageManager::snapshots.clear();
        afterImages.Init();
        AfterImage::enabled = true;
        InkWaveSystem::visualsHidden = false;
        CameraSystem::currentCamera->height = kViewHeight;
        UpdateCameraMatrices();
    }
    void TearDown() override
    {
        emitters.clear();
        afterImages.Shutdown();
        TextSceneTest::TearDown();
        particles.Shutdown();
        RenderManager::fillOnlyWhatShows = true;
        InkWaveSystem::inkHeight = 0.0f;
        events.Shutdown();
    }

    void AddText(GameObject* object, bool gui, float scale)
    {
        object->GetComponent<Transform>()->isGuiObject = gui;
        auto* text = new Text();
        text->content = "Ink";
        text->color = {1, 0.5f, 0, 0.8f};
        text->scale = scale;
        object->AddComponent(text);
    }

    // Every kind of draw, in world units of ten a pixel around the origin.
    void Scene()
    {
        MoveCamera({0.0f, 0.0f});
        // Opaque: the backdrop, an opaque sprite tinted, one faded to alpha 0 (left out).
        Make({0.0f, 0.0f}, {640.0f * k, 320.0f * k}, "white", 20);
        Make({-200.0f * k, 60.0f * k}, {120.0f * k, 120.0f * k}, "red", 15)->GetComponent<Sprite>()->color = {
            0, 0, 1, 0.5f};
        // Opaque texture, faded: blended.
        Make({-100.0f * k, 60.0f * k}, {90.0f * k, 90.0f * k}, "blue", 14)->GetComponent<Sprite>()->alpha =
            0.5f;
        Make({200.0f * k, 60.0f * k}, {120.0f * k, 120.0f * k}, "green", 15)->GetComponent<Sprite>()->alpha =
            0.0f;
        // Translucent sheet cells: flipped, tinted, faded, on layers behind and in front of the ink.
        for (int i = 0; i < 4; ++i)
        {
            for (const int layer : {10, -5})
            {
                GameObject* object =
                    Make({-240.0f + 160.0f * static_cast<float>(i), layer > 0 ? -60.0f : -130.0f},
                         {90.0f, 70.0f}, "grid", layer);
                Sprite* sprite = object->GetComponent<Sprite>();
                sprite->frame = i;
                sprite->flipX = i % 2 == 1;
                sprite->color = i == 2 ? glm::vec4(1, 0, 0, 0.3f) : glm::vec4(0);
                sprite->alpha = i == 3 ? 0.6f : 1.0f;
            }
        }
        // An object with two sprites (the second drawn on its own), one opaque, one of alpha 0.
        GameObject* twice = Make({0.0f, 100.0f * k}, {80.0f * k, 80.0f * k}, "grid", 12);
        AddSprite(twice, "blue", 12);
        AddSprite(twice, "yellow", 12)->alpha = 0.0f;
        // Texts in the world and on the GUI, GUI sprites.
        AddText(Make({-150.0f * k, -20.0f * k}, {1.0f, 1.0f}, "blue", 8), false, 90.0f * k);
        AddText(Make({0.1f, 0.3f}, {0.1f, 0.1f}, "yellow", -2000), true, 0.2f);
        GameObject* gui = Make({-0.3f, -0.3f}, {0.2f, 0.2f}, "grid", -3000);
        gui->GetComponent<Transform>()->isGuiObject = true;
        GameObject* guiOpaque = Make({0.3f, -0.3f}, {0.2f, 0.2f}, "red", -3000);
        guiOpaque->GetComponent<Transform>()->isGuiObject = true;
        // The ink between them: its own sprite clear while the shader draws it.
        GameObject* ink = Make({0.0f, -100.0f * k}, {60.0f * k, 60.0f * k}, "red", 0);
        ink->GetComponent<Sprite>()->alpha = 0.0f;
        ink->AddComponent(new InkWave());
        // An after-image of a moving object, and particles over everything.
        GameObject* trail = Make({100.0f * k, -40.0f * k}, {80.0f * k, 80.0f * k}, "grid", 9);
        auto* afterImage = new AfterImage();
        trail->AddComponent(afterImage);
        afterImage->Update(0.2f);
        trail->SetPosition({140.0f * k, -20.0f * k});
        emitters.push_back(std::make_unique<ParticleEmitter>(
            ComponentTypeName<ParticleEmitter>(), SpriteSourceManager::Get("grid"), ParticleMotionSettings{},
            ParticleSpawnSettings{}, ParticleEmissionSettings{}, ParticleAppearance{}));
        ParticleEmitter& emitter = *emitters.back();
        emitter.motion.velocityRange = {0.0f, 0.0f};
        emitter.SetLifetimeRange({5.0f, 5.0f});
        emitter.spawn.baseScale = {60.0f * k, 60.0f * k};
        emitter.SetEmissionTimeSpan(2.0f);
        emitter.SetAmountRange({8.0f, 8.0f});
        emitter.Arm({-60.0f * k, -90.0f * k});
        emitter.carry = 0.0f;
        emitter.Update(1.0f);
        particles.Update(0.0f);
    }

    std::vector<Rgba> Draw(bool onlyWhatShows)
    {
        RenderManager::fillOnlyWhatShows = onlyWhatShows;
        DrawFrame();
        particles.Draw();
        afterImages.Draw();
        RenderManager::fillOnlyWhatShows = true;
        std::vector<Rgba> pixels(static_cast<size_t>(width * height));
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    Events events;
    ParticleManager particles;
    AfterImageManager afterImages;
    std::vector<std::unique_ptr<ParticleEmitter>> emitters;
};

// The frame drawn both ways, compared pixel for pixel; false when they differ.
::testing::AssertionResult SameFrames(const std::vector<Rgba>& reference, const std::vector<Rgba>& drawn,
                                      int width)
{
    int differing = 0;
    int first = -1;
    for (size_t i = 0; i < reference.size(); ++i)
        if (reference[i] != drawn[i] && differing++ == 0)
            first = static_cast<int>(i);
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differing << " pixels differ, the first at (" << first % width << ", " << first / width << ")";
}

TEST_F(FrameFillTest, EveryKindOfDrawGivesTheFrameThatBlendsEveryDraw)
{
    Scene();
    ASSERT_FALSE(AfterImageManager::snapshots.empty());
    ASSERT_FALSE(ParticleManager::instances.empty());
    // The ink's height from the middle of the view: below it, its band reaching in, across the
    // middle, near the top, above it.
    for (const float inkHeight : {-130.0f, -70.0f, -20.0f, 0.0f, 15.0f, 40.0f, 120.0f})
    {
        SCOPED_TRACE(inkHeight);
        InkWaveSystem::inkHeight = inkHeight;
        InkWaveSystem::time += 0.7f; // the surface rolls on
        const std::vector<Rgba> reference = Draw(false);
        RenderManager::Batch().ResetCounts();
        const std::vector<Rgba> drawn = Draw(true);
        EXPECT_TRUE(SameFrames(reference, drawn, width));
        // Both ways of saving fill were taken.
        EXPECT_GT(RenderManager::Batch().opaqueDraws, 0);
        EXPECT_GT(RenderManager::Batch().spritesSkipped, 0);
    }
}

TEST_F(FrameFillTest, UnderOtherBlendingEveryDrawIsMadeInFull)
{
    // Alpha 0 hides nothing and alpha 1 is not a plain write unless the target is blended by source
    // alpha: with blending off, or adding, the saved fill would change the picture.
    Scene();
    InkWaveSystem::inkHeight = -20.0f;
    struct Case
    {
        const char* what;
        bool blend;
        GLenum source, target;
    };
    for (const Case& c : {Case{"blending off", false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
                          Case{"adding", true, GL_ONE, GL_ONE}})
    {
        SCOPED_TRACE(c.what);
        if (!c.blend)
            glDisable(GL_BLEND);
        glBlendFunc(c.source, c.target);
        const std::vector<Rgba> reference = Draw(false);
        const std::vector<Rgba> drawn = Draw(true);
        EXPECT_TRUE(SameFrames(reference, drawn, width));
        EXPECT_EQ(glIsEnabled(GL_BLEND), c.blend ? GL_TRUE : GL_FALSE) << "the blending found is kept";
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

} // namespace
} // namespace VLMEngine::Testing
