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
// one draw with a batching program. Each sprite's matrix, colour, cell and alpha is a record of a
// storage buffer; the draw repeats the triangles of the mesh once per sprite, offset to the sprite's
// vertex numbers, and the vertex stage finds the record and the mesh's corner from the vertex
// number. Every sprite is thus made of the same triangles its own draw would give, computed the same
// way: what a batched sprite shows is exactly what its own Draw shows, including the sheet's frame
// being set to the sprite's. (Per-instance attributes would give the same picture, but the software
// rasteriser runs its vertex pipeline once per instance, which costs more than the draws it saves;
// strips cut by the restart index cost it a pipeline run per strip.)
//
// A batch whose sprites all show their whole texture (cell offset 0 and scale 1) is drawn by a
// program that samples the texture coordinate as it is, and when they are also untinted and opaque
// (a colour of alpha 0, alpha 1), by one that only samples the texture: the full colouring gives
// exactly the same for such sprites, and the flat values these programs leave out are what costs the
// rasteriser most per triangle.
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
    // A new draw pass: as Interrupt, and the mesh's triangles are listed again at the next batch.
    void BeginPass();

    // Whether a mesh drawn with `mode` can go out in a batch (its triangles can be listed).
    static bool CanBatch(GLenum mode);

    // For a sprite of the sprite program, whose fragments have the texel's alpha times the sprite's
    // alpha and the texel's colour mixed with a tint: whether each fragment has alpha 0, so that
    // source-alpha blending leaves the target exactly as it was (a tint that is not finite could make
    // the colour undefined, so it counts as showing).
    static bool ShowsNothing(const Sprite& sprite);
    // Whether each fragment has alpha 1 and a finite colour, so that source-alpha blending writes
    // exactly the fragment: full alpha on a texture whose every pixel is opaque.
    static bool CoversOpaquely(const Sprite& sprite);
    // Whether the context blends as the game's fixed state has it: on, adding the source weighed by
    // its alpha to the target weighed by one minus it, for colour and alpha alike. Only then does a
    // fragment of alpha 0 leave the target as it is and one of alpha 1 write itself.
    static bool BlendsBySourceAlpha();

    // Sprites drawn and draws issued since the last ResetCounts; of the draws, those that only
    // sampled the texture, and those that coloured the whole texture.
    int64_t spritesDrawn = 0;
    int64_t drawsIssued = 0;
    int64_t textureOnlyDraws = 0;
    int64_t wholeTextureDraws = 0;
    // Of the draws, those written without blending; and the sprites left out for showing nothing.
    int64_t opaqueDraws = 0;
    int64_t spritesSkipped = 0;
    void ResetCounts()
    {
        spritesDrawn = drawsIssued = textureOnlyDraws = wholeTextureDraws = opaqueDraws = spritesSkipped = 0;
    }

private:
    // One sprite as the batching programs' vertex stage reads it: a record of its storage buffer,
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
    // Makes `next` the current program, with the mesh's vertex count and the texture unit set.
    void UseProgram(ShaderProgram* next);
    // Lists the mesh's triangles, for the index list of the batch.
    void UseMesh(int meshIndex);
    // Makes the index list hold `count` copies of the mesh's triangles, each for the next sprite's
    // vertices.
    void FillIndices(size_t count);
    // The record buffer for the next batch of this pass (see Flush).
    GLuint NextRecordBuffer();

    std::vector<Instance> instances;

    // What the gathered sprites share.
    int meshIndex = -1;
    const SpriteSource* source = nullptr;
    bool gui = false;
    glm::mat4 projection{1.0f};
    // Whether every gathered sprite shows its whole texture, and whether every one leaves the texel
    // untinted and opaque.
    bool wholeTexture = true;
    bool untinted = true;
    // Whether every gathered sprite covers its pixels opaquely (see CoversOpaquely).
    bool opaque = true;
    // Whether the context blends by source alpha (see BlendsBySourceAlpha); -1 when not looked at
    // since the last Interrupt.
    int blendsBySourceAlpha = -1;
    bool BlendsBySourceAlphaNow();

    // GL state this batch set and that still holds, until Interrupt. `current` is null when no
    // batching program is current.
    ShaderProgram* current = nullptr;
    GLuint boundTexture = 0;
    std::string boundKey;
    int attachedMesh = -1;

    std::vector<uint32_t> meshTriangles; // three corners per triangle
    int meshVertexCount = 0;
    size_t indexedSprites = 0; // sprites the index buffer holds indices for

    GLuint vao = 0;
    GLuint indexBuffer = 0;
    // One record buffer per batch of a pass, used again by the same batch of the next pass.
    std::vector<GLuint> recordBuffers;
    size_t recordBuffersUsed = 0;
};

} // namespace VLMEngine
