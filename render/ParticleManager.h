#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <glm/vec2.hpp>

#include "engine/EventData.h"
#include "engine/ISystem.h"
#include "render/ParticleEmitter.h"

namespace VLMEngine
{

class SpriteSource;

// One particle as the graphics card reads it, unchanged: 28 bytes of 32-bit floats.
struct ParticleInstance
{
    glm::vec2 position{0.0f, 0.0f}; // world
    glm::vec2 scale{0.0f, 0.0f};    // world units
    float angle = 0.0f;             // radians
    float life = 0.0f;              // remaining seconds
    float type = 0.0f;              // type index, as a float
};
static_assert(sizeof(ParticleInstance) == 28, "the instance attributes read a 28-byte record");

// The part of a particle only the processor needs, at the same index as its instance record.
struct ParticleMotion
{
    glm::vec2 velocity{0.0f, 0.0f};
    glm::vec2 acceleration{0.0f, 0.0f};
    float spin = 0.0f; // radians per second
};

// One look shared by the emitters alike in sheet and appearance, with the number of emitters that
// have it. It takes one of the shader's 16 type slots only once one of its emitters emits, so that
// the looks an emitter passes through while it is read or edited, and the default look of a fresh
// one, never use a slot up.
struct EmitterType
{
    SpriteSource* sheet = nullptr;
    std::string textureName; // the sheet's name, i.e. its alias
    ParticleAppearance appearance;
    int32_t count = 0;
    int32_t slot = -1; // the type index the particles carry; -1 until the first emission
};

// One of the shader's 16 per-type uniform sets. It keeps the sheet and look its particles were born
// with: re-pointing the alias later does not change them, and a slot is handed to another look only
// once none of its particles live on.
struct ParticleTypeSlot
{
    SpriteSource* sheet = nullptr; // null while the slot has never been used since it was freed
    ParticleAppearance appearance;
    bool owned = false; // an EmitterType holds it
};

// Owns every live particle: moves and ages them, removes the dead, uploads them and draws them, each
// with the texture and colours of its type. The types' textures are copied into array textures, one
// per size, so that a draw fetches once per fragment; all particles go in one instanced draw while
// their textures share a size, else in one per run of neighbours that share one, in their order.
class ParticleManager : public ISystem
{
public:
    ParticleManager() : ISystem("ParticleManager") {}

    // Builds the particle program and its instanced quad, looks up the per-type uniforms and empties
    // the particles on every scene change.
    void Init() override;
    // Integrate, then Upload.
    void Update(float dt) override;
    // Every particle, over the sprites, in the order of the array.
    void Draw() override;
    // Forgets the particles, the types and the mesh (MeshManager deletes the mesh).
    void Shutdown() override;

    // Moves and ages every particle by `dt` and removes those whose life has run out; the survivors
    // keep their order.
    static void Integrate(float dt);
    // Sends the instance records to the particle mesh's buffer, which grows to fit and never shrinks.
    static void Upload();
    // Empties both particle arrays; the types stay.
    static void Clear();

    // The emitter joins the type of its look (a new one when none has it) or leaves it; a type left by
    // its last emitter is erased. Leaving a look that has no type changes nothing.
    static void RegisterEmitter(const ParticleEmitter& emitter);
    static void UnregisterEmitter(const ParticleEmitter& emitter);
    static bool SameAppearance(const ParticleAppearance& a, const ParticleAppearance& b);
    // The type of the emitter's look; null when it has none.
    static EmitterType* FindType(const ParticleEmitter& emitter);
    // The type index the emitter's particles carry, handing its type a slot when it has none yet:
    // first one that shows this very look, then a free one, then one whose look no emitter has any
    // more (its last particles are dropped). Raises "Emitter exists without a proper texture" when
    // the emitter has no type and "Well we ran out of textures" when 16 looks are in use.
    static int TypeIndexFor(const ParticleEmitter& emitter);

    static void OnSceneChanging(const EventData& data);

    static constexpr int maxTypes = 16;
    static constexpr int initialBufferBytes = 280000; // 10,000 particles
    static constexpr GLuint firstTextureUnit = 20;

    inline static std::vector<EmitterType> types;
    inline static std::array<ParticleTypeSlot, maxTypes> slots{};
    inline static std::vector<ParticleInstance> instances;
    inline static std::vector<ParticleMotion> motions;
    // The particle mesh's place in MeshManager::meshes; -1 until Init.
    inline static int meshIndex = -1;
};

} // namespace VLMEngine
