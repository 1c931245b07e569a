// Particles: how much an armed emission emits, the table of types the emitters share, the particle
// arrays and their upload, and what the one instanced draw shows.

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SpriteSceneTest.h"
#include "data/NeoMember.h"
#include "engine/Events.h"
#include "objects/ComponentTypeName.h"
#include "render/CoordinateSpaces.h"
#include "render/InstancedMesh.h"
#include "render/ParticleEmitter.h"
#include "render/ParticleManager.h"
#include "render/PerpetualEmitter.h"
#include "render/ShaderProgram.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/SingleDrawParticleVertex.h"
#include "tests/support/TestDocument.h"

namespace VLMEngine::Testing
{

namespace
{

// A look that shows the texture as it is: no blend colour, fully opaque all life long.
void ShowTextureAsIs(ParticleEmitter& emitter, float endAlpha = 1.0f)
{
    emitter.SetStartColor(glm::vec4(0.0f));
    emitter.SetEndColor(glm::vec4(0.0f));
    emitter.SetStartAlpha(1.0f);
    emitter.SetEndAlpha(endAlpha);
    emitter.SetLifetimeRange({5.0f, 5.0f});
}

// The fragment half of the particle program as it was when one instanced draw held every particle and
// each fragment chose among the types' samplers (its vertex half is singleDrawParticleVertex): what the
// draw's pixels are held to.
constexpr const char* oneDrawFragment = R"(#version 450 core
in vec2 uv;
in vec4 blendColor;
in float alphaValue;
flat in int type;
uniform sampler2D textures_[16];
out vec4 fragColor;
vec4 SampleType(int t, vec2 coordinate)
{
    vec2 dx = dFdx(coordinate);
    vec2 dy = dFdy(coordinate);
    switch (t)
    {
    case 0: return textureGrad(textures_[0], coordinate, dx, dy);
    case 1: return textureGrad(textures_[1], coordinate, dx, dy);
    case 2: return textureGrad(textures_[2], coordinate, dx, dy);
    case 3: return textureGrad(textures_[3], coordinate, dx, dy);
    case 4: return textureGrad(textures_[4], coordinate, dx, dy);
    case 5: return textureGrad(textures_[5], coordinate, dx, dy);
    case 6: return textureGrad(textures_[6], coordinate, dx, dy);
    case 7: return textureGrad(textures_[7], coordinate, dx, dy);
    case 8: return textureGrad(textures_[8], coordinate, dx, dy);
    case 9: return textureGrad(textures_[9], coordinate, dx, dy);
    case 10: return textureGrad(textures_[10], coordinate, dx, dy);
    case 11: return textureGrad(textures_[11], coordinate, dx, dy);
    case 12: return textureGrad(textures_[12], coordinate, dx, dy);
    case 13: return textureGrad(textures_[13], coordinate, dx, dy);
    case 14: return textureGrad(textures_[14], coordinate, dx, dy);
    default: return textureGrad(textures_[15], coordinate, dx, dy);
    }
}
void main()
{
    vec4 texel = SampleType(type, uv);
    float a = texel.a * alphaValue;
    if (a <= 0.0)
        discard;
    fragColor = vec4(mix(texel.rgb, blendColor.rgb, blendColor.a), a);
}
)";

// Draws the uploaded particles in the order of the array, in one instanced draw of the one-draw
// program, with the types' textures on their own units, in the depth state of the particle draw.
void DrawInOneDraw(ShaderProgram& program)
{
    glEnable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LEQUAL);
    program.Use();
    glUniformMatrix4fv(program.FindUniform("projection"), 1, GL_FALSE, &WorldToNdcMatrix[0][0]);
    for (size_t i = 0; i < ParticleManager::slots.size(); ++i)
    {
        const ParticleTypeSlot& slot = ParticleManager::slots[i];
        if (slot.sheet == nullptr)
            continue;
        const std::string name = "emitters_[" + std::to_string(i) + "]";
        const ParticleAppearance& look = slot.appearance;
        const glm::mat2x4 colors(look.startColor, look.endColor);
        glUniformMatrix2x4fv(program.FindUniform(name + ".colors_"), 1, GL_FALSE, &colors[0][0]);
        glUniform3f(program.FindUniform(name + ".alphas_and_time_"), look.startAlpha, look.endAlpha,
                    look.longestLifetime);
        BindTexture(slot.sheet->textureKey, program.FindUniform("textures_[" + std::to_string(i) + "]"),
                    ParticleManager::firstTextureUnit + static_cast<GLuint>(i));
    }
    const Mesh& mesh = *MeshManager::meshes[static_cast<size_t>(ParticleManager::meshIndex)];
    glBindVertexArray(mesh.vao);
    glDrawElementsInstanced(mesh.drawMode, mesh.IndexCount(), GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(ParticleManager::instances.size()));
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(0);
}

