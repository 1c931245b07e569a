#pragma once

#include <array>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "data/DropDown.h"
#include "objects/Component.h"

namespace VLMEngine
{

class SpriteSource;

// How the particles of an emitter move: ranges are (minimum, maximum), angles radians.
struct ParticleMotionSettings
{
    glm::vec2 spinRange{0.0f, 0.0f}; // radians per second
    float velocityAngle = 0.0f;
    float velocityAngleDelta = 0.0f; // half-width of the velocity angle range
    glm::vec2 velocityRange{1.0f, 10.0f};
    float accelerationAngle = 0.0f;
    float accelerationAngleDelta = 0.0f;
    glm::vec2 accelerationRange{0.0f, 0.0f};
};

// Where particles are born, how long they live and how big they are.
struct ParticleSpawnSettings
{
    glm::vec2 locationDelta{0.0f, 0.0f}; // width and height of the spawn box
    glm::vec2 lifetimeRange{1.0f, 1.5f}; // seconds
    glm::vec2 baseScale{20.0f, 20.0f};   // world units
    float randomScaleFactor = 1.0f;
    float initialAngle = 0.0f;
    float initialAngleDelta = 0.0f;
    glm::vec2 emissionOffset{0.0f, 0.0f}; // from the owner's position; set when an emission is armed
};

// How much is emitted, and how the emitter itself turns.
struct ParticleEmissionSettings
{
    float emitterAngle = 0.0f;
    float emitterRotationSpeed = 0.0f; // radians per second
    glm::vec2 amountRange{20.0f, 50.0f};
    float emissionTimeSpan = 1.0f; // seconds one emission lasts
};

// What particles look like, beside their texture: the part of an emitter's look that the particle
// shader receives per type. Emitters alike in these and in their sheet share one type.
struct ParticleAppearance
{
    glm::vec4 startColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 endColor{0.0f, 0.0f, 0.0f, 0.0f};
    float startAlpha = 0.0f;
    float endAlpha = 1.0f;
    // The larger end of the lifetime range; stays 0 until that range is set.
    float longestLifetime = 0.0f;

    // The 11 floats in order, compared exactly.
    std::array<float, 11> Floats() const;
    bool operator==(const ParticleAppearance& other) const { return Floats() == other.Floats(); }
};

// The base of the components that emit particles. It knows how to emit, but only while an emission
// is armed, and arming belongs to the subclasses (a burst on a collision or an event, or a stream).
// Particles are handed to ParticleManager as they are born and do not belong to the emitter: they
// live on after it is gone. An emitter is registered with ParticleManager under its look for as long
// as it exists.
class ParticleEmitter : public Component
{
public:
    // Registers the emitter. `sheet` must not be null.
    ParticleEmitter(std::string_view typeName, SpriteSource* sheet, const ParticleMotionSettings& motion,
                    const ParticleSpawnSettings& spawn, const ParticleEmissionSettings& emission,
                    const ParticleAppearance& appearance);
    // A copy of the sheet, the settings and the look, registered once; nothing armed, no carry.
    ParticleEmitter(const ParticleEmitter& other);
    ~ParticleEmitter() override;

    ParticleEmitter* Clone() const override;
    // Emits what the armed emission owes for `dt`.
    void Update(float dt) override;
    // The 22 members shared by every emitter (EmitterMembers).
    const MemberList& GetMembers() override;
    static const MemberList& EmitterMembers();

    // Arms one emission of "Emission Time Span" seconds with a new count drawn from the amount range,
    // from `offset` off the owner's position. A running emission restarts; the carry stays.
    void Arm(glm::vec2 offset);

    // Appends `n` particles of type `typeIndex` around `spawnPoint` to ParticleManager's arrays, each
    // from ten draws of the random engine; `angleOffset` turns their angle and velocity.
    void GenerateParticles(int n, int typeIndex, float angleOffset, glm::vec2 spawnPoint) const;

    // -- Setters of the members with rules (the rest are stored as given) -------------------------

    // The sheet of the chosen alias, made with one cell when its file has none; the sheet stays when
    // nothing valid is chosen or the alias is not in the table.
    void SetTexture(const DropDown& choice);
    DropDown GetTexture() const;
    void SetStartColor(glm::vec4 color);
    void SetEndColor(glm::vec4 color);
    void SetStartAlpha(float value);
    void SetEndAlpha(float value);
    // Lifetimes are drawn between the two ends in either order; the longest lifetime is the larger.
    void SetLifetimeRange(glm::vec2 range);
    void SetRandomScaleFactor(float factor);   // below 0 is stored as 0
    void SetEmitterRotationSpeed(float speed); // 0 also stands the emitter's rotation at 0
    void SetAmountRange(glm::vec2 range);      // each end below 0 is stored as 0
    // Below 0 is stored as 0. An armed emission never has more time left than one span.
    void SetEmissionTimeSpan(float span);

    SpriteSource* GetSheet() const { return sheet; }
    const ParticleAppearance& GetAppearance() const { return appearance; }

    // -- Data -------------------------------------------------------------------------------------

    // The most particles one update emits, whatever the settings and the frame time.
    static constexpr int maxParticlesPerUpdate = 10000;

    float timeLeft = 0.0f; // of the armed emission; nothing is emitted unless above 0
    float carry = 0.0f;    // the fraction of a particle owed from earlier updates
    float count = 0.0f;    // particles over one whole span, drawn when armed
    ParticleMotionSettings motion;
    ParticleSpawnSettings spawn;
    ParticleEmissionSettings emission;
    float rotation = 0.0f; // radians, in [0, 2 pi)

private:
    // Every change of the look goes through here: the emitter leaves its type and joins the new one.
    template <typename Change>
    void ChangeLook(Change change);

    SpriteSource* sheet = nullptr; // never null; sheets live for the run
    ParticleAppearance appearance;
};

} // namespace VLMEngine
