#include "render/RenderManager.h"

#include <algorithm>
#include <typeinfo>

#include <GL/glew.h>

#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"
#include "render/InkWaveSystem.h"
#include "render/MeshManager.h"
#include "render/ShaderManager.h"
#include "render/Sprite.h"
#include "render/SpriteBatch.h"

namespace VLMEngine
{

// Every entry of the list is held by exactly one Sprite of the entry's object (holders[i] is the
// Sprite of drawList[i], and its `drawEntry` knows the layer the entry is under), and all the entries
// of one object are keyed by its first Sprite's layer. Sprites keep both true as they join, leave,
// change layer or die; the functions below never list an object that no Sprite would take out again.

namespace
{
// The range of entries under `layer`.
std::pair<size_t, size_t> LayerRange(int32_t layer)
{
    const auto& list = RenderManager::drawList;
    const auto range =
        std::equal_range(list.begin(), list.end(), std::pair<int32_t, GameObject*>(layer, nullptr),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    return {static_cast<size_t>(range.first - list.begin()),
            static_cast<size_t>(range.second - list.begin())};
}

// Every object has its Transform, which draws nothing.
[[maybe_unused]] const bool transformNoted = []
{
    RenderManager::NoteComponentType<Transform>();
    return true;
}();
} // namespace

// -- Draw pass ----------------------------------------------------------------------------------

SpriteBatch& RenderManager::Batch()
{
    static SpriteBatch batch;
    return batch;
}

namespace
{
bool IsGuiObject(const GameObject& object)
{
    const Transform* transform = object.FirstTransform();
    return transform != nullptr && transform->IsGuiObject();
}
} // namespace

void RenderManager::Draw()
{
    DrawEntries(guiDrawnLast ? Entries::World : Entries::All);
}

void RenderManager::DrawGui()
{
    if (guiDrawnLast)
        DrawEntries(Entries::Gui);
}

void RenderManager::DrawEntries(Entries entries)
{
    glDisable(GL_DEPTH_TEST);
    SpriteBatch& batch = Batch();
    // Whatever ran since the last pass may have changed the state the batch set.
    batch.BeginPass();

    const auto basicColor = ShaderManager::programs.find(ShaderId::BasicColor);
    const ShaderProgram* spriteProgram =
        basicColor != ShaderManager::programs.end() ? &basicColor->second : nullptr;
    // The holders only fall out of step with the list when the list is changed behind the Sprites'
    // backs; the objects are drawn one by one then.
    const bool batched = batching && spriteProgram != nullptr && holders.size() == drawList.size();

    // The first ink drawn paints the rows under its lowest surface opaquely, whatever lies there:
    // what is drawn before it is kept to the rows above those.
    size_t inkEntry = drawList.size();
    InkWaveSystem::InkRows ink;
    if (fillOnlyWhatShows && entries != Entries::Gui)
    {
        for (size_t i = drawList.size(); i-- > 0;)
            if (InkWaveSystem::DrawsInk(*drawList[i].second))
            {
                inkEntry = i;
                break;
            }
        if (inkEntry < drawList.size())
            ink = InkWaveSystem::RowsThatShow();
    }
    GLint viewport[4] = {};
    GLint box[4] = {};
    GLboolean scissored = GL_FALSE;
    const bool covered = ink.known && ink.opaqueEnd > ink.begin;
    if (covered)
    {
        glGetIntegerv(GL_VIEWPORT, viewport);
        scissored = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_SCISSOR_BOX, box);
        glEnable(GL_SCISSOR_TEST);
        glScissor(ink.left, ink.opaqueEnd, ink.width, viewport[1] + viewport[3] - ink.opaqueEnd);
    }

