#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/ISystem.h"
#include "objects/Component.h"

namespace VLMEngine
{

class GameObject;
class Sprite;
class SpriteBatch;

// The engine system that decides which objects are drawn and in which order. It keeps every active
// object that has a Sprite in `drawList`, keyed by the draw layer of the object's first Sprite, and in
// its Draw pass draws the objects from the highest layer to the lowest: lower layers end up in front,
// among equal layers the object listed first is drawn last, and GUI objects, whose layers are scaled
// by -1000, come last of all. Drawing an object draws all of its components.
//
// Every entry belongs to one Sprite of the entry's object: an object with two Sprites is listed (and
// drawn) twice. A Sprite that changes layer, leaves its object or whose object dies takes exactly its
// own entry with it, so the list never points at a deleted object.
//
// An object whose only drawing component is one plain Sprite of the sprite program is drawn by the
// sprite batch: consecutive such objects that share mesh, texture and projection go out in one
// draw (see SpriteBatch), with exactly the pixels their own draws would give. Anything else in the list (a
// Text, an ink wave, a second Sprite, another program) ends the batch and is drawn on its own.
//
// Unless fillOnlyWhatShows is off, the pass also leaves out fill that cannot change a pixel: sprites
// of alpha 0, and whatever is drawn before the ink in the rows the ink then paints opaquely.
class RenderManager : public ISystem
{
public:
    // (draw layer, object), sorted by layer; equal layers keep insertion order.
    using DrawList = std::vector<std::pair<int32_t, GameObject*>>;

    RenderManager() : ISystem("RenderManager") {}

    // Walks the list from the last entry to the first and draws each object, with depth testing off
    // so that the order alone decides what covers what. While guiDrawnLast is set, GUI objects are
    // left for DrawGui.
    void Draw() override;

    // The GUI objects (the HUD, the menus' buttons and texts), walked as the Draw pass walks them.
    // The particles and after-images are drawn by their own systems after the Draw pass, over every
    // sprite; the last of them calls this, so that nothing of the world covers the GUI. Does nothing
    // while guiDrawnLast is clear, when the Draw pass has drawn the GUI itself.
    static void DrawGui();
    // Set while a system that draws after the Draw pass calls DrawGui once it has drawn.
    inline static bool guiDrawnLast = false;

    // Lists `object` once more, after the entries of equal layer, for its first Sprite that is not
    // listed yet (the object's Sprites list themselves while it is active; the scene load uses this to
    // put back objects that outlive a scene). An object without a Sprite, or whose Sprites are all
    // listed already, is left alone. `object` may be null.
    static void AddObject(GameObject* object);
    // Erases the first of the object's entries under its first Sprite's layer; nothing when the object
    // has no Sprite or no entry. `object` may be null.
    static void RemoveObject(GameObject* object);
    // Empties the list (when the scene's objects are cleared). Objects still alive afterwards come
    // back through AddObject, or by becoming active again.
    static void ClearDrawList();

    // Notes whether components of type T draw anything: only objects whose other components all
    // leave Draw as it is are batched. A type never noted counts as drawing, so it is drawn as it
    // always was. The component registry notes every type it registers.
    template <typename T>
    static void NoteComponentType()
    {
        if constexpr (std::is_same_v<decltype(&T::Draw), void (Component::*)()>)
            NoteSilentType(ComponentTypeName<T>());
    }
    static void NoteSilentType(std::string_view typeName);

    // Read freely; changed only through the functions above and by Sprites, which keep track of
    // their own entries.
    inline static DrawList drawList;
    // When false, every listed object is drawn through its own Draw, one draw per sprite; the
    // batched pass gives the same picture.
    inline static bool batching = true;
    // When true, what cannot change a pixel is not drawn and what covers every pixel it touches is
    // drawn without blending: sprites of alpha 0 are left out, sprites of full alpha on a fully opaque
    // texture are written over what lies behind, and the ink is drawn only where it shows (see
    // InkWaveSystem::DrawInk). When false, every draw blends over the whole of its quad, as the pass
    // once drew it; both give the same picture, bit for bit.
    inline static bool fillOnlyWhatShows = true;

    // The batch the Draw pass uses (its draw counts tell how a frame went out).
    static SpriteBatch& Batch();

private:
    friend class Sprite;

    // The entry of one Sprite, keyed by its owner's first Sprite's layer; nothing when it has one.
    static void AddSprite(Sprite& sprite);
    // Erases the Sprite's own entry, when it has one.
    static void RemoveSprite(Sprite& sprite);
    // Moves every entry of the object's Sprites under `layer`, each after the entries already there,
    // keeping their own order.
    static void MoveEntries(const GameObject& object, int32_t layer);

    // Where the Sprite's entry is; drawList.size() when it has none.
    static size_t FindEntry(const Sprite& sprite);
    // Inserts (layer, sprite's owner) after the entries of equal layer.
    static void Insert(int32_t layer, Sprite& sprite);
    static void EraseAt(size_t index);
    // Which of the listed objects a walk draws: all of them, those whose Transform is not a GUI one,
    // or those whose Transform is.
    enum class Entries
    {
        All,
        World,
        Gui,
    };
    // Draws those entries from the last to the first; the ink's scissor applies only to the world.
    static void DrawEntries(Entries entries);
    // True when the sprite's object can be drawn by the batch.
    static bool IsPlain(const GameObject& object, const Sprite& sprite);

    // holders[i] is the Sprite that owns drawList[i].
    inline static std::vector<Sprite*> holders;
    inline static std::vector<std::string_view> silentTypes;
};

} // namespace VLMEngine
