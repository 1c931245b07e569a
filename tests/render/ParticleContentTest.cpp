// The game's own emitters, read from its archetypes and scenes as the game reads them: each names
// its lifetime (the colour and alpha blend runs against it), and the looks of all of them fit the
// sixteen types the particle draw has.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/Serialization.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "objects/Transform.h"
#include "render/CameraSystem.h"
#include "render/FontManager.h"
#include "render/MeshManager.h"
#include "render/ParticleEmitter.h"
#include "render/ParticleManager.h"
#include "render/RenderManager.h"
#include "render/ShaderManager.h"
#include "render/SpriteSourceManager.h"
#include "render/TextureManager.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/SpriteResources.h"

namespace VLMEngine::Testing
{

namespace
{

// Every emitter of the objects of one store, children included.
void CollectEmitters(const GameObject& object, std::vector<ParticleEmitter*>& found);

void CollectFromStore(const GameObjectManager::ObjectStore& store, std::vector<ParticleEmitter*>& found)
{
    for (const auto& entry : store)
        CollectEmitters(*entry.second, found);
}

void CollectEmitters(const GameObject& object, std::vector<ParticleEmitter*>& found)
{
    for (Component* component : object.components)
        if (auto* emitter = dynamic_cast<ParticleEmitter*>(component))
            found.push_back(emitter);
    if (const Transform* transform = object.GetComponent<Transform>())
        for (const GameObject* child : transform->children)
            CollectEmitters(*child, found);
}

} // namespace

TEST(ParticleContent, EveryEmitterNamesItsLifetimeAndAllLooksFitTheSixteenTypes)
{
    EngineHarness harness;
    harness.Add(std::make_unique<FontManager>());
    harness.Add(std::make_unique<Serialization>());
    AddSpriteResources(harness);
    harness.Add(std::make_unique<GameObjectManager>());
    harness.Add(std::make_unique<RenderManager>());
    harness.Add(std::make_unique<ParticleManager>());
    harness.Add(std::make_unique<SceneManager>());
    harness.Add(std::make_unique<CameraSystem>());

    size_t emitters = 0;
    for (const std::string& scene : SceneManager::sceneList)
    {
        SCOPED_TRACE(scene);
        SceneManager::SetScene(scene);
        ASSERT_NO_THROW(harness.StepFrame(0.016f));
        std::vector<ParticleEmitter*> found;
        for (const auto& archetype : GameObjectManager::archetypes)
            CollectEmitters(*archetype.second, found);
        CollectFromStore(GameObjectManager::sceneObjects, found);
        CollectFromStore(GameObjectManager::inactiveObjects, found);
        emitters = std::max(emitters, found.size());
        for (const ParticleEmitter* emitter : found)
        {
            const GameObject* owner = emitter->GetOwner();
            EXPECT_GT(emitter->GetAppearance().longestLifetime, 0.0f)
                << std::string(emitter->typeName) << " of " << (owner ? owner->name : std::string("?"))
                << " has no \"Lifetime Range\"";
        }
        EXPECT_LE(ParticleManager::types.size(), static_cast<size_t>(ParticleManager::maxTypes))
            << "more distinct particle looks than the draw has types";
        // A second of play: every look that emits finds a type.
        ASSERT_NO_THROW(harness.StepFrames(60, 0.016f));
    }
    EXPECT_GT(emitters, 0u) << "the game has its dust, trail and sparkles";
    SceneManager::sceneList.clear();
}

} // namespace VLMEngine::Testing
