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
#include "render/CoordinateSpaces.h"
#include "render/FontManager.h"
#include "render/InkWaveSystem.h"
#include "render/ParticleManager.h"
#include "render/PerpetualEmitter.h"
#include "render/RenderManager.h"
#include "render/SpriteBatch.h"
#include "render/Text.h"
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

// The peach counter in the top left is drawn over the world: a peach that the camera brings under it,
// sparkling thickly, changes none of the pixels the counter's text covers.
TEST_F(LevelFramePixelsTest, TheHudStaysOverAWorldPeachAndItsSparkles)
{
    GameObject* counter = SceneManager::persistentObjects[0];
    ASSERT_NE(counter, nullptr);
    const Text* text = counter->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    GameObject* peach = nullptr;
    for (const auto& [layer, object] : GameObjectManager::sceneObjects)
        if (object->GetComponent<PerpetualEmitter>() != nullptr &&
            object->name.find("Peach") != std::string::npos)
            peach = object;
    ASSERT_NE(peach, nullptr);
    for (int i = 0; i < 60; ++i) // the counter slides in
        harness->StepFrame(0.016f);

    // The counter's text sits right of its position, about a line high.
    const glm::vec2 gui = counter->GetPosition();
    const int left = static_cast<int>((gui.x + 0.5f) * static_cast<float>(Graphics::width)) - 20;
    const int middle = static_cast<int>((gui.y + 0.5f) * static_cast<float>(Graphics::height));
    const auto channel = [](float c) { return static_cast<uint32_t>(c * 255.0f + 0.5f); };
    const uint32_t ink =
        channel(text->color.r) | channel(text->color.g) << 8 | channel(text->color.b) << 16 | 0xFF000000u;
    const auto covered = [&](const std::vector<uint32_t>& pixels)
    {
        std::vector<size_t> found;
        for (int y = std::max(middle - 80, 0); y < std::min(middle + 80, Graphics::height); ++y)
            for (int x = std::max(left, 0); x < std::min(left + 240, Graphics::width); ++x)
            {
                const size_t at =
                    static_cast<size_t>(y) * static_cast<size_t>(Graphics::width) + static_cast<size_t>(x);
                if (pixels[at] == ink)
                    found.push_back(at);
            }
        return found;
    };
    const std::vector<size_t> text0 = covered(Draw(true));
    ASSERT_GT(text0.size(), 50u) << "the counter's text was not found where it is drawn";

    // The peach under the counter, its sparkles many and large.
    const glm::vec4 world = GuiToWorldMatrix * glm::vec4(gui.x + 0.04f, gui.y, 0.0f, 1.0f);
    peach->SetPosition({world.x, world.y});
    auto* sparkles = peach->GetComponent<PerpetualEmitter>();
    sparkles->SetAmountRange({3000.0f, 3000.0f});
    sparkles->spawn.locationDelta = {400.0f, 200.0f};
    sparkles->spawn.baseScale = {60.0f, 60.0f};
    for (int i = 0; i < 30; ++i)
        harness->StepFrame(0.016f);
    ASSERT_GT(ParticleManager::instances.size(), 500u);
    const std::vector<uint32_t> drawn = Draw(true);
    size_t changed = 0;
    for (const size_t at : text0)
        changed += drawn[at] != ink ? 1 : 0;
    EXPECT_EQ(changed, 0u) << "of " << text0.size() << " pixels of the counter's text";
}
