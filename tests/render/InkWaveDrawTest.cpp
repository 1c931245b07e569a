// The shader-drawn ink and the fade-in: the ink covers the view below its height and nothing above,
// follows the camera, hides and shows with Ctrl+'/' (the sprite picture of the ink taking its place),
// and the fade rides on the camera while its sprite clears.

#include <limits>
#include <memory>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "SpriteSceneTest.h"
#include "engine/EventSubscription.h"
#include "engine/Events.h"
#include "engine/InputKey.h"
#include "gameplay/InkWave.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/CoordinateSpaces.h"
#include "render/FadeInEffect.h"
#include "render/InkWaveSystem.h"
#include "tests/support/EventCounter.h"

using namespace VLMEngine;
using namespace VLMEngine::Testing;

namespace
{

constexpr int32_t kSlash = 47;
constexpr uint8_t kShift = 1, kControl = 2;

// The payload of the last "Ink wave visuals toggled": whether the shader ink is now shown.
struct ShownRecorder
{
    ShownRecorder() : subscription("Ink wave visuals toggled", this, &ShownRecorder::On) {}
    void On(const EventData& event) { last = *event.Get<bool>(); }
    bool last = true;
    EventSubscription subscription;
};

constexpr float kViewHeight = 320.0f; // ten world units a pixel on the 64 x 32 target

class InkWaveDrawTest : public SpriteSceneTest
{
protected:
    void SetUp() override
    {
        events.Init();
        SpriteSceneTest::SetUp();
        if (HasFatalFailure())
            return;
        // The noise tile on its unit, as the texture manager sets it up for the ink program.
        const std::string noise =
            TextureManager::LoadTexture(WriteImage("noise16.png", 1, 1, {{128, 128, 128, 255}}));
        glBindTextureUnit(7, TextureManager::textures.at(noise)->handle);
        ShaderProgram* ink = Program(ShaderId::InkWave);
        ink->Use();
        ink->SetUniformInt("noise16", 7);
        glUseProgram(0);
        InkWaveSystem().Init();
        InkWaveSystem::visualsHidden = false;
        CameraSystem::currentCamera->height = kViewHeight;
        UpdateCameraMatrices();
    }
    void TearDown() override
    {
        SpriteSceneTest::TearDown();
        InkWaveSystem::visualsHidden = false;
        InkWaveSystem::inkHeight = 0.0f;
        events.Shutdown();
    }

    // A white backdrop over the whole view around `camera`, and the ink object in front of it: its
    // sprite is a red square of 60 units, clear while the shader draws the ink.
    void Scene(glm::vec2 camera)
    {
        MoveCamera(camera);
        Make(camera, {640.0f, 320.0f}, "white", 10);
        ink = Make(camera + glm::vec2(0.0f, -100.0f), {60.0f, 60.0f}, "red", 0);
        ink->GetComponent<Sprite>()->alpha = 0.0f;
        ink->AddComponent(new InkWave());
    }
    static void PressKey(const std::string& eventName, int32_t key, uint8_t mods)
    {
        InputKey input{key, InputKey::Keyboard, mods, 1};
        Events::TriggerEvent(eventName, input);
    }
    static bool IsInk(const Rgba& pixel) { return pixel.r < 60 && pixel.g < 40 && pixel.b < 70; }