    for (size_t i = drawList.size(); i-- > 0;)
    {
        GameObject* object = drawList[i].second;
        if (entries != Entries::All && IsGuiObject(*object) != (entries == Entries::Gui))
            continue;
        if (covered && i == inkEntry)
        {
            batch.Interrupt();
            glScissor(box[0], box[1], box[2], box[3]);
            if (!scissored)
                glDisable(GL_SCISSOR_TEST);
        }
        if (batched && holders[i]->program == spriteProgram && IsPlain(*object, *holders[i]))
        {
            batch.Add(*holders[i]);
            continue;
        }
        batch.Interrupt();
        object->Draw();
    }
    batch.Interrupt();
}

void RenderManager::NoteSilentType(std::string_view typeName)
{
    if (std::find(silentTypes.begin(), silentTypes.end(), typeName) == silentTypes.end())
        silentTypes.push_back(typeName);
}

bool RenderManager::IsPlain(const GameObject& object, const Sprite& sprite)
{
    // A sprite of another class, or one whose mesh does not exist, draws itself (the latter raising
    // the Sprite's own error); so does one told to draw its mesh otherwise than the mesh is made.
    if (typeid(sprite) != typeid(Sprite) || sprite.meshIndex < 0 ||
        static_cast<size_t>(sprite.meshIndex) >= MeshManager::meshes.size())
        return false;
    const Mesh& mesh = *MeshManager::meshes[static_cast<size_t>(sprite.meshIndex)];
    if (sprite.drawMode != mesh.drawMode || sprite.indexCount != mesh.IndexCount() ||
        !SpriteBatch::CanBatch(mesh.drawMode))
        return false;
    // The other components are looked at again only when the object's list or the known silent
    // types changed since the last look.
    Sprite::PlainCheck& check = sprite.plainCheck;
    if (check.listVersion != object.ComponentListVersion() || check.silentTypes != silentTypes.size())
    {
        check.plain = std::all_of(object.components.begin(), object.components.end(),
                                  [&sprite](const Component* component)
                                  {
                                      return component == &sprite ||
                                             std::find(silentTypes.begin(), silentTypes.end(),
                                                       component->typeName) != silentTypes.end();
                                  });
        check.listVersion = object.ComponentListVersion();
        check.silentTypes = silentTypes.size();
    }
    return check.plain;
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
    const auto [begin, end] = LayerRange(first->drawLayer);
    for (size_t i = begin; i < end; ++i)
        if (drawList[i].second == object)
        {
            RemoveSprite(*holders[i]);
            return;
        }
}

void RenderManager::ClearDrawList()
{
    for (Sprite* sprite : holders)
        sprite->drawEntry.listed = false;
    holders.clear();
    drawList.clear();
}

// -- Entries of one Sprite ----------------------------------------------------------------------

void RenderManager::AddSprite(Sprite& sprite)
{
    GameObject* owner = sprite.GetOwner();
    if (owner == nullptr || sprite.IsListed())
        return;
    Insert(owner->GetComponent<Sprite>()->drawLayer, sprite);
}

void RenderManager::RemoveSprite(Sprite& sprite)
{
    const size_t index = FindEntry(sprite);
    if (index < drawList.size())
        EraseAt(index);
    sprite.drawEntry.listed = false;
}

void RenderManager::MoveEntries(const GameObject& object, int32_t layer)
{
    for (Component* component : object.components)
    {
        auto* sprite = dynamic_cast<Sprite*>(component);
        if (sprite == nullptr || !sprite->IsListed())
            continue;
        // The entry moves after the entries already under the new key.
        const size_t index = FindEntry(*sprite);
        if (index < drawList.size())
            EraseAt(index);
        Insert(layer, *sprite);
    }
}

size_t RenderManager::FindEntry(const Sprite& sprite)
{
    if (!sprite.IsListed())
        return drawList.size();
    const auto [begin, end] = LayerRange(sprite.drawEntry.layer);
    for (size_t i = begin; i < end && i < holders.size(); ++i)
        if (holders[i] == &sprite)
            return i;
    // Only when the list was changed behind the Sprites' backs.
    const auto found = std::find(holders.begin(), holders.end(), &sprite);
    return static_cast<size_t>(found - holders.begin()) < drawList.size()
               ? static_cast<size_t>(found - holders.begin())
               : drawList.size();
}

void RenderManager::Insert(int32_t layer, Sprite& sprite)
{
    const size_t at = LayerRange(layer).second;
    drawList.insert(drawList.begin() + static_cast<std::ptrdiff_t>(at), {layer, sprite.GetOwner()});
    holders.insert(holders.begin() + static_cast<std::ptrdiff_t>(std::min(at, holders.size())), &sprite);
    sprite.drawEntry.listed = true;
    sprite.drawEntry.layer = layer;
}

void RenderManager::EraseAt(size_t index)
{
    drawList.erase(drawList.begin() + static_cast<std::ptrdiff_t>(index));
    if (index < holders.size())
        holders.erase(holders.begin() + static_cast<std::ptrdiff_t>(index));
}

} // namespace VLMEngine
