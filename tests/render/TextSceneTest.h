#pragma once

#include <filesystem>

#include <gtest/gtest.h>

#include "FontManagerTestFixture.h"
#include "SpriteSceneTest.h"
#include "engine/Graphics.h"
#include "render/FontManager.h"

namespace VLMEngine::Testing
{

// The sprite scene of SpriteSceneTest with the game font loaded ("Velmora"), and the window aspect
// set to the target's so that GUI text is laid out for it.
class TextSceneTest : public SpriteSceneTest
{
protected:
    void SetUp() override
    {
        // Resolved before the fixture moves into its scratch tree.
        const std::filesystem::path fontSource = std::filesystem::absolute(GameFontSource(".."));
        SpriteSceneTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(std::filesystem::exists(fontSource)) << fontSource;
        const std::filesystem::path fonts = Root() / "Resources" / "Assets" / "Fonts";
        std::filesystem::create_directories(fonts);
        std::filesystem::copy_file(fontSource, fonts / "Velmora-Regular.ttf");
        previousAspect = Graphics::aspect;
        Graphics::aspect = static_cast<float>(width) / height;
        FontManager::fonts.clear();
        FontManager().Init();
        ASSERT_TRUE(FontManager::fonts.contains("Velmora"));
    }

    void TearDown() override
    {
        FontManager().Shutdown();
        Graphics::aspect = previousAspect;
        SpriteSceneTest::TearDown();
    }

private:
    float previousAspect = 1.0f;
};

} // namespace VLMEngine::Testing