    Events events;
    GameObject* ink = nullptr;
};

TEST_F(InkWaveDrawTest, InkCoversTheViewBelowItsHeightAndNothingAbove)
{
    struct Case
    {
        glm::vec2 camera;
        float inkHeight; // relative to the camera
    };
    const Case cases[] = {{{0.0f, 0.0f}, 0.0f}, {{0.0f, 0.0f}, 60.0f}, {{1000.0f, 500.0f}, -80.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "camera " << c.camera.x << "," << c.camera.y << " ink " << c.inkHeight);
        Scene(c.camera);
        InkWaveSystem::inkHeight = c.camera.y + c.inkHeight;
        DrawFrame();
        // The surface rolls by about 20 units and its fade band reaches 50 above it.
        for (float x : {-310.0f, -150.0f, 0.0f, 150.0f, 310.0f})
        {
            for (float y = -155.0f; y < c.inkHeight - 30.0f; y += 10.0f)
                EXPECT_TRUE(IsInk(WorldPixel(c.camera + glm::vec2(x, y)))) << x << "," << y;
            for (float y = c.inkHeight + 80.0f; y < 160.0f; y += 10.0f)
                EXPECT_EQ(WorldPixel(c.camera + glm::vec2(x, y)), white) << x << "," << y;
        }
        Destroy(ink);
        ink = nullptr;
    }
}

TEST_F(InkWaveDrawTest, CtrlSlashHidesTheShaderInkAndShowsTheSprite)
{
    Scene({0.0f, 0.0f});
    InkWaveSystem::inkHeight = 0.0f;
    EventCounter toggled("Ink wave visuals toggled");
    ShownRecorder shown;

    PressKey("Input: Key pressed", kSlash, kControl);
    EXPECT_TRUE(InkWaveSystem::visualsHidden);
    EXPECT_EQ(toggled.count, 1);
    EXPECT_FALSE(shown.last);
    DrawFrame();
    EXPECT_EQ(WorldPixel({150.0f, -120.0f}), white); // no shader ink
    EXPECT_EQ(WorldPixel({0.0f, -100.0f}), red);     // the sprite instead
    EXPECT_EQ(ink->GetComponent<Sprite>()->alpha, 1.0f);

    // Other modifiers, no modifier and the editor's keys change nothing.
    PressKey("Input: Key pressed", kSlash, kControl | kShift);
    PressKey("Input: Key pressed", kSlash, 0);
    PressKey("Input: Key pressed (Editor running)", kSlash, kControl);
    EXPECT_TRUE(InkWaveSystem::visualsHidden);
    EXPECT_EQ(toggled.count, 1);

    PressKey("Input: Key pressed", kSlash, kControl);
    EXPECT_FALSE(InkWaveSystem::visualsHidden);
    EXPECT_EQ(toggled.count, 2);
    EXPECT_TRUE(shown.last);
    DrawFrame();
    EXPECT_TRUE(IsInk(WorldPixel({150.0f, -120.0f})));
    EXPECT_TRUE(IsInk(WorldPixel({0.0f, -100.0f})));
    EXPECT_EQ(ink->GetComponent<Sprite>()->alpha, 0.0f);
}

TEST_F(InkWaveDrawTest, TheQuadSpansExactlyTheCamerasView)
{
    CameraSystem::aspect = 16.0f / 9.0f;
    CameraSystem::currentCamera->height = 1080.0f;
    MoveCamera({100.0f, 40.0f});
    InkWaveSystem::DrawInk();
    ShaderProgram* program = ShaderManager::GetProgram(ShaderId::InkWave);
    glm::vec2 edges;
    glGetUniformfv(program->handle, glGetUniformLocation(program->handle, "xEdges"), &edges.x);
    EXPECT_NEAR(edges.x, -860.0f, 0.01f);
    EXPECT_NEAR(edges.y, 1060.0f, 0.01f);
    glm::mat4 transformation;
    glGetUniformfv(program->handle, glGetUniformLocation(program->handle, "transformation"),
                   &transformation[0][0]);
    EXPECT_NEAR(transformation[0][0], 1920.0f, 0.01f);
    EXPECT_NEAR(transformation[1][1], 1080.0f, 0.01f);
    EXPECT_EQ(glm::vec2(transformation[3]), glm::vec2(100.0f, 40.0f));
    float fade = 0.0f;
    glGetUniformfv(program->handle, glGetUniformLocation(program->handle, "inkFadeHeight"), &fade);
    EXPECT_EQ(fade, 50.0f);
}

TEST_F(InkWaveDrawTest, AFadeClearsItsSpriteLinearlyWhileItRidesOnTheCamera)
{
    MoveCamera({300.0f, 200.0f});
    GameObject* screen = Make({0.0f, 0.0f}, {640.0f, 320.0f}, "white", 0);
    auto* fade = new FadeInEffect();
    screen->AddComponent(fade);
    Sprite* sprite = screen->GetComponent<Sprite>();

    fade->Update(0.016f); // only starts it
    EXPECT_EQ(fade->timer, 0.0f);
    EXPECT_EQ(screen->position, glm::vec2(0.0f, 0.0f));
    int fading = 0;
    float previous = 2.0f;
    while (fade->timer != FadeInEffect::finished && fading < 200)
    {
        const float timer = fade->timer;
        fade->Update(0.016f);
        if (fade->timer == FadeInEffect::finished)
            break;
        ++fading;
        EXPECT_NEAR(sprite->alpha, 1.0f - timer / 1.5f, 1e-5f);
        EXPECT_LT(sprite->alpha, previous);
        previous = sprite->alpha;
        EXPECT_EQ(screen->position, glm::vec2(300.0f, 200.0f));
    }
    EXPECT_EQ(fading, 94);
    EXPECT_NEAR(previous, 0.008f, 0.002f);
    EXPECT_EQ(sprite->alpha, 0.0f);
    EXPECT_EQ(fade->timer, FadeInEffect::finished);

    // Done: it stays where it is, clear.
    MoveCamera({0.0f, 0.0f});
    fade->Update(0.016f);
    EXPECT_EQ(screen->position, glm::vec2(300.0f, 200.0f));
    EXPECT_EQ(sprite->alpha, 0.0f);
}

TEST_F(InkWaveDrawTest, AFadeOfNoTimeFinishesAtOnceAndOneWithoutSpriteStillRides)
{
    // A time below zero or not a number, as a file or the inspector may give, counts as none: the
    // fade does not stay opaque for ever.
    for (const float time :
         {0.0f, -0.5f, -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    {
        SCOPED_TRACE(time);
        GameObject* screen = Make({0.0f, 0.0f}, {10.0f, 10.0f}, "white", 0);
        auto* instant = new FadeInEffect();
        instant->time = time;
        screen->AddComponent(instant);
        instant->Update(0.016f);
        instant->Update(0.016f);
        EXPECT_EQ(instant->timer, FadeInEffect::finished);
        EXPECT_EQ(screen->GetComponent<Sprite>()->alpha, 0.0f);
    }

    MoveCamera({-50.0f, 75.0f});
    GameObject* bare = MakeEmpty();
    auto* fade = new FadeInEffect();
    bare->AddComponent(fade);
    fade->Update(0.016f);
    fade->Update(0.016f);
    EXPECT_EQ(bare->position, glm::vec2(-50.0f, 75.0f));
    // A copy carries the progress.
    std::unique_ptr<FadeInEffect> copy(fade->Clone());
    EXPECT_EQ(copy->timer, fade->timer);
    EXPECT_EQ(copy->time, 1.5f);
}

} // namespace
