#pragma once

#include <cstdint>
#include <map>

#include "engine/ISystem.h"

namespace VLMEngine
{

class GameObject;
class Sprite;

// The engine system that decides which objects are drawn and in which order. It keeps every active
// object that has a Sprite in `drawList`, keyed by the draw layer of the object's first Sprite, and in
// its Draw pass draws the objects from the highest layer to the lowest: lower layers end up in front,
// among equal layers the object listed first is drawn last, and GUI objects, whose layers are scaled
// by -1000, come last of all. Drawing an object draws all of its components.
//
// Every entry belongs to one Sprite of the entry's object: an object with two Sprites is listed (and
// drawn) twice. A Sprite that changes layer, leaves its object or whose object dies takes exactly its
// own entry with it, so the list never points at a deleted object.
class RenderManager : public ISystem
{
public:
    // Draw layer -> object; equal keys keep insertion order.
    using DrawList = std::multimap<int32_t, GameObject*>;

    RenderManager() : ISystem("RenderManager") {}

    // Walks the list from the last entry to the first and draws each object, with depth testing off
    // so that the order alone decides what covers what.
    void Draw() override;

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

    // Read freely; changed only through the functions above and by Sprites, which keep track of
    // their own entries.
    inline static DrawList drawList;

private:
    friend class Sprite;

    // The entry of one Sprite, keyed by its owner's first Sprite's layer; nothing when it has one.
    static void AddSprite(Sprite& sprite);
    // Erases the Sprite's own entry, when it has one.
    static void RemoveSprite(Sprite& sprite);
    // Moves every entry of the object's Sprites under `layer`, each after the entries already there,
    // keeping their own order.
    static void MoveEntries(const GameObject& object, int32_t layer);
};

} // namespace VLMEngine
