#pragma once

#include <cstdint>
#include <forward_list>

#include <glm/mat4x4.hpp>

#include "engine/ISystem.h"

namespace VLMEngine
{

class SpriteSource;

// One after-image: how a Sprite was drawn at the moment it was taken.
struct AfterImageSnapshot
{
    glm::mat4 transform{1.0f}; // the object's Transform matrix then
    int meshIndex = 0;         // in MeshManager::meshes
    int drawMode = 0;
    int indexCount = 0;
    SpriteSource* sheet = nullptr; // sheets live for the run
    int frame = 0;
    float alpha = 1.0f; // the AfterImage's alpha times the Sprite's
    bool flipX = false;
    bool flipY = false;
    float lifetime = 0.0f;
    float age = 0.0f;
};

// Owns the after-images: ages them, draws them over the sprites and particles with the after-image
// program, and drops each when its lifetime is over. They outlive their objects and scene changes,
// so a trail fades out on its own. Being the last system to draw the world, it then has the draw
// list's GUI objects drawn over all of it.
class AfterImageManager : public ISystem
{
public:
    AfterImageManager() : ISystem("AfterImageManager") {}

    // Points the after-image program's noise sampler at the noise texture's unit.
    void Init() override;
    // Ages every snapshot by `dt` and drops those whose age has reached their lifetime.
    void Update(float dt) override;
    // Every snapshot, newest first, then the GUI objects of the draw list (RenderManager::DrawGui).
    void Draw() override;
    // Forgets every snapshot.
    void Shutdown() override;

    // Newest first.
    inline static std::forward_list<AfterImageSnapshot> snapshots;

private:
    static void DrawSnapshots();
};

} // namespace VLMEngine