std::string Text(Rgba colour)
{
    return "(" + std::to_string(colour.r) + ", " + std::to_string(colour.g) + ", " +
           std::to_string(colour.b) + ", " + std::to_string(colour.a) + ")";
}

std::vector<Rgba> ReadTarget(int width, int height)
{
    std::vector<Rgba> pixels(static_cast<size_t>(width * height));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

DropDown Choice(const std::string& alias)
{
    DropDown choice(TextureManager::aliasNames);
    choice.SetChoice(alias);
    return choice;
}

} // namespace

// The scene of the sprite tests (one world unit per pixel, world (0, 0) at pixel (32, 16)) with the
// particle system running.
class ParticleTest : public SpriteSceneTest
{
protected:
    void SetUp() override
    {
        events.Init();
        SpriteSceneTest::SetUp();
        if (HasFatalFailure())
            return;
        testing::internal::CaptureStdout(); // the program's attribute listing
        particles.Init();
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ParticleManager::types.empty());
        ASSERT_TRUE(ParticleManager::instances.empty());
    }
    void TearDown() override
    {
        emitters.clear();
        EXPECT_TRUE(ParticleManager::types.empty()) << "every emitter leaves its type when it dies";
        SpriteSceneTest::TearDown();
        particles.Shutdown();
        events.Shutdown();
    }

    // An emitter of the fixture on `alias`, still, emitting from (0, 0) unless placed.
    ParticleEmitter* MakeEmitter(const std::string& alias = "_Default")
    {
        emitters.push_back(std::make_unique<ParticleEmitter>(
            ComponentTypeName<ParticleEmitter>(), SpriteSourceManager::Get(alias), ParticleMotionSettings{},
            ParticleSpawnSettings{}, ParticleEmissionSettings{}, ParticleAppearance{}));
        ParticleEmitter* emitter = emitters.back().get();
        emitter->motion.velocityRange = {0.0f, 0.0f};
        return emitter;
    }

    // Exactly `n` particles at `where`, each `size` units wide.
    static void EmitAt(ParticleEmitter& emitter, int n, glm::vec2 where, float size = 8.0f)
    {
        emitter.spawn.baseScale = {size, size};
        emitter.SetEmissionTimeSpan(2.0f);
        emitter.SetAmountRange({2.0f * n, 2.0f * n});
        emitter.Arm(where);
        emitter.carry = 0.0f;
        emitter.Update(1.0f); // half the span: half the count
    }

    void DrawParticles()
    {
        DrawFrame();
        particles.Update(0.0f);
        particles.Draw();
    }

    Events events;
    ParticleManager particles;
    std::vector<std::unique_ptr<ParticleEmitter>> emitters;
};

// ---- Emission ------------------------------------------------------------------------------------

