#include <cmath>
#include <numbers>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/Graphics.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/CoordinateSpaces.h"

using namespace VLMEngine;

namespace
{

// Brings up the matrices as a run does: the window's base matrices and the GUI mapping first, then
// the cameras with the start-up aspect and the "Default" camera's height.
class CoordinateSpacesTest : public testing::Test
{
protected:
    void SetUp() override { saved = Save(); }
    void TearDown() override
    {
        Restore(saved);
        CameraSystem::aspect = 0.0f;
        Graphics::width = 0;
        Graphics::height = 0;
    }

    static void StartUp(int width, int height, float cameraHeight)
    {
        Graphics::width = width;
        Graphics::height = height;
        UpdateWindowMatrices();
        UpdateGuiMatrices();
        CameraSystem::aspect = static_cast<float>(width) / static_cast<float>(height);
        SetCamera(cameraHeight, 0.0f, {0.0f, 0.0f});
    }

    // The current camera, following nothing, looking at `position`.
    static void SetCamera(float height, float tilt, glm::vec2 position)
    {
        Restore(CameraState{height, tilt, position, nullptr, false, false});
        UpdateCameraMatrices();
    }

    struct CameraState
    {
        float height;
        float tilt;
        glm::vec2 offset;
        GameObject* target;
        bool isXFixed;
        bool isYFixed;
    };

    static Camera* Current() { return CameraSystem::currentCamera; }
    static CameraState Save()
    {
        const Camera& c = *Current();
        return {c.height, c.tilt, c.offset, c.target, c.isXFixed, c.isYFixed};
    }
    static void Restore(const CameraState& state)
    {
        Camera& c = *Current();
        c.height = state.height;
        c.tilt = state.tilt;
        c.offset = state.offset;
        c.target = state.target;
        c.isXFixed = state.isXFixed;
        c.isYFixed = state.isYFixed;
    }

    static void Resize(int width, int height)
    {
        Graphics::width = width;
        Graphics::height = height;
        UpdateWindowMatrices();
    }

    static glm::vec2 Apply(const glm::mat4& m, glm::vec2 p)
    {
        const glm::vec4 r = m * glm::vec4(p, 0.0f, 1.0f);
        return {r.x, r.y};
    }

