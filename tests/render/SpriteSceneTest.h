#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "SheetTest.h"
#include "objects/GameObject.h"
#include "render/RenderManager.h"
#include "render/Sprite.h"

namespace VLMEngine::Testing
{

// GL tests of sprites in a small scene: a 64 x 32 target seen through a camera 32 world units high
// at the world origin, so that one world unit is one pixel and world (0, 0) is pixel (32, 16); GUI
// (0, 0) is the same pixel, and GUI (0.5, 0.5) the top-right corner. The alias table has "_Default"
// (a white easy.png) and one alias per test colour ("red", "green", "blue", "white", "yellow"), each
// a one-pixel image with its one-cell sheet made. Blending is on and the draw list is empty at the start and
// end of every test.
class SpriteSceneTest : public SheetTest
{
protected:
    static constexpr int width = 64;
    static constexpr int height = 32;

    void SetUp() override;
    void TearDown() override;

    // An object of the fixture (deleted at the end of the test unless taken with Release) with a
    // Transform of the given scale at `position`, and a Sprite of the alias on `layer`.
    GameObject* Make(glm::vec2 position, glm::vec2 scale, const std::string& alias, int layer = 0,
                     ObjectState state = ObjectState::Active);
    // An object of the fixture with no component.
    GameObject* MakeEmpty(ObjectState state = ObjectState::Active);
    // A Sprite of the alias on `layer`, attached to `object`.
    static Sprite* AddSprite(GameObject* object, const std::string& alias, int layer);
    // Deletes one of the fixture's objects now.
    void Destroy(GameObject* object);
    // Takes an object away from the fixture: the caller deletes it.
    GameObject* Release(GameObject* object);

    // Moves the camera and rebuilds the camera-dependent matrices.
    static void MoveCamera(glm::vec2 position);

    // Clears the target to black and runs RenderManager's Draw pass.
    void DrawFrame();
    // The target's colour at a world or a GUI point, alpha ignored.
    Rgba WorldPixel(glm::vec2 world) const;
    Rgba GuiPixel(glm::vec2 gui) const;

    // The objects of the draw list in the order drawn (from the last entry to the first), and their
    // layers in list order.
    static std::vector<GameObject*> DrawnOrder();
    static std::vector<int> ListedLayers();
    // How many entries hold `object`.
    static int EntriesOf(const GameObject* object);

    static constexpr Rgba yellow{255, 255, 0, 255};

private:
    std::vector<std::unique_ptr<GameObject>> objects;
};

// The colour name of an alias of the fixture, for messages.
std::string ColourName(const Rgba& colour);

} // namespace VLMEngine::Testing
