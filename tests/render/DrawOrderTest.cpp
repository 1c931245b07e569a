// What covers what on screen: draw layers, equal layers, GUI over the world, and the camera, read
// back from the framebuffer after RenderManager's Draw pass.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SpriteSceneTest.h"
#include "objects/Transform.h"

using namespace VLMEngine;
using namespace VLMEngine::Testing;

namespace
{

class DrawOrderTest : public SpriteSceneTest
{
protected:
    // Three squares centred on the world origin, 30, 20 and 10 units wide, so that the drawing order
    // shows in three rings: the centre shows whichever was drawn last, the middle ring the later of the
    // two larger ones, the outer ring the largest.
    struct Square
    {
        const char* alias;
        int layer;
        float size;
    };
    std::array<Rgba, 3> Rings() const
    {
        return {WorldPixel({0.5f, 0.5f}), WorldPixel({7.5f, 0.5f}), WorldPixel({12.5f, 0.5f})};
    }
    static std::string Names(const std::array<Rgba, 3>& rings)
    {
        return ColourName(rings[0]) + " " + ColourName(rings[1]) + " " + ColourName(rings[2]);
    }
};

TEST_F(DrawOrderTest, LowerLayersCoverHigherOnesWhateverTheInsertionOrder)
{
    // Layer 1 is green and smallest, 2 blue, 3 red and largest: lower layers in front means every
    // ring keeps its own colour. Every insertion order, starting with 3, 1, 2.
    std::vector<Square> squares = {{"red", 3, 30.0f}, {"green", 1, 10.0f}, {"blue", 2, 20.0f}};
    std::vector<int> order = {0, 1, 2};
    do
    {
        std::string inserted;
        std::vector<GameObject*> made;
        for (int i : order)
        {
            const Square& square = squares[static_cast<size_t>(i)];
            made.push_back(Make({0.0f, 0.0f}, {square.size, square.size}, square.alias, square.layer));
            inserted += std::to_string(square.layer);
        }
        SCOPED_TRACE("layers inserted " + inserted);

        DrawFrame();
        EXPECT_EQ(Names(Rings()), "green blue red");
        EXPECT_EQ(WorldPixel({20.5f, 0.5f}), black);
        EXPECT_EQ(ListedLayers(), (std::vector<int>{1, 2, 3}));
        for (GameObject* object : made)
            Destroy(object);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(DrawOrderTest, AmongEqualLayersTheFirstListedIsInFront)
{
    struct Case
    {
        std::vector<Square> squares; // in insertion order, all on layer 5
        const char* rings;
    };
    const Case cases[] = {
        // A small square added first stays visible on top of the larger ones added later.
        {{{"green", 5, 10.0f}, {"blue", 5, 20.0f}, {"red", 5, 30.0f}}, "green blue red"},
        // The largest added first covers everything added after it.
        {{{"red", 5, 30.0f}, {"blue", 5, 20.0f}, {"green", 5, 10.0f}}, "red red red"},
        // Two added, then one more: B is drawn first, A covers it.
        {{{"blue", 5, 20.0f}, {"green", 5, 10.0f}, {"red", 5, 30.0f}}, "blue blue red"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rings);
        std::vector<GameObject*> made;
        for (const Square& square : c.squares)
            made.push_back(Make({0.0f, 0.0f}, {square.size, square.size}, square.alias, square.layer));
        DrawFrame();
        EXPECT_EQ(Names(Rings()), c.rings);
        EXPECT_EQ(DrawnOrder(), (std::vector<GameObject*>{made[2], made[1], made[0]}));
        for (GameObject* object : made)
            Destroy(object);
    }
}

TEST_F(DrawOrderTest, ANewLayerPutsTheObjectBehindThoseAlreadyOnIt)
{
    // Green comes first on layer 7, so it is in front; red joins layer 7 later and goes behind it,
    // whatever layer it came from.
    GameObject* mover = Make({0.0f, 0.0f}, {20.0f, 20.0f}, "red", 1);
    GameObject* stayer = Make({0.0f, 0.0f}, {20.0f, 20.0f}, "green", 7);
    DrawFrame();
    EXPECT_EQ(WorldPixel({0.5f, 0.5f}), red);

    mover->GetComponent<Sprite>()->SetDrawLayer(7);
    DrawFrame();
    EXPECT_EQ(WorldPixel({0.5f, 0.5f}), green);
    EXPECT_EQ(DrawnOrder(), (std::vector<GameObject*>{mover, stayer}));
}

TEST_F(DrawOrderTest, GuiObjectsCoverTheWorld)
{
    // The world's frontmost layer (-999, the dying player's) against a GUI object on layer 1, which
    // the GUI switch turns into -1000; and a world object added after it on a plain layer.
    GameObject* front = Make({0.0f, 0.0f}, {30.0f, 30.0f}, "red", -999);
    GameObject* gui = Make({0.0f, 0.0f}, {1.0f, 1.0f}, "green", 1);
    Transform* transform = gui->GetComponent<Transform>();
    transform->SetIsGuiObject(true);
    transform->SetScale({0.25f, 0.5f}); // 16 x 16 pixels
    Make({0.0f, 0.0f}, {30.0f, 30.0f}, "blue", 0);
    EXPECT_EQ(gui->GetComponent<Sprite>()->GetDrawLayer(), -1000);

    DrawFrame();
    EXPECT_EQ(GuiPixel({0.0f, 0.0f}), green);
    EXPECT_EQ(GuiPixel({0.1f, 0.2f}), green);
    EXPECT_EQ(WorldPixel({12.5f, 0.5f}), red); // outside the GUI square, the world's front layer

    // Back in the world, on its old layer 1: drawn first, behind layers 0 and -999.
    transform->SetIsGuiObject(false);
    EXPECT_EQ(gui->GetComponent<Sprite>()->GetDrawLayer(), 1);
    EXPECT_EQ(DrawnOrder().front(), gui);
    EXPECT_EQ(DrawnOrder().back(), front);
}

TEST_F(DrawOrderTest, TheCameraMovesWorldSpritesButNotGuiSprites)
{
    // An 8 x 8 world square at the origin (pixels 28..35 while the camera is there) and an 8 x 8 GUI
    // square at GUI (0.25, 0) (pixels 44..51).
    Make({0.0f, 0.0f}, {8.0f, 8.0f}, "red", 0);
    GameObject* gui = Make({0.0f, 0.0f}, {1.0f, 1.0f}, "green", 0);
    Transform* transform = gui->GetComponent<Transform>();
    transform->SetIsGuiObject(true);
    transform->SetScale({0.125f, 0.25f});
    gui->SetPosition({0.25f, 0.0f});

    DrawFrame();
    EXPECT_EQ(Opaque(Pixel(29, 16)), red);
    EXPECT_EQ(Opaque(Pixel(34, 16)), red);
    EXPECT_EQ(Opaque(Pixel(45, 16)), green);

    // Ten units to the right: the world square moves ten pixels left, the GUI square stays.
    MoveCamera({10.0f, 0.0f});
    DrawFrame();
    EXPECT_EQ(Opaque(Pixel(19, 16)), red);
    EXPECT_EQ(Opaque(Pixel(24, 16)), red);
    EXPECT_EQ(Opaque(Pixel(29, 16)), black);
    EXPECT_EQ(Opaque(Pixel(45, 16)), green);
    EXPECT_EQ(Opaque(Pixel(50, 16)), green);

    // And up: the world square moves down.
    MoveCamera({10.0f, 6.0f});
    DrawFrame();
    EXPECT_EQ(Opaque(Pixel(20, 8)), red);
    EXPECT_EQ(Opaque(Pixel(20, 14)), black);
    EXPECT_EQ(Opaque(Pixel(45, 16)), green);
}

TEST_F(DrawOrderTest, AFramePrintsNothing)
{
    // World and GUI sprites, flipped, tinted, faded, shaken, two sprites on one object: the whole
    // frame sets only uniforms the program has.
    GameObject* world = Make({-10.0f, 0.0f}, {8.0f, 8.0f}, "red", 2);
    Sprite* sprite = world->GetComponent<Sprite>();
    sprite->flipX = true;
    sprite->color = glm::vec4(0.0f, 0.0f, 1.0f, 0.5f);
    sprite->alpha = 0.5f;
    sprite->effectRotation = 0.3;
    AddSprite(world, "green", 4);
    GameObject* gui = Make({0.2f, 0.2f}, {1.0f, 1.0f}, "blue", 3);
    gui->GetComponent<Transform>()->SetIsGuiObject(true);
    gui->GetComponent<Sprite>()->flipY = true;

    testing::internal::CaptureStdout();
    for (int frame = 0; frame < 2; ++frame)
    {
        world->Update(0.016f);
        gui->Update(0.016f);
        DrawFrame();
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
