/*
 * Turns an armed emission into particles, a share per frame. Arm sets the time left and draws a
 * count; Update then works out how many particles the frame owes, keeps the fraction for later,
 * asks ParticleManager for the slot of the emitter's look and appends the particles through
 * GenerateParticles. The sheet and the appearance together are the look under which the emitter is
 * counted in ParticleManager, so after construction they change through ChangeLook alone. The
 * member list gives the settings by name, sending those with rules through their setters.
 */
#include "render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/common.hpp>

#include "data/NeoMember.h"
#include "objects/GameObject.h"
#include "render/ParticleManager.h"
#include "render/RandomEngine.h"
#include "render/SpriteSource.h"
#include "render/SpriteSourceManager.h"
#include "render/TextureManager.h"

namespace VLMEngine
{

// Equality of looks rests on this list, so a field added to the struct has to be added here too;
// otherwise two emitters that differ in it would share one type and be drawn alike.
std::array<float, 11> ParticleAppearance::Floats() const
{
    return {startColor.r, startColor.g, startColor.b, startColor.a, endColor.r,     endColor.g,
            endColor.b,   endColor.a,   startAlpha,   endAlpha,     longestLifetime};
}

ParticleEmitter::ParticleEmitter(std::string_view typeName, SpriteSource* sheet,
                                 const ParticleMotionSettings& motion, const ParticleSpawnSettings& spawn,
                                 const ParticleEmissionSettings& emission,
                                 const ParticleAppearance& appearance)
    : Component(typeName), motion(motion), spawn(spawn), emission(emission), sheet(sheet),
      appearance(appearance)
{
    ParticleManager::RegisterEmitter(*this);
}

ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
    : Component(other), motion(other.motion), spawn(other.spawn), emission(other.emission),
      sheet(other.sheet), appearance(other.appearance)
{
    ParticleManager::RegisterEmitter(*this);
}

ParticleEmitter::~ParticleEmitter()
{
    ParticleManager::UnregisterEmitter(*this);
}

ParticleEmitter* ParticleEmitter::Clone() const
{
    return new ParticleEmitter(*this);
}

// The count is drawn once per emission and kept as a float, so Update can spread it evenly over
// the span. The offset goes into the spawn settings because the following updates need it again,
// while the owner's position is read afresh by each of them.
void ParticleEmitter::Arm(glm::vec2 offset)
{
    spawn.emissionOffset = offset;
    timeLeft = emission.emissionTimeSpan;
    count = RandomInRange(emission.amountRange.x, emission.amountRange.y);
}

// -- Per frame ----------------------------------------------------------------------------------

void ParticleEmitter::Update(float dt)
{
    // The update in which an emission runs out emits nothing.
    const float before = timeLeft;
    // With 1 second left and frames of 0.25, three updates pass the test below and the fourth,
    // which reaches 0, does not. Written as a negated comparison, the test also stops a NaN.
    timeLeft -= dt;
    if (!(timeLeft > 0.0f))
        return;

    // A span of 0 owes everything at once, which has no rate: such an emission ends unemitted. The
    // time counted is never more than the emission had left, so a long frame cannot owe more than
    // the whole count.
    const float span = emission.emissionTimeSpan;
    if (!(span > 0.0f))
    {
        timeLeft = 0.0f;
        return;
    }
    const double counted = std::min(static_cast<double>(dt), static_cast<double>(before));
    // With a count of 30 over 1 second and frames of 0.016 s, each frame owes 0.48: the first two
    // emit nothing and carry 0.48, then 0.96; the third reaches 1.44, emits one particle and
    // carries 0.44. Without the carry, an emission at this rate would produce no particles at all.
    double amount = counted / span * count + carry;
    if (!std::isfinite(amount) || amount < 0.0)
        amount = 0.0;
    const double whole = std::floor(amount);
    carry = static_cast<float>(amount - whole);
    // The cap is applied before the conversion, because a double too large for int has no defined
    // result there. Whole particles above the cap are dropped, not carried, since the carry holds
    // the fraction alone.
    const int n = static_cast<int>(std::min(whole, static_cast<double>(maxParticlesPerUpdate)));

    const glm::vec2 spawnPoint =
        (owner != nullptr ? owner->position : glm::vec2(0.0f)) + spawn.emissionOffset;

    constexpr float fullTurn = 6.2831855f;
    rotation += emission.emitterRotationSpeed * dt;
    // Brings the angle back into one turn from either side: -0.5 divided by a turn floors to -1,
    // so a turn is added and 5.783 remains.
    rotation -= fullTurn * std::floor(rotation / fullTurn);

    // A type slot is taken only by a look that has particles to show.
    if (n <= 0)
    {
        // A frame that owes nothing still checks that the look is registered, but through
        // FindType, which takes no slot.
        if (ParticleManager::FindType(*this) == nullptr)
            throw std::runtime_error("Emitter exists without a proper texture");
        return;
    }
    // Asked before the particles are made: each one stores this index, and finding a slot may
    // first remove older particles from the arrays.
    const int typeIndex = ParticleManager::TypeIndexFor(*this);
    GenerateParticles(n, typeIndex, rotation + emission.emitterAngle, spawnPoint);
}

void ParticleEmitter::GenerateParticles(int n, int typeIndex, float angleOffset, glm::vec2 spawnPoint) const
{
    if (n <= 0)
        return;
    const glm::vec2 box = spawn.locationDelta;
    for (int i = 0; i < n; ++i)
    {
        // Ten draws, always in this order.
        ParticleInstance instance;
        // The box is centred on the spawn point: at x = 100 with a width of 10, positions fall
        // between 95 and 105.
        instance.position.x = RandomInRange(spawnPoint.x - box.x / 2.0f, spawnPoint.x + box.x / 2.0f);
        instance.position.y = RandomInRange(spawnPoint.y - box.y / 2.0f, spawnPoint.y + box.y / 2.0f);
        instance.life = RandomInRange(spawn.lifetimeRange.x, spawn.lifetimeRange.y);
        // One factor serves both axes, so the proportions of the base scale are kept. A setting of
        // 1 leaves the size alone, 3 gives one to three times the base, and 0.5 gives between half
        // and the full base.
        const float s = RandomInRange(1.0f, spawn.randomScaleFactor);
        instance.scale = spawn.baseScale * s;
        instance.angle = RandomInRange(spawn.initialAngle - spawn.initialAngleDelta,
                                       spawn.initialAngle + spawn.initialAngleDelta) +
                         angleOffset;
        instance.type = static_cast<float>(typeIndex);

        ParticleMotion particle;
        const float speed = RandomInRange(motion.velocityRange.x, motion.velocityRange.y);
        const float direction = RandomInRange(motion.velocityAngle - motion.velocityAngleDelta,
                                              motion.velocityAngle + motion.velocityAngleDelta) +
                                angleOffset;
        particle.velocity = {std::cos(direction) * speed, std::sin(direction) * speed};
        const float magnitude = RandomInRange(motion.accelerationRange.x, motion.accelerationRange.y);
        // The emitter's rotation does not turn accelerations.
        const float pull = RandomInRange(motion.accelerationAngle - motion.accelerationAngleDelta,
                                         motion.accelerationAngle + motion.accelerationAngleDelta);
        particle.acceleration = {std::cos(pull) * magnitude, std::sin(pull) * magnitude};
        particle.spin = RandomInRange(motion.spinRange.x, motion.spinRange.y);

        // Both arrays grow together, as an index must name the same particle in each;
        // ParticleManager moves and removes the entries in pairs.
        ParticleManager::instances.push_back(instance);
        ParticleManager::motions.push_back(particle);
    }
}

// -- The look -----------------------------------------------------------------------------------

template <typename Change>
void ParticleEmitter::ChangeLook(Change change)
{
    // ParticleManager finds the type by the emitter's current look, so leaving has to happen
    // before the change and joining after it; otherwise the count of the old type would not fall.
    // Particles already flying keep the slot, and with it the look, they were born with.
    ParticleManager::UnregisterEmitter(*this);
    change();
    ParticleManager::RegisterEmitter(*this);
}

void ParticleEmitter::SetTexture(const DropDown& choice)
{
    SpriteSource* chosen = nullptr;
    try
    {
        // Resolved before ChangeLook starts, so an alias that is not found returns with the
        // emitter still registered under its old sheet.
        chosen = SpriteSourceManager::GetOrCreate(choice.SelectedText(), 1, 1);
    }
    catch (const std::out_of_range&)
    {
        return;
    }
    ChangeLook([&] { sheet = chosen; });
}

DropDown ParticleEmitter::GetTexture() const
{
    DropDown choice(TextureManager::aliasNames);
    choice.SetChoice(sheet->name);
    return choice;
}

void ParticleEmitter::SetStartColor(glm::vec4 color)
{
    ChangeLook([&] { appearance.startColor = color; });
}

void ParticleEmitter::SetEndColor(glm::vec4 color)
{
    ChangeLook([&] { appearance.endColor = color; });
}

void ParticleEmitter::SetStartAlpha(float value)
{
    ChangeLook([&] { appearance.startAlpha = value; });
}

void ParticleEmitter::SetEndAlpha(float value)
{
    ChangeLook([&] { appearance.endAlpha = value; });
}

void ParticleEmitter::SetLifetimeRange(glm::vec2 range)
{
    ChangeLook(
        [&]
        {
            // The longest lifetime is part of the look: a range of (2, 0.5) moves the emitter to a
            // type with 2, while going from (0.5, 2) to (1, 2) leaves the look equal.
            spawn.lifetimeRange = range;
            appearance.longestLifetime = std::max(range.x, range.y);
        });
}

// -- Setters with rules -------------------------------------------------------------------------

void ParticleEmitter::SetRandomScaleFactor(float factor)
{
    spawn.randomScaleFactor = std::max(factor, 0.0f);
}

void ParticleEmitter::SetEmitterRotationSpeed(float speed)
{
    emission.emitterRotationSpeed = speed;
    if (speed == 0.0f)
        rotation = 0.0f;
}

void ParticleEmitter::SetAmountRange(glm::vec2 range)
{
    emission.amountRange = glm::max(range, glm::vec2(0.0f));
}

void ParticleEmitter::SetEmissionTimeSpan(float span)
{
    emission.emissionTimeSpan = std::max(span, 0.0f);
    // Cutting the span from 2 to 0.5 with 1.5 seconds left leaves 0.5; lengthening it adds no
    // time. The count drawn by Arm stays, so the rate follows the new span.
    timeLeft = std::min(timeLeft, emission.emissionTimeSpan);
}

// -- Members ------------------------------------------------------------------------------------

const MemberList& ParticleEmitter::GetMembers()
{
    return EmitterMembers();
}

const MemberList& ParticleEmitter::EmitterMembers()
{
    using E = ParticleEmitter;
    // The list holds the members' addresses, so the members are static and outlast the lambda,
    // which runs once, on the first call. A subclass can clone this list and append its own
    // members, as OnEventEmitter does.
    static const MemberList list = []
    {
        const EditSettings degrees360{360.0f, 0.0f, EditFlags::Slider | EditFlags::Degrees};
        const EditSettings degrees180{180.0f, 0.0f, EditFlags::Slider | EditFlags::Degrees};
        const EditSettings drag1{1.0f, 0.0f, EditFlags::Drag};
        const EditSettings drag01{0.1f, 0.0f, EditFlags::Drag};
        const EditSettings drag005{0.05f, 0.0f, EditFlags::Drag};
        const EditSettings color{0.0f, 0.0f, EditFlags::Color};

        // The unary plus turns a lambda without captures into a plain function pointer. Members
        // whose setter is written this way store the value as given, which suits settings that are
        // neither clamped nor part of the look.
        static NeoMember spin(
            "Range of Particle's Spin", +[](const E& e) { return e.motion.spinRange; },
            +[](E& e, glm::vec2 v) { e.motion.spinRange = v; },
            EditSettings{360.0f, -360.0f, EditFlags::Slider});
        static NeoMember velocityAngle(
            "Velocity Angle", +[](const E& e) { return e.motion.velocityAngle; },
            +[](E& e, float v) { e.motion.velocityAngle = v; }, degrees360);
        static NeoMember velocityAngleDelta(
            "Velocity Angle Delta", +[](const E& e) { return e.motion.velocityAngleDelta; },
            +[](E& e, float v) { e.motion.velocityAngleDelta = v; }, degrees180);
        static NeoMember velocityRange(
            "Emission Velocity Range", +[](const E& e) { return e.motion.velocityRange; },
            +[](E& e, glm::vec2 v) { e.motion.velocityRange = v; }, drag1);
        static NeoMember accelerationAngle(
            "Acceleration Angle", +[](const E& e) { return e.motion.accelerationAngle; },
            +[](E& e, float v) { e.motion.accelerationAngle = v; }, degrees360);
        static NeoMember accelerationAngleDelta(
            "Acceleration Angle Delta", +[](const E& e) { return e.motion.accelerationAngleDelta; },
            +[](E& e, float v) { e.motion.accelerationAngleDelta = v; }, degrees180);
        static NeoMember accelerationRange(
            "Emission Acceleration Range", +[](const E& e) { return e.motion.accelerationRange; },
            +[](E& e, glm::vec2 v) { e.motion.accelerationRange = v; }, drag1);
        // The look has to be written through its setters: a plain store here would leave the
        // emitter counted under the type of its old look, and a later search by the new one could
        // miss it.
        static NeoMember startColor(
            "Starting Blend Color", +[](const E& e) { return e.appearance.startColor; }, &E::SetStartColor,
            color);
        static NeoMember endColor(
            "Ending Blend Color", +[](const E& e) { return e.appearance.endColor; }, &E::SetEndColor, color);
        static NeoMember startAlpha(
            "Starting Alpha Value", +[](const E& e) { return e.appearance.startAlpha; }, &E::SetStartAlpha,
            drag005);
        static NeoMember endAlpha(
            "Ending Alpha Value", +[](const E& e) { return e.appearance.endAlpha; }, &E::SetEndAlpha,
            drag005);
        static NeoMember texture("Texture", &E::GetTexture, &E::SetTexture);
        static NeoMember locationDelta(
            "Delta of Emission Location", +[](const E& e) { return e.spawn.locationDelta; },
            +[](E& e, glm::vec2 v) { e.spawn.locationDelta = v; }, drag1);
        static NeoMember lifetime(
            "Lifetime Range", +[](const E& e) { return e.spawn.lifetimeRange; }, &E::SetLifetimeRange,
            drag01);
        static NeoMember baseScale(
            "Particle Base Scale", +[](const E& e) { return e.spawn.baseScale; },
            +[](E& e, glm::vec2 v) { e.spawn.baseScale = v; }, drag1);
        static NeoMember scaleFactor(
            "Random Particle Scale Factor", +[](const E& e) { return e.spawn.randomScaleFactor; },
            &E::SetRandomScaleFactor, drag1);
        static NeoMember initialAngle(
            "Particle's Initial Angle", +[](const E& e) { return e.spawn.initialAngle; },
            +[](E& e, float v) { e.spawn.initialAngle = v; }, degrees360);
        static NeoMember initialAngleDelta(
            "Delta of Particle's Initial Angle", +[](const E& e) { return e.spawn.initialAngleDelta; },
            +[](E& e, float v) { e.spawn.initialAngleDelta = v; }, degrees180);
        static NeoMember emitterAngle(
            "Angle of Particle Emitter", +[](const E& e) { return e.emission.emitterAngle; },
            +[](E& e, float v) { e.emission.emitterAngle = v; }, degrees360);
        static NeoMember rotationSpeed(
            "Rotation of Particle Emitter", +[](const E& e) { return e.emission.emitterRotationSpeed; },
            &E::SetEmitterRotationSpeed, drag1);
        static NeoMember amount(
            "Amount of Particles Emitted Range", +[](const E& e) { return e.emission.amountRange; },
            &E::SetAmountRange, drag1);
        static NeoMember span(
            "Emission Time Span", +[](const E& e) { return e.emission.emissionTimeSpan; },
            &E::SetEmissionTimeSpan, drag01);
        return MemberList{&spin,
                          &velocityAngle,
                          &velocityAngleDelta,
                          &velocityRange,
                          &accelerationAngle,
                          &accelerationAngleDelta,
                          &accelerationRange,
                          &startColor,
                          &endColor,
                          &startAlpha,
                          &endAlpha,
                          &texture,
                          &locationDelta,
                          &lifetime,
                          &baseScale,
                          &scaleFactor,
                          &initialAngle,
                          &initialAngleDelta,
                          &emitterAngle,
                          &rotationSpeed,
                          &amount,
                          &span};
    }();
    return list;
}

} // namespace VLMEngine
