#include "render/ParticleManager.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/Events.h"
#include "render/CoordinateSpaces.h"
#include "render/GlContext.h"
#include "render/GlErrors.h"
#include "render/InstancedMesh.h"
#include "render/MeshManager.h"
#include "render/ShaderManager.h"
#include "render/SpriteSource.h"
#include "render/Texture.h"
#include "render/TextureManager.h"

namespace VLMEngine
{

namespace
{

struct TypeUniforms
{
    GLint texture = -1;
    GLint colors = -1;
    GLint alphasAndTime = -1;
    GLint layer = -1;
};

// One array texture for the types' textures of one size and filtering, a layer each: the fragment
// program fetches from the array bound for its draw, once per fragment.
struct LayerArray
{
    int width = 0;
    int height = 0;
    GLenum minFilter = GL_LINEAR;
    GLenum magFilter = GL_LINEAR;
    GLuint handle = 0;
    int layers = 0;
};

// Where a slot's texture sits among the arrays; array -1 while the slot has no texture.
struct SlotLayer
{
    int array = -1;
    int layer = 0;
};

// Consecutive particles whose textures share an array, drawn in one instanced draw.
struct Run
{
    int array = -1;
    GLuint first = 0;
    GLsizei count = 0;
};

// The unit the array of a draw is bound to, past the types' own units.
constexpr GLuint layersUnit = ParticleManager::firstTextureUnit + ParticleManager::maxTypes;

ShaderProgram* program = nullptr;
InstancedMesh* mesh = nullptr;
std::array<TypeUniforms, ParticleManager::maxTypes> uniforms;
GLint layersLocation = -1;
EventHandle sceneChanging;

std::vector<LayerArray> arrays;
std::array<SlotLayer, ParticleManager::maxTypes> slotLayers{};
// The textures the arrays were fed from, per slot (0 for none). Textures live until the texture
// manager shuts down, so the same handle means the same picture for as long as this system runs.
std::array<GLuint, ParticleManager::maxTypes> fedFrom{};
std::vector<Run> runs;
size_t uploadedCount = 0;

void DeleteArrays()
{
    for (LayerArray& array : arrays)
        if (array.handle != 0)
            glDeleteTextures(1, &array.handle);
    arrays.clear();
    slotLayers = {};
    fedFrom = {};
}

// Copies each slot's texture into a layer of the array of its size and filtering, rebuilding the
// arrays only when the slots' textures changed since the last draw. `textures` holds each slot's
// texture, null for a slot without one.
void FeedArrays(const std::array<const Texture*, ParticleManager::maxTypes>& textures)
{
    std::array<GLuint, ParticleManager::maxTypes> handles{};
    for (size_t i = 0; i < textures.size(); ++i)
        handles[i] = textures[i] != nullptr ? textures[i]->handle : 0;
    if (handles == fedFrom)
        return;

    DeleteArrays();
    for (size_t i = 0; i < textures.size(); ++i)
    {
        const Texture* texture = textures[i];
        if (texture == nullptr || texture->handle == 0)
            continue;
        // Looks on one texture share its layer.
        const auto same =
            std::find(handles.begin(), handles.begin() + static_cast<std::ptrdiff_t>(i), handles[i]);
        if (same != handles.begin() + static_cast<std::ptrdiff_t>(i))
        {
            slotLayers[i] = slotLayers[static_cast<size_t>(same - handles.begin())];
            continue;
        }
        auto found = std::find_if(arrays.begin(), arrays.end(),
                                  [&](const LayerArray& array)
                                  {
                                      return array.width == texture->width &&
                                             array.height == texture->height &&
                                             array.minFilter == texture->minFilter &&
                                             array.magFilter == texture->magFilter;
                                  });
        if (found == arrays.end())
            found = arrays.insert(arrays.end(), LayerArray{texture->width, texture->height,
                                                           texture->minFilter, texture->magFilter, 0, 0});
        slotLayers[i] = {static_cast<int>(found - arrays.begin()), found->layers++};
    }
    for (LayerArray& array : arrays)
    {
        glCreateTextures(GL_TEXTURE_2D_ARRAY, 1, &array.handle);
        // Every texture is a single level of RGBA8, so a layer is a plain copy of it.
        glTextureStorage3D(array.handle, 1, GL_RGBA8, array.width, array.height, array.layers);
        glTextureParameteri(array.handle, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTextureParameteri(array.handle, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTextureParameteri(array.handle, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(array.minFilter));
        glTextureParameteri(array.handle, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(array.magFilter));
    }
    for (size_t i = 0; i < textures.size(); ++i)
    {
        const SlotLayer& place = slotLayers[i];
        if (place.array < 0 || std::find(handles.begin(), handles.begin() + static_cast<std::ptrdiff_t>(i),
                                         handles[i]) != handles.begin() + static_cast<std::ptrdiff_t>(i))
            continue;
        const LayerArray& array = arrays[static_cast<size_t>(place.array)];
        glCopyImageSubData(handles[i], GL_TEXTURE_2D, 0, 0, 0, 0, array.handle, GL_TEXTURE_2D_ARRAY, 0, 0, 0,
                           place.layer, array.width, array.height, 1);
    }
    fedFrom = handles;
}

// Splits the first `count` particles into runs of neighbours whose textures share an array, in
// their order: one run unless the live types' textures differ in size.
void BuildRuns(size_t count)
{
    runs.clear();
    const auto& instances = ParticleManager::instances;
    for (size_t i = 0; i < count; ++i)
    {
        const int slot = static_cast<int>(instances[i].type);
        const int array =
            slot >= 0 && slot < ParticleManager::maxTypes ? slotLayers[static_cast<size_t>(slot)].array : -1;
        if (runs.empty() || runs.back().array != array)
            runs.push_back({array, static_cast<GLuint>(i), 0});
        ++runs.back().count;
    }
}

bool SameLook(const EmitterType& type, const ParticleEmitter& emitter)
{
    return type.sheet == emitter.GetSheet() &&
           ParticleManager::SameAppearance(type.appearance, emitter.GetAppearance());
}

std::vector<EmitterType>::iterator FindLook(const ParticleEmitter& emitter)
{
    return std::find_if(ParticleManager::types.begin(), ParticleManager::types.end(),
                        [&](const EmitterType& type) { return SameLook(type, emitter); });
}

// Removes every particle of type slot `slot`, keeping the order of the rest.
void DropParticlesOf(int slot)
{
    auto& instances = ParticleManager::instances;
    auto& motions = ParticleManager::motions;
    // Compacts in place: `kept` never passes `i`, so nothing is overwritten before it is read.
    // Types 0, 2, 0, 1 without slot 0 become 2, 1, with the motions moved alike.
    size_t kept = 0;
    for (size_t i = 0; i < instances.size(); ++i)
    {
        if (static_cast<int>(instances[i].type) == slot)
            continue;
        instances[kept] = instances[i];
        motions[kept] = motions[i];
        ++kept;
    }
    instances.resize(kept);
    motions.resize(kept);
}

// Which slots still have particles alive.
std::array<bool, ParticleManager::maxTypes> SlotsInUse()
{
    std::array<bool, ParticleManager::maxTypes> inUse{};
    for (const ParticleInstance& particle : ParticleManager::instances)
    {
        const int slot = static_cast<int>(particle.type);
        if (slot >= 0 && slot < ParticleManager::maxTypes)
            inUse[static_cast<size_t>(slot)] = true;
    }
    return inUse;
}

} // namespace

// -- The system ---------------------------------------------------------------------------------

void ParticleManager::Init()
{
    types.reserve(64);
    // Arrays of an earlier run belonged to a context that may be gone.
    arrays.clear();
    slotLayers = {};
    fedFrom = {};
    runs.clear();
    uploadedCount = 0;
    sceneChanging = Events::Subscribe("Scenemanager is changing", &ParticleManager::OnSceneChanging);
    if (!OpenGlReady())
        return;

    ClearGlErrors();
    program = ShaderManager::CreateProgram(
        ShaderId::InstancedParticles,
        {"../lib/Shaders/instanced-particles.vert", "../lib/Shaders/instanced-particles.frag"});

    mesh = new InstancedMesh({{0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}},
                             {{1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}}, {1, 0, 2, 3},
                             GL_TRIANGLE_STRIP, initialBufferBytes);

    program->Use();
    for (int i = 0; i < maxTypes; ++i)
    {
        const std::string index = "[" + std::to_string(i) + "]";
        uniforms[static_cast<size_t>(i)] = {
            glGetUniformLocation(program->handle, ("textures_" + index).c_str()),
            glGetUniformLocation(program->handle, ("emitters_" + index + ".colors_").c_str()),
            glGetUniformLocation(program->handle, ("emitters_" + index + ".alphas_and_time_").c_str()),
            glGetUniformLocation(program->handle, ("emitters_" + index + ".layer_").c_str())};
    }
    layersLocation = glGetUniformLocation(program->handle, "layers_");

    glBindVertexArray(mesh->vao);
    mesh->SetInstanceAttributeVec2(2, offsetof(ParticleInstance, position));
    mesh->SetInstanceAttributeVec2(3, offsetof(ParticleInstance, scale));
    mesh->SetInstanceAttributeFloat(4, offsetof(ParticleInstance, angle));
    mesh->SetInstanceAttributeFloat(6, offsetof(ParticleInstance, life));
    mesh->SetInstanceAttributeFloat(5, offsetof(ParticleInstance, type));
    glBindVertexArray(0);
    glUseProgram(0);

    meshIndex = static_cast<int>(MeshManager::meshes.size());
    MeshManager::meshes.push_back(mesh);
}

void ParticleManager::Update(float dt)
{
    Integrate(dt);
    Upload();
}

void ParticleManager::Draw()
{
    if (mesh == nullptr || program == nullptr || instances.empty())
        return;

    // The frame's clear has emptied the depth buffer, and nothing drawn before the particles writes
    // depth (depth testing is off outside this draw).
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    program->Use();
    program->SetUniformMat4("projection", WorldToNdcMatrix);
    std::array<const Texture*, maxTypes> textures{};
    for (size_t i = 0; i < slots.size(); ++i)
    {
        const ParticleTypeSlot& slot = slots[i];
        if (slot.sheet == nullptr)
            continue;
        const ParticleAppearance& look = slot.appearance;
        const float colors[8] = {look.startColor.r, look.startColor.g, look.startColor.b, look.startColor.a,
                                 look.endColor.r,   look.endColor.g,   look.endColor.b,   look.endColor.a};
        glUniformMatrix2x4fv(uniforms[i].colors, 1, GL_FALSE, colors);
        glUniform3f(uniforms[i].alphasAndTime, look.startAlpha, look.endAlpha, look.longestLifetime);
        BindTexture(slot.sheet->textureKey, uniforms[i].texture, firstTextureUnit + static_cast<GLuint>(i));
        auto found = TextureManager::textures.find(slot.sheet->textureKey);
        if (found != TextureManager::textures.end())
            textures[i] = found->second.get();
    }
    FeedArrays(textures);
    for (size_t i = 0; i < slots.size(); ++i)
        glUniform1f(uniforms[i].layer, static_cast<float>(slotLayers[i].layer));

    // Only what the last upload sent is in the buffer.
    BuildRuns(std::min(instances.size(), uploadedCount));
    glUniform1i(layersLocation, static_cast<GLint>(layersUnit));
    glBindVertexArray(mesh->vao);
    for (const Run& run : runs)
    {
        if (run.array < 0)
            continue; // particles of a slot without a texture: nothing to show them with
        glBindTextureUnit(layersUnit, arrays[static_cast<size_t>(run.array)].handle);
        glDrawElementsInstancedBaseInstance(mesh->drawMode, mesh->IndexCount(), GL_UNSIGNED_SHORT, nullptr,
                                            run.count, run.first);
    }
    glBindVertexArray(0);
    glBindTextureUnit(layersUnit, 0);

    glDisable(GL_DEPTH_TEST);
    glUseProgram(0);
}

void ParticleManager::Shutdown()
{
    Events::Unsubscribe(std::exchange(sceneChanging, EventHandle{}));
    Clear();
    types.clear();
    slots = {};
    if (mesh != nullptr)
        DeleteArrays();
    runs.clear();
    uploadedCount = 0;
    // The mesh is MeshManager's to delete, which shuts down later.
    mesh = nullptr;
    program = nullptr;
    meshIndex = -1;
}

// -- Particles ----------------------------------------------------------------------------------

void ParticleManager::Integrate(float dt)
{
    size_t kept = 0;
    const size_t total = instances.size();
    for (size_t i = 0; i < total; ++i)
    {
        ParticleInstance& particle = instances[i];
        ParticleMotion& motion = motions[i];
        // The position uses the velocity from before this step: at velocity 10, acceleration 4 and
        // dt 0.5 it moves by 5, and the velocity becomes 12 for the next step.
        particle.position += motion.velocity * dt;
        motion.velocity += motion.acceleration * dt;
        particle.life -= dt;
        particle.angle += motion.spin * dt;
        if (particle.life <= 0.0f)
            continue;
        if (kept != i)
        {
            instances[kept] = particle;
            motions[kept] = motion;
        }
        ++kept;
    }
    instances.resize(kept);
    motions.resize(kept);
}

void ParticleManager::Upload()
{
    if (mesh == nullptr)
        return;
    const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(ParticleInstance));
    uploadedCount = instances.size();
    InstanceBufferObject& buffer = mesh->instanceBuffer;
    glBindBuffer(GL_ARRAY_BUFFER, buffer.name);
    if (buffer.size >= bytes)
    {
        if (bytes > 0)
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
    }
    else
    {
        glBufferData(GL_ARRAY_BUFFER, bytes, instances.data(), GL_DYNAMIC_DRAW);
        buffer.size = static_cast<int>(bytes);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ParticleManager::Clear()
{
    instances.clear();
    motions.clear();
    // Slots that no look holds any more have nothing left to draw.
    for (ParticleTypeSlot& slot : slots)
        if (!slot.owned)
            slot = {};
}

void ParticleManager::OnSceneChanging(const EventData&)
{
    // Particles do not belong to their emitters, so without this they would fly on into the next
    // scene.
    Clear();
}

// -- Types --------------------------------------------------------------------------------------

bool ParticleManager::SameAppearance(const ParticleAppearance& a, const ParticleAppearance& b)
{
    return a == b;
}

EmitterType* ParticleManager::FindType(const ParticleEmitter& emitter)
{
    // The pointer leads into `types` and holds until an emitter registers or leaves, as either can
    // move the entries.
    auto found = FindLook(emitter);
    return found == types.end() ? nullptr : &*found;
}

void ParticleManager::RegisterEmitter(const ParticleEmitter& emitter)
{
    auto found = FindLook(emitter);
    if (found != types.end())
    {
        ++found->count;
        return;
    }
    EmitterType type;
    type.sheet = emitter.GetSheet();
    type.textureName = emitter.GetSheet() != nullptr ? emitter.GetSheet()->name : std::string();
    type.appearance = emitter.GetAppearance();
    type.count = 1;
    types.push_back(std::move(type));
}

void ParticleManager::UnregisterEmitter(const ParticleEmitter& emitter)
{
    auto found = FindLook(emitter);
    if (found == types.end())
        return;
    if (--found->count > 0)
        return;
    // The slot keeps the look for the particles still flying; it is free for another once they are
    // gone.
    if (found->slot >= 0)
        slots[static_cast<size_t>(found->slot)].owned = false;
    types.erase(found);
}

int ParticleManager::TypeIndexFor(const ParticleEmitter& emitter)
{
    EmitterType* type = FindType(emitter);
    if (type == nullptr)
        throw std::runtime_error("Emitter exists without a proper texture");
    if (type->slot >= 0)
        return type->slot;

    const auto take = [&](size_t index)
    {
        slots[index] = {type->sheet, type->appearance, true};
        type->slot = static_cast<int32_t>(index);
        return type->slot;
    };
    // A slot left by this very look still draws its particles right.
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].owned && slots[i].sheet == type->sheet &&
            SameAppearance(slots[i].appearance, type->appearance))
            return take(i);
    // Needs a pass over all particles, so it waits until the cheaper choices fail. If slot 1 is
    // ownerless but still has particles and slot 2 is ownerless and idle, slot 2 is taken; with
    // slot 2 owned and no other free, slot 1 is emptied and reused.
    const std::array<bool, maxTypes> inUse = SlotsInUse();
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].owned && !inUse[i])
            return take(i);
    // Every slot is held or still drawing: the oldest particles of a look nobody has any more give way,
    // rather than be drawn with another look.
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].owned)
        {
            DropParticlesOf(static_cast<int>(i));
            return take(i);
        }
    // Reached when each slot belongs to a registered look: with maxTypes looks holding slots, the
    // next look that has particles to show ends here.
    throw std::runtime_error("Well we ran out of textures");
}

} // namespace VLMEngine
