#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <GL/glew.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "objects/Component.h"
#include "render/RenderManager.h"
#include "render/ShaderManager.h"

namespace VLMEngine
{

class ShaderProgram;
class SpriteSource;

// Makes its object visible: draws one cell of a sprite sheet on a mesh (the unit quad by default),
// placed by the object's Transform, tinted, faded, flipped, and shaken by effect values that other
// components write every frame. While its object is active the Sprite keeps an entry for it in
// RenderManager's draw list; only objects listed there are drawn.
class Sprite : public Component
{
public:
    // The registry's default form is the one without arguments. The mesh's draw mode and index count
    // are copied now; the sheet is the existing one for `sheetAlias`. Raises when the mesh, the program
    // or the sheet does not exist (the alias lookup raises std::out_of_range for an unknown alias).
    explicit Sprite(int meshIndex = 0, ShaderId shader = ShaderId::BasicColor, bool flipX = false,
                    bool flipY = false, int32_t drawLayer = 0, const std::string& sheetAlias = "_Default",
                    float alpha = 1.0f);

    // A copy of every field, without owner and without a draw-list entry.
    Sprite(const Sprite& other) = default;

    // Lists the owner when it is active.
    void Init() override;
    // Takes the Sprite's draw-list entry away.
    void Shutdown(GameObject* owner) override;
    // Leaves the draw list when the owner stops being active, joins it when the owner becomes active.
    void OnStateChanged(ObjectState previous) override;
    Sprite* Clone() const override;
    // Resets the effect values: they last until the next update, so whoever shakes a sprite writes
    // them every frame.
    void Update(float dt) override;
    // One draw call with the sprite's program; the owner's Transform places it (an owner without one
    // draws the mesh as it is, in the world).
    void Draw() override;
    // "Color", "Offset", "Texture", "Draw Layer", "Alpha", "X Axis-Flip", "Y Axis-Flip",
    // "Rotation Shake Anchor".
    const MemberList& GetMembers() override;

    // Stores the layer. When this is the owner's first Sprite, the owner's draw-list entries move
    // under the new layer (after those already there); the layers of later Sprites key nothing.
    void SetDrawLayer(int32_t layer);
    int32_t GetDrawLayer() const { return drawLayer; }

    // True while the Sprite holds an entry in the draw list.
    bool IsListed() const { return drawEntry.listed; }

    // -- Data -------------------------------------------------------------------------------------

    int meshIndex = 0; // index into MeshManager::meshes
    GLenum drawMode = GL_TRIANGLE_STRIP;
    int indexCount = 0;
    ShaderProgram* program = nullptr; // never null; programs live for the run
    // The sheet drawn from; never null. Animations and gameplay replace it; sheets live for the run.
    SpriteSource* source = nullptr;
    int frame = 0;
    glm::vec4 color{0.0f}; // blended over the texture by its alpha: (0, 0, 0, 0) leaves it as it is
    float alpha = 1.0f;
    bool flipX = false;
    bool flipY = false;
    glm::vec2 offset{0.0f};       // world units; not applied to GUI objects
    glm::vec2 effectOffset{0.0f}; // added to the offset until the next update
    glm::vec2 effectScale{1.0f};  // applied last, until the next update
    double effectRotation = 0.0;  // radians about the anchor, until the next update
    // Pivot of the effect rotation in the mesh's own coordinates (inside the Transform's matrix).
    glm::vec2 rotationShakeAnchor{0.0f};

private:
    friend class RenderManager;
    friend class SpriteBatch;

    // The model matrix and the projection Draw sets, with the owner's Transform brought up to date;
    // true for a GUI object.
    bool Placement(glm::mat4& model, glm::mat4& projection) const;

    // Whether this Sprite holds an entry in RenderManager::drawList, and the layer it is under. A
    // copied Sprite starts without: the entry belongs to the original.
    struct DrawEntry
    {
        DrawEntry() = default;
        DrawEntry(const DrawEntry&) {}
        DrawEntry& operator=(const DrawEntry&) = delete;
        bool listed = false;
        int32_t layer = 0;
    };

    // Whether the owner's other components all draw nothing, as RenderManager last found it, and
    // the owner's component list version and the number of known silent types it found it at.
    struct PlainCheck
    {
        uint64_t listVersion = 0;
        size_t silentTypes = 0;
        bool plain = false;
    };

    int32_t drawLayer = 0;
    DrawEntry drawEntry;
    mutable PlainCheck plainCheck;
};

} // namespace VLMEngine
