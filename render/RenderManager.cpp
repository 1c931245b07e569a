#include "render/RenderManager.h"

#include <GL/glew.h>

#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "render/Sprite.h"

namespace VLMEngine
{

// Every entry of the list is held by exactly one Sprite of the entry's object (that Sprite's
// `drawEntry` points at it), and all the entries of one object are keyed by its first Sprite's layer.
// Sprites keep both true as they join, leave, change layer or die; the functions below never list an
// object that no Sprite would take out again.

// -- Draw pass ----------------------------------------------------------------------------------

void RenderManager::Draw()
{
    glDisable(GL_DEPTH_TEST);
    for (auto entry = drawList.rbegin(); entry != drawList.rend(); ++entry)
        entry->second->Draw();
}

// -- The list -----------------------------------------------------------------------------------

void RenderManager::AddObject(GameObject* object)
{
    if (object == nullptr)
        return;
    for (Component* component : object->components)
    {
        if (auto* sprite = dynamic_cast<Sprite*>(component); sprite != nullptr && !sprite->IsListed())
        {
            AddSprite(*sprite);
            return;
        }
    }
}

void RenderManager::RemoveObject(GameObject* object)
{
    if (object == nullptr)
        return;
    const Sprite* first = object->GetComponent<Sprite>();
    if (first == nullptr)
        return;
    auto entry = FindObjectEntry(drawList.equal_range(first->drawLayer), object);
    if (entry == drawList.equal_range(first->drawLayer).second)
        return;
    for (Component* component : object->components)
    {
        auto* sprite = dynamic_cast<Sprite*>(component);
        if (sprite != nullptr && sprite->drawEntry.position == entry)
        {
            RemoveSprite(*sprite);
            return;
        }
    }
    // Not reached while every entry has its holder; erased all the same rather than left behind.
    drawList.erase(entry);
}

void RenderManager::ClearDrawList()
{
    for (const auto& [layer, object] : drawList)
        for (Component* component : object->components)
            if (auto* sprite = dynamic_cast<Sprite*>(component))
                sprite->drawEntry.position.reset();
    drawList.clear();
}

// -- Entries of one Sprite ----------------------------------------------------------------------

void RenderManager::AddSprite(Sprite& sprite)
{
    GameObject* owner = sprite.GetOwner();
    if (owner == nullptr || sprite.IsListed())
        return;
    const Sprite* first = owner->GetComponent<Sprite>();
    // An insertion goes after the entries of equal key.
    sprite.drawEntry.position = drawList.emplace(first->drawLayer, owner);
}

void RenderManager::RemoveSprite(Sprite& sprite)
{
    if (!sprite.IsListed())
        return;
    drawList.erase(*sprite.drawEntry.position);
    sprite.drawEntry.position.reset();
}

void RenderManager::MoveEntries(const GameObject& object, int32_t layer)
{
    for (Component* component : object.components)
    {
        auto* sprite = dynamic_cast<Sprite*>(component);
        if (sprite == nullptr || !sprite->IsListed())
            continue;
        // Re-keyed in place: the node itself moves, after the entries already under the new key.
        auto node = drawList.extract(*sprite->drawEntry.position);
        node.key() = layer;
        sprite->drawEntry.position = drawList.insert(std::move(node));
    }
}

} // namespace VLMEngine
