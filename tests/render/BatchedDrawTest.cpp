// The batched draw pass against the one-draw-per-sprite pass: one scene with sprites on several
// layers, equal layers, alpha, colour, flipped and offset sheet cells, effect values, a second
// texture, whole textures untinted or not, texts, an object with two sprites and GUI objects in
// between gives the same framebuffer, bit for bit, both ways; and keeps giving it as sprites are
// added, re-layered and removed. Meshes of every triangle mode batch to the same pixels too, and a
// mesh drawn otherwise (a line loop, a strip cut short) keeps its own draw.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "TextSceneTest.h"
#include "objects/Transform.h"
#include "render/MeshManager.h"
#include "render/SpriteBatch.h"
#include "render/SpriteSourceManager.h"
#include "render/Text.h"
#include "render/TextureManager.h"

namespace VLMEngine::Testing
{
namespace
{

class BatchedDrawTest : public TextSceneTest
{
protected:
    void SetUp() override
    {
        TextSceneTest::SetUp();
        if (HasFatalFailure())
            return;

        // A sheet of 4 x 2 cells, 4 x 4 pixels each, every pixel its own colour, so that a wrong
        // cell, a lost flip or a shifted texture coordinate all show.
        std::vector<Rgba> pixels;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                pixels.push_back({static_cast<unsigned char>(x * 16), static_cast<unsigned char>(y * 32),
                                  static_cast<unsigned char>(255 - x * 8),
                                  static_cast<unsigned char>(128 + y * 16)});
        WriteImage("grid.png", 16, 8, pixels);
        TextureManager::aliases["grid"] = "grid.png";
        TextureManager::RebuildAliasList();
        SpriteSourceManager::GetOrCreate("grid", 4, 2);
        RenderManager::batching = true;
    }

    void TearDown() override
    {
        RenderManager::batching = true;
        TextSceneTest::TearDown();
    }

    // A sprite of the sheet at `position`, scaled to `size`, showing `frame`.
    Sprite* Cell(glm::vec2 position, glm::vec2 size, int frame, int layer)
    {
        GameObject* object = Make(position, size, "grid", layer);
        Sprite* sprite = object->GetComponent<Sprite>();
        sprite->frame = frame;
        return sprite;
    }

    void AddText(GameObject* object, bool gui)
    {
        object->GetComponent<Transform>()->isGuiObject = gui;
        auto* text = new Text();
        text->content = "Hi";
        text->color = {1, 0.5f, 0, 1};
        text->scale = 12.0f;
        object->AddComponent(text);
    }

    // Effects last until the sprites' next update, so they are written before every frame.
    void ShakeAll()
    {
        for (Sprite* sprite : shaken)
        {
            sprite->effectOffset = {1.5f, -0.75f};
            sprite->effectScale = {1.25f, 0.8f};
            sprite->effectRotation = 0.3;
            sprite->rotationShakeAnchor = {0.5f, 0.5f};
        }
    }

    // One frame drawn both ways: the pixels must be the same.
    void ExpectSameBothWays(const char* when)
    {
        SCOPED_TRACE(when);
        RenderManager::batching = false;
        ShakeAll();
        DrawFrame();
        const std::vector<Rgba> alone = Read();

        RenderManager::batching = true;
        ShakeAll();
        RenderManager::Batch().ResetCounts();
        DrawFrame();
        const std::vector<Rgba> batched = Read();
        // Several sprites went out per draw, or the comparison would prove nothing; and every batching
        // program drew.
        const SpriteBatch& batch = RenderManager::Batch();
        EXPECT_GT(batch.spritesDrawn, batch.drawsIssued);
        EXPECT_GT(batch.textureOnlyDraws, 0);
        EXPECT_GT(batch.wholeTextureDraws, 0);
        EXPECT_GT(batch.drawsIssued, batch.textureOnlyDraws + batch.wholeTextureDraws);

        int differing = 0;
        int firstDifference = -1;
        for (size_t i = 0; i < alone.size(); ++i)
            if (alone[i] != batched[i])
            {
                ++differing;
                if (firstDifference < 0)
                    firstDifference = static_cast<int>(i);
            }
        EXPECT_EQ(differing, 0) << "first at pixel (" << firstDifference % width << ", "
                                << firstDifference / width << ")";
        // Something was drawn at all.
        EXPECT_TRUE(std::any_of(alone.begin(), alone.end(),
                                [](const Rgba& p) {
                                    return p != Rgba{0, 0, 0, 255};
                                }));
    }

