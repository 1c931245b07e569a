#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "engine/Graphics.h"
#include "engine/ISystem.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "render/FontManager.h"
#include "render/MeshManager.h"
#include "render/Text.h"
#include "tests/support/EngineHarness.h"

using namespace VLMEngine;
using VLMEngine::Testing::EngineHarness;

namespace
{

// A system that runs a test's code in the Draw pass and at its Shutdown.
class Hook : public ISystem
{
public:
    Hook() : ISystem("Hook") {}
    void Draw() override
    {
        if (onDraw)
            onDraw();
    }
    void Shutdown() override
    {
        if (onShutdown)
            onShutdown();
    }
    std::function<void()> onDraw;
    std::function<void()> onShutdown;
};

// The game's font in the game's window, from the repository's run-time tree. The real window replaces
// the window system's state for the whole process, so this runs only in a process of its own (as
// ctest runs every test).
class TextWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (glfwGetCurrentContext() != nullptr)
            GTEST_SKIP() << "another window lives in this process; run this test on its own";
        FontManager::fonts.clear();
    }
};

TEST_F(TextWindowTest, TheGameFontDrawsInTheWindowAndIsReleasedBeforeTheWindowCloses)
{
    std::vector<GLuint> textures;
    bool contextAtRelease = false;
    std::vector<GLuint> survivors;
    int inkHeight = 0, inkWidth = 0;
    Glyph h{};
    {
        EngineHarness engine;
        // Added before the font system, so it shuts down after it, while Graphics still holds the context.
        auto* hook = static_cast<Hook*>(engine.Add(std::make_unique<Hook>()));
        engine.Add(std::make_unique<FontManager>());
        engine.Add(std::make_unique<MeshManager>());
        ASSERT_TRUE(FontManager::fonts.contains("Velmora"));
        const Font& font = FontManager::fonts.at("Velmora");
        h = font.glyphs['H'];
        for (int code = 0; code < Font::glyphCount; ++code)
            if (font.glyphs[code].texture != 0)
                textures.push_back(font.glyphs[code].texture);
        ASSERT_GE(textures.size(), 95u) << "the shipped font should give every printable character";

        GameObject label(ObjectState::Active);
        auto* transform = new Transform();
        transform->isGuiObject = true;
        label.AddComponent(transform);
        auto* text = new Text();
        text->content = "H";
        text->horizontalDrawPosition = -1;
        text->verticalDrawPosition = -1;
        label.AddComponent(text);

        hook->onDraw = [&]
        {
            text->Draw();
            const int width = Graphics::width, height = Graphics::height;
            std::vector<unsigned char> red(static_cast<size_t>(width) * height);
            glReadBuffer(GL_BACK);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, width, height, GL_RED, GL_UNSIGNED_BYTE, red.data());
            int left = width, right = -1, bottom = height, top = -1;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (red[static_cast<size_t>(y) * width + x] > 0)
                    {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        bottom = std::min(bottom, y);
                        top = std::max(top, y);
                    }
            inkWidth = right - left + 1;
            inkHeight = top - bottom + 1;
        };
        hook->onShutdown = [&]
        {
            contextAtRelease = glfwGetCurrentContext() != nullptr;
            for (GLuint texture : textures)
                if (glIsTexture(texture))
                    survivors.push_back(texture);
        };
        engine.StepFrame(0.016f);
        hook->onDraw = nullptr;

        // The window fills the screen; the glyph keeps its rasterised shape, scaled by height / 1200.
        ASSERT_GT(Graphics::height, 0);
        const float factor = static_cast<float>(Graphics::height) / 1200.0f;
        EXPECT_NEAR(inkHeight, h.rows * factor, 1.5);
        EXPECT_NEAR(inkWidth, h.width * factor, 1.5);
    }
    EXPECT_TRUE(contextAtRelease);
    EXPECT_TRUE(survivors.empty()) << survivors.size() << " glyph textures outlived the font system";
    EXPECT_TRUE(FontManager::fonts.empty());
}

} // namespace
