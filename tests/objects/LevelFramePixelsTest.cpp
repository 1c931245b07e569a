// The first level as shipped, drawn on the game's full-screen window (1920 x 1080 under the test
// display) with the ink at several heights: the frame that leaves out what cannot show and writes
// opaque sprites without blending is the frame that blends every draw over its whole quad, pixel for
// pixel.

#include <memory>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "data/Serialization.h"
#include "engine/Graphics.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "render/AfterImageManager.h"
#include "render/AnimationManager.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/FontManager.h"
#include "render/InkWaveSystem.h"
#include "render/ParticleManager.h"
#include "render/RenderManager.h"
#include "render/SpriteBatch.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SpriteResources.h"

using namespace VLMEngine;

namespace
{

class LevelFramePixelsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        harness = std::make_unique<Testing::EngineHarness>();
        harness->Add(std::make_unique<FontManager>());
        harness->Add(std::make_unique<Serialization>());
        Testing::AddSpriteResources(*harness);
        harness->Add(std::make_unique<GameObjectManager>());
        drawing.push_back(harness->Add(std::make_unique<RenderManager>()));
        drawing.push_back(harness->Add(std::make_unique<ParticleManager>()));
        harness->Add(std::make_unique<SceneManager>());
        harness->Add(std::make_unique<AnimationManager>());
        harness->Add(std::make_unique<CameraSystem>());
        drawing.push_back(harness->Add(std::make_unique<AfterImageManager>()));
        harness->Add(std::make_unique<InkWaveSystem>());
        SceneManager::SetScene("Section1_Test");
        ASSERT_TRUE(harness->StepFramesUntil([] { return SceneManager::currentScene == "Section1_Test"; },
                                             0.016f, 10));
    }
    void TearDown() override
    {
        RenderManager::fillOnlyWhatShows = true;
        harness.reset();
        SceneManager::sceneList.clear();
    }

    // The draw pass of the systems that draw, into the cleared back buffer, read back.
    std::vector<uint32_t> Draw(bool onlyWhatShows)
    {
        RenderManager::fillOnlyWhatShows = onlyWhatShows;
        glViewport(0, 0, Graphics::width, Graphics::height);
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (ISystem* system : drawing)
            system->Draw();
        std::vector<uint32_t> pixels(static_cast<size_t>(Graphics::width) * Graphics::height);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, Graphics::width, Graphics::height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        RenderManager::fillOnlyWhatShows = true;
        return pixels;
    }

    // Holds the ink `above` world units over the bottom of the current camera's view.
    static void PlaceInk(GameObject& ink, float above)
    {
        const Camera& camera = *CameraSystem::currentCamera;
        ink.SetPosition({ink.GetPosition().x, camera.GetPosition().y - camera.height / 2.0f + above});
        InkWaveSystem::inkHeight = ink.GetPosition().y;
    }

    std::unique_ptr<Testing::EngineHarness> harness;
    std::vector<ISystem*> drawing;
};

} // namespace

TEST_F(LevelFramePixelsTest, EveryFrameIsTheFrameThatBlendsEveryDraw)
{
    GameObject* ink = GameObjectManager::FindObject("InkWave");
    ASSERT_NE(ink, nullptr);
    ASSERT_NE(CameraSystem::currentCamera, nullptr);
    const float view = CameraSystem::currentCamera->height;

    struct Case
    {
        const char* when;
        int frames; // frames run before, with the ink held where it is drawn
        float inkAbove;
    };
    const Case cases[] = {
        {"while the scene fades in, the ink below the view", 5, -300.0f},
        {"the ink just below the view, its band reaching in", 100, -40.0f},
        {"the ink low on the screen", 2, view / 4.0f},
        {"the ink over most of the view", 2, view * 0.9f},
        {"the ink over the whole view", 2, view * 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.when);
        for (int i = 0; i < c.frames; ++i)
        {
            harness->StepFrame(0.016f);
            PlaceInk(*ink, c.inkAbove);
        }
        const std::vector<uint32_t> reference = Draw(false);
        RenderManager::Batch().ResetCounts();
        const std::vector<uint32_t> drawn = Draw(true);
        size_t differing = 0;
        size_t first = 0;
        for (size_t i = 0; i < reference.size(); ++i)
            if (reference[i] != drawn[i] && differing++ == 0)
                first = i;
        const auto columns = static_cast<size_t>(Graphics::width);
        EXPECT_EQ(differing, 0u) << "first at pixel (" << first % columns << ", " << first / columns << ")";
        // The sky at least went out without blending, or the comparison proves little.
        EXPECT_GT(RenderManager::Batch().opaqueDraws, 0);
    }
}