    CameraState saved{};
};

void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(CoordinateSpacesTest, CameraViewFillsTheWindow)
{
    StartUp(1920, 1080, 1080.0f);
    ExpectNear(Apply(WorldToScreenMatrix, {960.0f, 540.0f}), {1920.0f, 1080.0f}, 1e-3f);
    ExpectNear(Apply(WorldToScreenMatrix, {-960.0f, -540.0f}), {0.0f, 0.0f}, 1e-3f);
    ExpectNear(Apply(WorldToNdcMatrix, {960.0f, 540.0f}), {1.0f, 1.0f}, 1e-5f);
    ExpectNear(Apply(WorldToNdcMatrix, {-960.0f, 0.0f}), {-1.0f, 0.0f}, 1e-5f);
}

TEST_F(CoordinateSpacesTest, ResizedWindowStretchesTheSameWorldRectangle)
{
    StartUp(1920, 1080, 1080.0f);
    Resize(1280, 1024);
    UpdateCameraMatrices();
    ExpectNear(Apply(WorldToScreenMatrix, {960.0f, 540.0f}), {1280.0f, 1024.0f}, 1e-3f);
    ExpectNear(Apply(WorldToNdcMatrix, {960.0f, 540.0f}), {1.0f, 1.0f}, 1e-5f);
    ExpectNear(Apply(WorldToNdcMatrix, {-960.0f, -540.0f}), {-1.0f, -1.0f}, 1e-5f);
}

TEST_F(CoordinateSpacesTest, ResizeLeavesTheProductsToTheNextCameraUpdate)
{
    StartUp(1920, 1080, 1080.0f);
    const glm::mat4 before = WorldToNdcMatrix;
    Resize(1000, 1000);
    EXPECT_EQ(WorldToNdcMatrix, before);
    // The base matrices are already the new window's.
    ExpectNear(Apply(WorldToScreenMatrix, {960.0f, 540.0f}), {1000.0f, 1000.0f}, 1e-3f);
    UpdateCameraMatrices();
    ExpectNear(Apply(WorldToNdcMatrix, {960.0f, 540.0f}), {1.0f, 1.0f}, 1e-5f);
}

TEST_F(CoordinateSpacesTest, GuiCornersMapToNdcCornersAtEverySize)
{
    struct Size
    {
        int width, height;
    };
    for (Size size : {Size{1920, 1080}, Size{1280, 1024}, Size{640, 480}, Size{333, 777}})
    {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        StartUp(size.width, size.height, 1080.0f);
        ExpectNear(Apply(GuiToNdcMatrix, {0.5f, -0.5f}), {1.0f, -1.0f}, 1e-5f);
        ExpectNear(Apply(GuiToNdcMatrix, {-0.25f, 0.25f}), {-0.5f, 0.5f}, 1e-5f);
        ExpectNear(Apply(GuiToScreenMatrix, {0.5f, 0.5f}),
                   {static_cast<float>(size.width), static_cast<float>(size.height)}, 1e-3f);
        // z goes to 1e-13 z + 0.01, so GUI depth never leaves the clip volume.
        EXPECT_NEAR(GuiToNdcMatrix[3][2], 0.01f, 1e-7f);
        EXPECT_NEAR(GuiToNdcMatrix[2][2], 1e-13f, 1e-15f);
    }
}

TEST_F(CoordinateSpacesTest, WindowCentreIsTheCameraPositionWithoutTilt)
{
    StartUp(1920, 1080, 1080.0f);
    SetCamera(540.0f, 0.0f, {100.0f, -50.0f});
    ExpectNear(Apply(ScreenToWorldMatrix, {960.0f, 540.0f}), {100.0f, -50.0f}, 1e-3f);
    // Half the height: the view spans 960 x 540 units around the camera.
    ExpectNear(Apply(WorldToNdcMatrix, {100.0f + 480.0f, -50.0f + 270.0f}), {1.0f, 1.0f}, 1e-5f);
}

TEST_F(CoordinateSpacesTest, TiltTurnsTheWorldAboutItsOrigin)
{
    StartUp(1000, 1000, 1000.0f);
    // A square window and view: one world unit is one pixel, and a quarter turn sends +x to +y.
    SetCamera(1000.0f, std::numbers::pi_v<float> / 2.0f, {0.0f, 0.0f});
    ExpectNear(Apply(WorldToScreenMatrix, {100.0f, 0.0f}), {500.0f, 600.0f}, 1e-3f);
    // The translation is built from the unrotated position, so the camera position is off centre.
    SetCamera(1000.0f, std::numbers::pi_v<float> / 2.0f, {100.0f, 0.0f});
    ExpectNear(Apply(WorldToScreenMatrix, {100.0f, 0.0f}), {400.0f, 600.0f}, 1e-3f);
}

TEST_F(CoordinateSpacesTest, GuiAndWorldConvertBothWays)
{
    StartUp(1600, 900, 1080.0f);
    SetCamera(720.0f, 0.3f, {12.0f, 34.0f});
    UpdateGuiMatrices();
    for (glm::vec2 p : {glm::vec2(0.0f, 0.0f), glm::vec2(250.0f, -80.0f), glm::vec2(-400.0f, 300.0f)})
    {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        ExpectNear(Apply(GuiToWorldMatrix, Apply(WorldToGuiMatrix, p)), p, 1e-2f);
        ExpectNear(Apply(ScreenToWorldMatrix, Apply(WorldToScreenMatrix, p)), p, 1e-2f);
    }
    // The GUI origin is the window centre, whose world point is the camera's screen centre.
    ExpectNear(Apply(WorldToScreenMatrix, Apply(GuiToWorldMatrix, {0.0f, 0.0f})), {800.0f, 450.0f}, 1e-2f);
}

} // namespace
