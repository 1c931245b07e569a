#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <glm/mat4x4.hpp>

namespace VLMEngine
{

class ShaderProgram;
class Sprite;
class SpriteSource;

// Gathers consecutive plain sprites that share mesh, sheet texture and projection, and draws them in
// one instanced draw with the batching program, each sprite's matrix, colour, cell and alpha as an
// instance record. What a batched sprite shows is exactly what its own Draw shows, including the
// sheet's frame being set to the sprite's.
//
// The GL objects are made on first use and kept for the run, like the programs; every call needs
// the OpenGL context to be current.
class SpriteBatch
{
public:
    // Adds the sprite, drawing what was gathered first when the sprite does not fit with it.
    void Add(const Sprite& sprite);
    // Draws what was gathered, if anything.
    void Flush();
    // Other drawing code is about to run: draws what was gathered and leaves no program current,
    // and forgets the state set so far (the other code may change any of it).
    void Interrupt();

    // Instances drawn and draws issued since the last ResetCounts.
    int64_t instancesDrawn = 0;
    int64_t drawsIssued = 0;
    void ResetCounts() { instancesDrawn = drawsIssued = 0; }

private:
    // One sprite as the batching program's vertex stage reads it (locations 2 to 8).
    struct Instance
    {
        glm::mat4 transformation;
        float color[4];
        float cell[4]; // offset, then scale
        float alpha;
    };
    static_assert(sizeof(Instance) == 25 * sizeof(float));

    void MakeObjects();
    // Puts the mesh's vertices and indices under the batch's vertex array.
    void UseMesh(int meshIndex);

    std::vector<Instance> instances;

    // What the gathered sprites share.
    int meshIndex = -1;
    const SpriteSource* source = nullptr;
    bool gui = false;
    glm::mat4 projection{1.0f};

    // GL state this batch set and that still holds, until Interrupt.
    ShaderProgram* program = nullptr;
    bool programCurrent = false;
    GLuint boundTexture = 0;
    std::string boundKey;
    int attachedMesh = -1;

    GLuint vao = 0;
    GLuint instanceBuffer = 0;
};

} // namespace VLMEngine
