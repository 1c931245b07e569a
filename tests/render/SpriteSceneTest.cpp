/*
 * Builds a small sprite scene on top of SheetTest and reads it back, either as pixels or as draw
 * list entries. SetUp creates images, aliases and sheets in that order, then sizes the window and
 * camera and computes the conversion matrices that WorldPixel and GuiPixel rely on. Objects belong
 * to the fixture through unique pointers, and tests work with the raw pointers. Window, camera,
 * matrices and draw list are global state, so TearDown has to put them back.
 */
#include "SpriteSceneTest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/Graphics.h"
#include "objects/Transform.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/CoordinateSpaces.h"

namespace VLMEngine::Testing
{

namespace
{
struct NamedColour
{
    const char* alias;
    Rgba colour;
};
// One table drives the images, aliases, sheets and ColourName, so a colour added here is available
// in all four. Black is left out because it is the background.
const NamedColour colours[] = {
    {"red", red}, {"green", green}, {"blue", blue}, {"white", white}, {"yellow", {255, 255, 0, 255}},
};

void ResetMatrices()
{
    for (glm::mat4* matrix :
         {&WorldToScreenMatrix, &ScreenToWorldMatrix, &GuiToScreenMatrix, &ScreenToGuiMatrix,
          &ScreenToNdcMatrix, &GuiToWorldMatrix, &WorldToGuiMatrix, &GuiToNdcMatrix, &WorldToNdcMatrix})
        *matrix = glm::mat4(1.0f);
}
} // namespace

std::string ColourName(const Rgba& colour)
{
    // The match is exact: a blended or filtered colour such as {128, 0, 0, 255} falls through and
    // is called black.
    for (const NamedColour& named : colours)
        if (named.colour == Opaque(colour))
            return named.alias;
    return "black";
}

void SpriteSceneTest::SetUp()
{
    // The targets are tiny: two rasterizer threads of the software driver are plenty, and many test
    // processes run at once.
    setenv("LP_NUM_THREADS", "2", 0);
    SheetTest::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(RenderManager::drawList.empty());

    // Needed before SpriteSourceManager's Init below, which makes the "_Default" sheet from
    // easy.png.
    WriteImage("easy.png", 1, 1, {white});
    TextureManager::aliases["_Default"] = "easy.png";
    for (const NamedColour& named : colours)
    {
        WriteImage(std::string(named.alias) + ".png", 1, 1, {named.colour});
        TextureManager::aliases[named.alias] = std::string(named.alias) + ".png";
    }
    // The aliases were written straight into the map, so the list derived from them is rebuilt
    // once after the last one.
    TextureManager::RebuildAliasList();
    SpriteSourceManager().Init();
    // A sprite is made on an existing sheet.
    for (const NamedColour& named : colours)
        SpriteSourceManager::GetOrCreate(named.alias, 1, 1);

    Graphics::width = width;
    Graphics::height = height;
    // The cast comes first so the division is done in float: 64 / 32 gives 2.0.
    CameraSystem::aspect = static_cast<float>(width) / height;
    // The current camera of a fresh table follows nothing: its offset is its position.
    CameraSystem::currentCamera->height = static_cast<float>(height);
    UpdateWindowMatrices();
    UpdateGuiMatrices();
    UpdateCameraMatrices();

    UseTarget(width, height);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void SpriteSceneTest::TearDown()
{
    // Every entry leaves with its sprite: once the objects are gone nothing may be left behind.
    objects.clear();
    EXPECT_TRUE(RenderManager::drawList.empty()) << RenderManager::drawList.size() << " entries left";
    // The expectation above is not fatal; clearing here keeps leftover entries from reaching the
    // next test.
    RenderManager::drawList.clear();
    // Nothing left in flight on the driver's threads when the process ends.
    glFinish();

    Graphics::width = Graphics::height = 0;
    CameraSystem::aspect = 0.0f;
    CameraSystem().Shutdown(); // a fresh camera table
    ResetMatrices();
    SheetTest::TearDown();
}

GameObject* SpriteSceneTest::MakeEmpty(ObjectState state)
{
    // Growing the vector moves the unique pointers but not the objects, so pointers handed out
    // earlier stay valid.
    objects.push_back(std::make_unique<GameObject>(state));
    return objects.back().get();
}

GameObject* SpriteSceneTest::Make(glm::vec2 position, glm::vec2 scale, const std::string& alias, int layer,
                                  ObjectState state)
{
    GameObject* object = MakeEmpty(state);
    object->name = alias;
    auto* transform = new Transform();
    object->AddComponent(transform);
    transform->SetScale(scale);
    object->SetPosition(position);
    AddSprite(object, alias, layer);
    return object;
}

Sprite* SpriteSceneTest::AddSprite(GameObject* object, const std::string& alias, int layer)
{
    auto* sprite = new Sprite(0, ShaderId::BasicColor, false, false, layer, alias, 1.0f);
    object->AddComponent(sprite);
    return sprite;
}

void SpriteSceneTest::Destroy(GameObject* object)
{
    // For an object the fixture does not hold, Release returns null and the delete does nothing.
    delete Release(object);
}

GameObject* SpriteSceneTest::Release(GameObject* object)
{
    auto found =
        std::find_if(objects.begin(), objects.end(), [&](const auto& held) { return held.get() == object; });
    if (found == objects.end())
        return nullptr;
    // Ownership is given up before the erase; erasing an owning pointer would delete the object
    // the caller is about to receive.
    GameObject* released = found->release();
    objects.erase(found);
    return released;
}

void SpriteSceneTest::MoveCamera(glm::vec2 position)
{
    CameraSystem::currentCamera->offset = position;
    UpdateCameraMatrices();
}

void SpriteSceneTest::DrawFrame()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    RenderManager().Draw();
}

Rgba SpriteSceneTest::WorldPixel(glm::vec2 world) const
{
    const glm::vec4 screen = WorldToScreenMatrix * glm::vec4(world, 0.0f, 1.0f);
    // Rounding down matters below zero: a screen x of -0.5 becomes -1, outside the target, where a
    // plain cast would give column 0. World (-0.5, 0) with the camera at the origin is screen x
    // 31.5, so column 31.
    return Opaque(Pixel(static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y))));
}

Rgba SpriteSceneTest::GuiPixel(glm::vec2 gui) const
{
    // GUI x 0.25 lands on column 32 + 0.25 * 64 = 48. The edge value 0.5 gives 64, one past the
    // last column.
    const glm::vec4 screen = GuiToScreenMatrix * glm::vec4(gui, 0.0f, 1.0f);
    return Opaque(Pixel(static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y))));
}

std::vector<GameObject*> SpriteSceneTest::DrawnOrder()
{
    std::vector<GameObject*> order;
    // Walks backward to match the drawing order: entries A, B, C come out as C, B, A. ListedLayers
    // walks forward, so the two results run in opposite directions.
    for (auto entry = RenderManager::drawList.rbegin(); entry != RenderManager::drawList.rend(); ++entry)
        order.push_back(entry->second);
    return order;
}

std::vector<int> SpriteSceneTest::ListedLayers()
{
    std::vector<int> layers;
    for (const auto& entry : RenderManager::drawList)
        layers.push_back(entry.first);
    return layers;
}

int SpriteSceneTest::EntriesOf(const GameObject* object)
{
    // Counts entries, not objects, so an object listed twice gives 2. The pointer is only
    // compared, never dereferenced.
    return static_cast<int>(std::count_if(RenderManager::drawList.begin(), RenderManager::drawList.end(),
                                          [&](const auto& entry) { return entry.second == object; }));
}

} // namespace VLMEngine::Testing