TEST_F(ParticleTest, AnArmedEmissionEmitsItsCountOverItsSpanAndNeverMore)
{
    struct Case
    {
        const char* name;
        float span;
        float count;
        float dt;
        int frames;
        size_t emitted;
        float carry;
    };
    const Case cases[] = {
        // 62 updates of 0.48 particle; the 63rd ends the emission without emitting.
        {"steady frames", 1.0f, 30.0f, 0.016f, 63, 29, 0.76f},
        {"a long frame within the span", 2.0f, 30.0f, 1.5f, 1, 22, 0.5f},
        // Nothing left to run once the frame has passed the whole span.
        {"a frame longer than the span", 1.0f, 30.0f, 5.0f, 1, 0, 0.0f},
        // A rate of count / 0 has no meaning: the emission ends unemitted.
        {"a span of 0", 0.0f, 30.0f, 0.016f, 10, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleEmitter* emitter = MakeEmitter();
        emitter->SetEmissionTimeSpan(c.span);
        emitter->SetAmountRange({c.count, c.count});
        emitter->Arm({0.0f, 0.0f});
        for (int i = 0; i < c.frames; ++i)
            emitter->Update(c.dt);
        EXPECT_EQ(ParticleManager::instances.size(), c.emitted);
        EXPECT_EQ(ParticleManager::motions.size(), c.emitted);
        EXPECT_NEAR(emitter->carry, c.carry, 1e-3f);
        ParticleManager::Clear();
        emitters.clear();
    }
}

TEST_F(ParticleTest, ShorteningTheSpanCutsAnArmedEmissionToTheNewSpan)
{
    ParticleEmitter* emitter = MakeEmitter();
    emitter->SetEmissionTimeSpan(10.0f);
    emitter->SetAmountRange({100.0f, 100.0f});
    emitter->Arm({0.0f, 0.0f});
    emitter->SetEmissionTimeSpan(0.01f);
    EXPECT_FLOAT_EQ(emitter->timeLeft, 0.01f);
    for (int i = 0; i < 100; ++i)
        emitter->Update(0.016f);
    EXPECT_TRUE(ParticleManager::instances.empty());
}

TEST_F(ParticleTest, TheEmitterRotationTurnsAnglesAndVelocitiesButNotAccelerations)
{
    ParticleEmitter* emitter = MakeEmitter();
    emitter->SetEmitterRotationSpeed(std::numbers::pi_v<float>);
    emitter->motion.velocityRange = {10.0f, 10.0f};
    emitter->motion.accelerationRange = {5.0f, 5.0f};
    EmitAt(*emitter, 1, {0.0f, 0.0f}); // a frame of 1 s: half a turn
    ASSERT_EQ(ParticleManager::instances.size(), 1u);
    EXPECT_NEAR(emitter->rotation, std::numbers::pi_v<float>, 1e-5f);
    EXPECT_NEAR(ParticleManager::instances[0].angle, std::numbers::pi_v<float>, 1e-5f);
    EXPECT_NEAR(ParticleManager::motions[0].velocity.x, -10.0f, 1e-4f);
    EXPECT_NEAR(ParticleManager::motions[0].velocity.y, 0.0f, 1e-4f);
    EXPECT_NEAR(ParticleManager::motions[0].acceleration.x, 5.0f, 1e-4f);
    EXPECT_NEAR(ParticleManager::motions[0].acceleration.y, 0.0f, 1e-4f);

    // Standing the emitter still stands its rotation at 0 again.
    emitter->SetEmitterRotationSpeed(0.0f);
    EXPECT_EQ(emitter->rotation, 0.0f);
}

TEST_F(ParticleTest, TheSettersKeepTheirValuesInRange)
{
    ParticleEmitter* emitter = MakeEmitter();
    emitter->SetAmountRange({-5.0f, 10.0f});
    emitter->SetEmissionTimeSpan(-1.0f);
    emitter->SetRandomScaleFactor(-2.0f);
    emitter->SetLifetimeRange({2.0f, 1.0f});
    EXPECT_EQ(emitter->emission.amountRange, glm::vec2(0.0f, 10.0f));
    EXPECT_EQ(emitter->emission.emissionTimeSpan, 0.0f);
    EXPECT_EQ(emitter->spawn.randomScaleFactor, 0.0f);
    EXPECT_EQ(emitter->GetAppearance().longestLifetime, 2.0f);

    // Lifetimes are drawn between the two ends whichever comes first.
    EmitAt(*emitter, 200, {0.0f, 0.0f});
    ASSERT_EQ(ParticleManager::instances.size(), 200u);
    for (const ParticleInstance& particle : ParticleManager::instances)
    {
        EXPECT_GT(particle.life, 1.0f - 1e-5f);
        EXPECT_LE(particle.life, 2.0f);
    }
}

// ---- Types ---------------------------------------------------------------------------------------

TEST_F(ParticleTest, EmittersAlikeShareOneTypeCountedOncePerEmitter)
{
    ParticleEmitter* first = MakeEmitter("red");
    ParticleEmitter* second = MakeEmitter("red");
    ASSERT_EQ(ParticleManager::types.size(), 1u);
    EXPECT_EQ(ParticleManager::types[0].count, 2);

    // A copy joins once; its death gives the count back.
    {
        std::unique_ptr<ParticleEmitter> copy(first->Clone());
        EXPECT_EQ(ParticleManager::FindType(*first)->count, 3);
        EXPECT_EQ(copy->timeLeft, 0.0f);
    }
    EXPECT_EQ(ParticleManager::FindType(*first)->count, 2);

    // Another look is another type; the old one keeps its other emitter.
    second->SetEndAlpha(0.5f);
    ASSERT_EQ(ParticleManager::types.size(), 2u);
    EXPECT_EQ(ParticleManager::FindType(*first)->count, 1);
    EXPECT_EQ(ParticleManager::FindType(*second)->count, 1);

    // So is another sheet.
    second->SetEndAlpha(1.0f);
    second->SetTexture(Choice("green"));
    EXPECT_EQ(ParticleManager::types.size(), 2u);
    EXPECT_NE(ParticleManager::FindType(*first), ParticleManager::FindType(*second));
}

// Sixteen looks emitting use every slot; an emitter read from data passes through the default look
// and one look per member on its way to the one it ends with, and none of those may take a slot.
TEST_F(ParticleTest, OnlyLooksThatEmitTakeOneOfTheSixteenSlots)
{
    std::vector<ParticleEmitter*> looks;
    for (int i = 0; i < ParticleManager::maxTypes; ++i)
    {
        ParticleEmitter* emitter = MakeEmitter("white");
        ShowTextureAsIs(*emitter, static_cast<float>(i) / 16.0f);
        EmitAt(*emitter, 1, {0.0f, 0.0f});
        looks.push_back(emitter);
    }
    ASSERT_EQ(ParticleManager::instances.size(), 16u);

    // The look of the fourth, read member by member onto a fresh emitter.
    ParticleEmitter* read = MakeEmitter();
    const JsonObject json =
        Document(R"({"Starting Blend Color": [0, 0, 0, 0], "Ending Blend Color": [0, 0, 0, 0],
        "Starting Alpha Value": 1, "Ending Alpha Value": 0.1875, "Texture": "white",
        "Lifetime Range": [5, 5]})");
    for (ModifiableMemberInternal* member : read->GetMembers())
        member->Load(read, json);
    EXPECT_EQ(ParticleManager::FindType(*read), ParticleManager::FindType(*looks[3]));
    EmitAt(*read, 1, {0.0f, 0.0f});
    EXPECT_EQ(ParticleManager::instances.back().type, ParticleManager::instances[3].type);

    // A seventeenth look that emits has no slot left.
    ParticleEmitter* extra = MakeEmitter("white");
    ShowTextureAsIs(*extra, 0.99f);
    EXPECT_EQ(ErrorOf<std::runtime_error>(
                  [&] {
                      EmitAt(*extra, 1, {0.0f, 0.0f});
                  }),
              "Well we ran out of textures");

    // A look whose emitters are all gone gives its slot up, its last particles with it.
    emitters.erase(emitters.begin());
    EmitAt(*extra, 1, {0.0f, 0.0f});
    EXPECT_EQ(ParticleManager::instances.size(), 17u);
    EXPECT_EQ(ParticleManager::instances.back().type, 0.0f);
}

