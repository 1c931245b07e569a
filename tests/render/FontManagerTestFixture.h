#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "GlTest.h"
#include "engine/Graphics.h"
#include "render/CoordinateSpaces.h"
#include "render/FontManager.h"
#include "render/MeshManager.h"

namespace VLMEngine::Testing
{

// The game's font file, or the face it is a copy of where the content is not in the tree.
inline std::filesystem::path GameFontSource(const std::filesystem::path& repositoryRoot)
{
    const std::filesystem::path shipped =
        repositoryRoot / "Resources" / "Assets" / "Fonts" / "Velmora-Regular.ttf";
    if (std::filesystem::exists(shipped))
        return shipped;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// A GL test whose scratch tree holds the game font, with the meshes built. `StartFonts` runs
// FontManager::Init; the fonts are always released before the context's next user.
class FontTest : public GlTest
{
protected:
    void SetUp() override
    {
        fontSource = std::filesystem::absolute(GameFontSource(".."));
        GlTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(std::filesystem::exists(fontSource)) << fontSource;
        std::filesystem::create_directories(FontsFolder());
        FontManager::fonts.clear();
        MeshManager().Init();
    }

    void TearDown() override
    {
        FontManager().Shutdown();
        MeshManager().Shutdown();
        GlTest::TearDown();
    }

    std::filesystem::path FontsFolder() const { return Root() / "Resources" / "Assets" / "Fonts"; }

    void InstallGameFont()
    {
        std::filesystem::copy_file(fontSource, FontsFolder() / "Velmora-Regular.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Installs the font file, then starts the system.
    void StartFonts()
    {
        InstallGameFont();
        FontManager().Init();
        ASSERT_TRUE(FontManager::fonts.contains("Velmora"));
    }

    const Font& GameFont() const { return FontManager::fonts.at("Velmora"); }

    // A target of the window's size, with the window state and GUI matrices to match and blending as
    // the game sets it.
    void UseWindow(int width, int height)
    {
        UseTarget(width, height);
        Graphics::width = width;
        Graphics::height = height;
        Graphics::aspect = static_cast<float>(width) / static_cast<float>(height);
        UpdateWindowMatrices();
        UpdateGuiMatrices();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        targetWidth = width;
        targetHeight = height;
    }

    // The whole target, rows from the bottom.
    std::vector<Rgba> ReadTarget() const
    {
        std::vector<Rgba> pixels(static_cast<size_t>(targetWidth) * targetHeight);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, targetWidth, targetHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The bounding box of the pixels whose channel `channel` exceeds `threshold`, in target pixels.
    struct Box
    {
        int left = 0, bottom = 0, right = -1, top = -1; // inclusive; empty when right < left
        bool Empty() const { return right < left; }
        int Width() const { return right - left + 1; }
        int Height() const { return top - bottom + 1; }
    };
    Box InkBox(int channel = 0, int threshold = 127) const
    {
        const std::vector<Rgba> pixels = ReadTarget();
        Box box{targetWidth, targetHeight, -1, -1};
        for (int y = 0; y < targetHeight; ++y)
            for (int x = 0; x < targetWidth; ++x)
                if (pixels[static_cast<size_t>(y) * targetWidth + x][channel] > threshold)
                {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.bottom = std::min(box.bottom, y);
                    box.top = std::max(box.top, y);
                }
        if (box.right < 0)
            return Box{};
        return box;
    }

    // GUI coordinates to target pixels.
    float PixelX(float guiX) const { return (guiX + 0.5f) * static_cast<float>(targetWidth); }
    float PixelY(float guiY) const { return (guiY + 0.5f) * static_cast<float>(targetHeight); }

    int targetWidth = 0;
    int targetHeight = 0;

private:
    std::filesystem::path fontSource;
};

} // namespace VLMEngine::Testing
