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
// one draw with the batching program. Each sprite's matrix, colour, cell and alpha is a record of a
// storage buffer; the draw repeats the mesh's own indices once per sprite, each copy offset to the
// sprite's vertex numbers and ended by the restart index, and the vertex stage finds the record and
// the mesh's corner from the vertex number. Every sprite is thus its own strip, rasterised as its own
// draw would be: what a batched sprite shows is exactly what its own Draw shows, including the
// sheet's frame being set to the sprite's. (Per-instance attributes would give the same picture, but
// the software rasteriser runs its vertex pipeline once per instance, which costs more than the
// draws it saves.)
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
    // A new draw pass: as Interrupt, and the mesh's indices are read again at the next batch.
    void BeginPass();

    // Sprites drawn and draws issued since the last ResetCounts.
    int64_t spritesDrawn = 0;
    int64_t drawsIssued = 0;
    void ResetCounts() { spritesDrawn = drawsIssued = 0; }

private:
    // One sprite as the batching program's vertex stage reads it: a record of its storage buffer,
    // padded to the buffer layout's 16-byte step.
    struct Instance
    {
        glm::mat4 transformation;
        float color[4];
        float cell[4]; // offset, then scale
        float alpha;
        float padding[3];
    };
    static_assert(sizeof(Instance) == 28 * sizeof(float));

    void MakeObjects();
    // Reads the mesh's indices, for the index list of the batch.
    void UseMesh(int meshIndex);
    // Makes the index list hold `count` copies of the mesh's indices, each for the next sprite's
    // vertices and each ending its strip.
    void FillIndices(size_t count);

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

    std::vector<uint32_t> meshIndices;
    int meshVertexCount = 0;
    size_t indexedSprites = 0; // sprites the index buffer holds indices for

    GLuint vao = 0;
    GLuint instanceBuffer = 0;
    GLuint indexBuffer = 0;
};

} // namespace VLMEngine