TEST_F(ParticleTest, AnEmitterWithoutATypeCannotEmit)
{
    ParticleEmitter* emitter = MakeEmitter();
    ParticleManager::types.clear();
    emitter->SetAmountRange({10.0f, 10.0f});
    emitter->Arm({0.0f, 0.0f});
    EXPECT_EQ(ErrorOf<std::runtime_error>([&] { emitter->Update(0.5f); }),
              "Emitter exists without a proper texture");
}

// ---- The particle arrays -------------------------------------------------------------------------

TEST_F(ParticleTest, IntegratingMovesAgesAndDropsTheDeadKeepingTheOrder)
{
    ParticleManager::instances = {
        {{0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, 1.0f, 0.0f},
        {{5.0f, 5.0f}, {1.0f, 1.0f}, 0.0f, 0.25f, 0.0f}, // dies exactly now
        {{9.0f, 9.0f}, {1.0f, 1.0f}, 1.0f, 2.0f, 0.0f},
    };
    ParticleManager::motions = {
        {{4.0f, 0.0f}, {0.0f, -8.0f}, 2.0f},
        {{0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f},
        {{0.0f, -4.0f}, {4.0f, 0.0f}, -1.0f},
    };
    ParticleManager::Integrate(0.25f);
    ASSERT_EQ(ParticleManager::instances.size(), 2u);
    ASSERT_EQ(ParticleManager::motions.size(), 2u);
    // The position moves with the velocity from before this step.
    EXPECT_EQ(ParticleManager::instances[0].position, glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(ParticleManager::motions[0].velocity, glm::vec2(4.0f, -2.0f));
    EXPECT_EQ(ParticleManager::instances[0].life, 0.75f);
    EXPECT_EQ(ParticleManager::instances[0].angle, 0.5f);
    EXPECT_EQ(ParticleManager::instances[1].position, glm::vec2(9.0f, 8.0f));
    EXPECT_EQ(ParticleManager::motions[1].velocity, glm::vec2(1.0f, -4.0f));
    EXPECT_EQ(ParticleManager::instances[1].angle, 0.75f);
}

TEST_F(ParticleTest, ASceneChangeEmptiesTheParticlesAndDeletingAnEmitterDoesNot)
{
    ParticleEmitter* emitter = MakeEmitter();
    EmitAt(*emitter, 5, {0.0f, 0.0f});
    emitters.clear();
    EXPECT_EQ(ParticleManager::instances.size(), 5u);
    int payload = 0;
    Events::TriggerEvent("SceneManager Is Changing", payload);
    EXPECT_TRUE(ParticleManager::instances.empty());
    EXPECT_TRUE(ParticleManager::motions.empty());
}

TEST_F(ParticleTest, TheInstanceBufferGrowsToTheExactSizeAndNeverShrinks)
{
    const auto bufferBytes = []
    {
        const InstancedMesh& mesh =
            *static_cast<InstancedMesh*>(MeshManager::meshes[ParticleManager::meshIndex]);
        GLint64 size = 0;
        glGetNamedBufferParameteri64v(mesh.instanceBuffer.name, GL_BUFFER_SIZE, &size);
        EXPECT_EQ(size, mesh.instanceBuffer.size);
        return size;
    };
    EXPECT_EQ(bufferBytes(), 280000);
    ParticleManager::instances.assign(10001, ParticleInstance{{0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f, 1.0f, 0.0f});
    ParticleManager::motions.assign(10001, ParticleMotion{});
    ParticleManager::Upload();
    EXPECT_EQ(bufferBytes(), 280028);
    ParticleManager::instances.resize(5);
    ParticleManager::motions.resize(5);
    ParticleManager::Upload();
    EXPECT_EQ(bufferBytes(), 280028);

    // What was uploaded is what the array holds.
    ParticleManager::instances[4].position = {3.5f, -2.0f};
    ParticleManager::Upload();
    ParticleInstance read;
    glGetNamedBufferSubData(
        static_cast<InstancedMesh*>(MeshManager::meshes[ParticleManager::meshIndex])->instanceBuffer.name,
        4 * 28, 28, &read);
    EXPECT_EQ(read.position, glm::vec2(3.5f, -2.0f));
}

// ---- The draw ------------------------------------------------------------------------------------

// Particles of several types in one draw each show their own texture and blend colour, also when a
// type was erased meanwhile (the later types keep their indices) and when an alias is re-pointed
// (the particles keep the sheet they were born with).
TEST_F(ParticleTest, EachParticleShowsTheLookItWasBornWith)
{
    ParticleEmitter* doomed = MakeEmitter("red");
    ShowTextureAsIs(*doomed);
    EmitAt(*doomed, 1, {-20.0f, 0.0f});
    emitters.clear(); // its type is erased; its particle flies on

    ParticleEmitter* greenSheet = MakeEmitter("green");
    ShowTextureAsIs(*greenSheet);
    EmitAt(*greenSheet, 1, {-4.0f, 0.0f});

    ParticleEmitter* tinted = MakeEmitter("white");
    ShowTextureAsIs(*tinted);
    tinted->SetStartColor({0.0f, 0.0f, 1.0f, 1.0f});
    tinted->SetEndColor({0.0f, 0.0f, 1.0f, 1.0f});
    EmitAt(*tinted, 1, {12.0f, 0.0f});

    ParticleEmitter* yellowSheet = MakeEmitter("yellow");
    ShowTextureAsIs(*yellowSheet);
    EmitAt(*yellowSheet, 1, {24.0f, 8.0f});
    TextureManager::SetAlias("yellow", "red.png");

    DrawParticles();
    EXPECT_TRUE(ColourNear(WorldPixel({-20.0f, 0.0f}), red));
    EXPECT_TRUE(ColourNear(WorldPixel({-4.0f, 0.0f}), green));
    EXPECT_TRUE(ColourNear(WorldPixel({12.0f, 0.0f}), blue));
    EXPECT_TRUE(ColourNear(WorldPixel({24.0f, 8.0f}), yellow));
    EXPECT_TRUE(ColourNear(WorldPixel({4.0f, -10.0f}), black));
}

// Many overlapping, turned, half-clear particles of looks that interleave in the array, on textures
// of three sizes, show pixel for pixel what one draw in the array's order shows; also after a look
// that starts emitting later changes the types' textures.
TEST_F(ParticleTest, InterleavedLooksShowWhatOneDrawInTheirOrderShows)
{
    WriteImage("speckle.png", 4, 4,
               {red,
                green,
                blue,
                white,
                {255, 255, 0, 128},
                black,
                {0, 255, 255, 64},
                red,
                green,
                {255, 0, 255, 200},
                white,
                blue,
                {10, 20, 30, 0},
                red,
                green,
                white});
    WriteImage("stripes.png", 2, 4,
               {white, black, {255, 0, 0, 100}, green, blue, {0, 0, 0, 0}, white, {0, 255, 0, 180}});
    for (const char* alias : {"speckle", "stripes"})
    {
        TextureManager::aliases[alias] = std::string(alias) + ".png";
        SpriteSourceManager::GetOrCreate(alias, 1, 1);
    }
    TextureManager::RebuildAliasList();

    ShaderProgram reference;
    testing::internal::CaptureStdout(); // the program's attribute listing
    ASSERT_TRUE(reference.CompileShaderFromString(GL_VERTEX_SHADER, singleDrawParticleVertex));
    ASSERT_TRUE(reference.CompileShaderFromString(GL_FRAGMENT_SHADER, oneDrawFragment));
    ASSERT_TRUE(reference.Build({})) << reference.log;
    testing::internal::GetCapturedStdout();

    // Each look: its sheet, its blend colour and its alphas over a five-second life.
    struct Look
    {
        const char* alias;
        glm::vec4 color;
        float startAlpha;
        float endAlpha;
    };
    const Look looks[] = {{"speckle", glm::vec4(0.0f), 1.0f, 0.4f},
                          {"stripes", glm::vec4(0.0f), 0.9f, 0.6f},
                          {"red", glm::vec4(0.0f), 0.7f, 0.7f},
                          {"speckle", {0.0f, 0.0f, 1.0f, 0.5f}, 0.8f, 0.2f},
                          {"white", {1.0f, 0.5f, 0.0f, 0.3f}, 0.5f, 1.0f},
                          {"stripes", {0.2f, 1.0f, 0.2f, 0.7f}, 1.0f, 1.0f}};
    std::vector<int> typeOf;
    uint32_t seed = 7;
    const auto next = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    // The particles of the first `lookCount` looks, in turn, spread over the target.
    const auto fill = [&](size_t lookCount)
    {
        while (typeOf.size() < lookCount)
        {
            const Look& look = looks[typeOf.size()];
            ParticleEmitter* emitter = MakeEmitter(look.alias);
            ShowTextureAsIs(*emitter);
            emitter->SetStartColor(look.color);
            emitter->SetEndColor(look.color);
            emitter->SetStartAlpha(look.startAlpha);
            emitter->SetEndAlpha(look.endAlpha);
            typeOf.push_back(ParticleManager::TypeIndexFor(*emitter));
        }
        ParticleManager::instances.clear();
        for (int i = 0; i < 90; ++i)
        {
            const float size = 5.0f + 12.0f * next();
            ParticleManager::instances.push_back(
                {{next() * 70.0f - 35.0f, next() * 36.0f - 18.0f},
                 {size, size * (0.5f + next())},
                 next() * 6.28f,
                 0.5f + 4.5f * next(),
                 static_cast<float>(typeOf[static_cast<size_t>(i * 7 + i / 3) % lookCount])});
        }
        ParticleManager::motions.assign(ParticleManager::instances.size(), ParticleMotion{});
    };

    for (size_t lookCount : {size_t{5}, size_t{6}})
    {
        SCOPED_TRACE(lookCount);
        fill(lookCount);
        DrawParticles();
        const std::vector<Rgba> drawn = ReadTarget(width, height);
        DrawFrame();
        DrawInOneDraw(reference);
        const std::vector<Rgba> expected = ReadTarget(width, height);
        int differing = 0;
        for (size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i] != expected[i])
            {
                if (differing++ == 0)
                    ADD_FAILURE() << "pixel (" << i % width << ", " << i / width << ") is " << Text(drawn[i])
                                  << " instead of " << Text(expected[i]);
            }
        EXPECT_EQ(differing, 0);
        // The target shows particles of every look, not an empty frame alike in both.
        EXPECT_GT(std::count_if(drawn.begin(), drawn.end(), [](Rgba p) { return p != black; }),
                  width * height / 2);
    }
}

TEST_F(ParticleTest, AParticleFadesFromItsStartAlphaToItsEndAlphaOverTheLongestLifetime)
{
    ParticleEmitter* emitter = MakeEmitter("white");
    ShowTextureAsIs(*emitter, 0.0f); // alpha 1 at birth, 0 at the end of 5 s
    EmitAt(*emitter, 1, {0.0f, 0.0f});
    ParticleManager::instances[0].life = 2.5f; // half way
    DrawParticles();
    EXPECT_TRUE(ColourNear(WorldPixel({0.0f, 0.0f}), {128, 128, 128, 255}, 4));
}

} // namespace VLMEngine::Testing