    static std::vector<Rgba> Read()
    {
        std::vector<Rgba> pixels(static_cast<size_t>(width * height));
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    std::vector<Sprite*> shaken;
};

TEST_F(BatchedDrawTest, TheBatchedFrameEqualsTheFrameOfOneDrawPerSprite)
{
    Make({0.0f, 0.0f}, {64.0f, 32.0f}, "white", 9);
    // Whole textures: untinted and opaque (a colour of alpha 0 tints nothing) on layer 8, so they
    // only sample the texture; on layer 7 one tinted and one faded among them, so they do not.
    for (int i = 0; i < 3; ++i)
        Make({-30.0f + 5.0f * static_cast<float>(i), 12.0f}, {4.0f, 4.0f}, "red", 8)
            ->GetComponent<Sprite>()
            ->color = {static_cast<float>(i), 0.5f, 1.0f, 0.0f};
    for (int i = 0; i < 3; ++i)
    {
        Sprite* sprite = Make({-30.0f + 5.0f * static_cast<float>(i), 16.0f}, {4.0f, 4.0f}, "red", 7)
                             ->GetComponent<Sprite>();
        sprite->color = {0.0f, 0.0f, 1.0f, i == 1 ? 0.5f : 0.0f};
        sprite->alpha = i == 2 ? 0.25f : 1.0f;
    }
    // Equal layers, each cell of the sheet, flips, alpha and colour.
    std::vector<Sprite*> cells;
    for (int i = 0; i < 8; ++i)
    {
        Sprite* sprite = Cell({-28.0f + 7.0f * static_cast<float>(i), 6.0f}, {9.0f, 9.0f}, i, 5);
        sprite->flipX = i % 2 == 1;
        sprite->flipY = i % 3 == 1;
        sprite->alpha = i == 4 ? 0.5f : 1.0f;
        if (i == 6)
            sprite->color = {0.0f, 1.0f, 0.0f, 0.4f};
        cells.push_back(sprite);
    }
    // Offsets and effects on layer 4; a second texture and a text in the middle of layer 5.
    Sprite* offset = Cell({-20.0f, -6.0f}, {10.0f, 8.0f}, 3, 4);
    offset->offset = {2.25f, -1.5f};
    Sprite* shakenCell = Cell({-8.0f, -6.0f}, {10.0f, 8.0f}, 5, 4);
    shaken.push_back(shakenCell);
    Make({4.0f, 4.0f}, {6.0f, 6.0f}, "red", 5);
    GameObject* worldText = Make({10.0f, -8.0f}, {1.0f, 1.0f}, "blue", 5);
    worldText->GetComponent<Sprite>()->alpha = 0.0f;
    AddText(worldText, false);
    for (int i = 0; i < 4; ++i)
        Cell({-24.0f + 6.0f * static_cast<float>(i), -12.0f}, {7.0f, 7.0f}, 7 - i, 5);
    // Two sprites on one object: drawn twice, in its own slot.
    GameObject* twice = Make({20.0f, -6.0f}, {8.0f, 8.0f}, "grid", 3);
    AddSprite(twice, "green", 2)->alpha = 0.5f;
    // GUI objects: sprites, and a text among them.
    GameObject* guiSprite = Make({0.3f, 0.3f}, {0.2f, 0.2f}, "grid", -2000);
    guiSprite->GetComponent<Transform>()->isGuiObject = true;
    guiSprite->GetComponent<Sprite>()->frame = 2;
    GameObject* guiText = Make({0.2f, -0.3f}, {0.1f, 0.1f}, "yellow", -2000);
    AddText(guiText, true);
    GameObject* guiFront = Make({0.35f, 0.25f}, {0.15f, 0.3f}, "grid", -3000);
    guiFront->GetComponent<Transform>()->isGuiObject = true;
    guiFront->GetComponent<Sprite>()->alpha = 0.7f;
    ExpectSameBothWays("the first frame");

    // Added, on an equal layer (it goes after the others, so it is drawn first) and on a new one.
    Cell({12.0f, 8.0f}, {12.0f, 12.0f}, 1, 5);
    Cell({-2.0f, 2.0f}, {5.0f, 20.0f}, 6, 6);
    ExpectSameBothWays("after two sprites were added");

    // A batched sprite's object gains a component that draws: it is drawn on its own from now on.
    AddText(cells[3]->GetOwner(), false);
    ExpectSameBothWays("after a text joined a batched sprite's object");

    cells[2]->SetDrawLayer(4);
    cells[5]->SetDrawLayer(-1);
    offset->SetDrawLayer(5);
    ExpectSameBothWays("after three sprites changed layer");

    Destroy(cells[0]->GetOwner());
    Destroy(cells[6]->GetOwner());
    Destroy(worldText);
    ExpectSameBothWays("after three objects were removed");
}

TEST_F(BatchedDrawTest, MeshesOfEveryTriangleModeBatchAndOtherDrawsStayTheirOwn)
{
    // A fan (a pentagon around its centre) and a list of two triangles, beside the quad strip.
    const size_t firstMesh = MeshManager::meshes.size();
    MeshManager::meshes.push_back(
        new Mesh({{0.0f, 0.0f}, {0.5f, 0.0f}, {0.15f, 0.48f}, {-0.4f, 0.3f}, {-0.4f, -0.3f}, {0.15f, -0.48f}},
                 {{0.5f, 0.5f}, {1.0f, 0.5f}, {0.65f, 0.0f}, {0.1f, 0.2f}, {0.1f, 0.8f}, {0.65f, 1.0f}},
                 {0, 1, 2, 3, 4, 5, 1}, GL_TRIANGLE_FAN));
    MeshManager::meshes.push_back(new Mesh({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}},
                                           {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}},
                                           {0, 1, 2, 2, 1, 3}, GL_TRIANGLES));
    const auto useMesh = [](Sprite* sprite, size_t mesh)
    {
        sprite->meshIndex = static_cast<int>(mesh);
        sprite->drawMode = MeshManager::meshes[mesh]->drawMode;
        sprite->indexCount = MeshManager::meshes[mesh]->IndexCount();
    };
    for (int i = 0; i < 3; ++i)
    {
        useMesh(Make({-24.0f + 9.0f * static_cast<float>(i), 8.0f}, {8.0f, 8.0f}, "red", 3)
                    ->GetComponent<Sprite>(),
                firstMesh);
        useMesh(Cell({-24.0f + 9.0f * static_cast<float>(i), -4.0f}, {8.0f, 8.0f}, i, 2), firstMesh + 1);
    }
    // Tinted whole textures on a layer of their own.
    for (int i = 0; i < 2; ++i)
        Make({-24.0f + 9.0f * static_cast<float>(i), -14.0f}, {8.0f, 6.0f}, "red", 4)
            ->GetComponent<Sprite>()
            ->color = {0.0f, 1.0f, 0.5f, 0.6f};
    // Told to draw only the strip's first triangle, and a line loop: neither can go in a batch.
    Sprite* half = Make({12.0f, 8.0f}, {8.0f, 8.0f}, "red", 3)->GetComponent<Sprite>();
    half->indexCount = 3;
    useMesh(Make({12.0f, -4.0f}, {8.0f, 8.0f}, "grid", 2)->GetComponent<Sprite>(), 1);
    ExpectSameBothWays("meshes of every mode");

    for (size_t mesh = MeshManager::meshes.size(); mesh-- > firstMesh;)
    {
        delete MeshManager::meshes[mesh];
        MeshManager::meshes.pop_back();
    }
}

} // namespace
} // namespace VLMEngine::Testing
