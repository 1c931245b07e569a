#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "objects/AliveFlag.h"
#include "objects/Component.h"
#include "objects/ObjectState.h"

namespace VLMEngine
{

// A named thing of a scene with a world position and an ordered list of components, which it
// owns. The list order is the update, draw and file-reading order. Through its Transform an object
// also owns its child objects. A GameObject is itself a component but is never attached to another
// object; whoever stores it deletes it.
class JsonObject;
class PlayerCollidable;
class Transform;
class CameraViewable;

// Aligned to a cache line, with what the update pass reads of every object in its first two lines
// (the components, the update index, the kept Transform and the position its components read), so
// that a walk over many objects loads as little of each as it can.
class alignas(64) GameObject : public Component
{
public:
    explicit GameObject(ObjectState state);
    // Shuts every component down, deletes them, then deletes the child objects.
    ~GameObject() override;

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // -- Components -------------------------------------------------------------------------------

    // Appends `component`, makes this object its owner and calls its Init. A component that already
    // has an owner is refused with an exception and nothing changes.
    void AddComponent(Component* component);

    // Shuts the component down, deletes it and works the update layer out again. A component that
    // is not in the list is ignored. Safe while this object's components are being updated.
    void RemoveComponent(Component* component);

    // The first component that is a T or derives from one; null when there is none.
    template <typename T>
    T* GetComponent() const
    {
        for (Component* component : components)
            if (T* found = dynamic_cast<T*>(component))
                return found;
        return nullptr;
    }

    // The first component whose type name is exactly `name` (case-sensitive); null when none is.
    Component* GetComponentByName(std::string_view name) const;

    // GetComponent<Collider>(), GetComponent<PlayerCollidable>() and GetComponent<Transform>(), kept
    // as the list changes: the player's sweep asks every surface for the first two on every move,
    // and every move, world-outline rebuild and dirty marking asks for the Transform. Null when there
    // is none. The collider is handed out as its Component base (a static_cast gives the Collider)
    // so that this header names no gameplay class besides the collidable base.
    Component* FirstCollider() const { return firstCollider; }
    PlayerCollidable* FirstCollidable() const { return firstCollidable; }
    Transform* FirstTransform() const { return firstTransform; }
    // GetComponent<CameraViewable>(), kept the same way for the world matrix's parallax; may be null.
    CameraViewable* FirstCameraViewable() const { return firstCameraViewable; }
    // Changes whenever a component is added to or removed from this object, to a number no other
    // object's list ever had: what is worked out from the list holds while this stays the same.
    uint64_t ComponentListVersion() const { return componentListVersion; }

    // -- Placement and layers ---------------------------------------------------------------------

    // Stores the position and marks the Transform dirty (also the setter of the member "Position").
    void SetPosition(glm::vec2 newPosition);
    const glm::vec2& GetPosition() const { return position; }
    void SetPosition(float x, float y) { SetPosition(glm::vec2(x, y)); }

    // Moves by `displacement` and marks the Transform dirty. An object with a player-collidable
    // component hands the whole move to that component, which deals with a player in the way first.
    void Move(glm::vec2 displacement);

    // Changes the update layer. A stored scene object is moved to the end of its new layer in the
    // store; an archetype, or an object not in the store, only has the field changed.
    void SetLayer(int32_t newLayer);

    // The layer the components allow: 2 lowered by every component's ClampLayer, in list order.
    int32_t ComputeLayer() const;

    // Assigns the state, then tells every component, in list order, what the state was before.
    void SetState(ObjectState newState);

    // -- Copies -----------------------------------------------------------------------------------

    // A new object in `newState` with this object's name, position and archetype link and a clone
    // of each component (each cloned component's Init already sees the final state). The copy has
    // id 0, is not alive and starts on layer 2; it is not stored anywhere: the caller owns it.
    GameObject* CloneAs(ObjectState newState) const;
    GameObject* Clone() const override { return CloneAs(state); }

    // -- Object files -----------------------------------------------------------------------------

    // Reads one archetype entry: the object becomes an archetype with the entry's "Name" and "Pos"
    // (both required) and the components of "Components"; it gets a Transform when it has none.
    void ReadArchetype(const JsonObject& entry);

    // Runs every registered component loader, in registration order, on the entry's "Components"
    // when it has that member. Adds nothing else.
    void ReadComponents(const JsonObject& entry);

    // -- Per frame --------------------------------------------------------------------------------

    // Updates the components in list order, then the child objects in the Transform's order.
    void Update(float dt) override;
    // Hints for a walk over many objects: start loading what Update reads of this object, and of
    // its components (once the object itself has arrived). They change nothing.
    void PrefetchForUpdate() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(reinterpret_cast<const char*>(this) + 64);
    }
    void PrefetchComponentListForUpdate() const { __builtin_prefetch(components.data()); }
    void PrefetchComponentsForUpdate() const
    {
        for (const Component* component : components)
            if (component != quietTransform)
                __builtin_prefetch(component);
        if (keptChildren != nullptr)
            __builtin_prefetch(keptChildren);
    }
    // Draws the components in list order; children are not drawn through their parent.
    void Draw() override;

    // One member, "Position".
    const MemberList& GetMembers() override;

    // -- Editor -----------------------------------------------------------------------------------

    // The registered component names that this object does not hold yet, sorted, each followed by
    // a NUL character (the item format of a combo box). Empty when nothing can be added.
    std::string GetAddableComponentNames() const;

    // -- Data -------------------------------------------------------------------------------------

    std::vector<Component*> components;

private:
    // While the components are being updated: the index of the next one to update. RemoveComponent
    // keeps it in step with the list, so the loop neither skips nor repeats a component.
    size_t nextToUpdate = 0;
    Transform* firstTransform = nullptr;
    // firstTransform when it is a plain Transform, whose Update does nothing: the component loop
    // passes it by without loading it. Null otherwise.
    const Component* quietTransform = nullptr;
    // The children list of firstTransform; null when there is none.
    const std::vector<GameObject*>* keptChildren = nullptr;
    bool updatingComponents = false;

public:
    glm::vec2 position{0.0f, 0.0f};
    // Set when the object store takes the object; cleared by code that destroys it.
    AliveFlag alive;
    std::string name;
    // The archetype this object was made from; not owned, may be null.
    GameObject* archetype = nullptr;
    // Serial number given once by the object store; 0 until then.
    int32_t id = 0;
    // Update layer: 0 the player, 1 surfaces the player collides with, 2 everything else.
    int32_t layer = 2;
    ObjectState state;

private:
    // Looks the kept components up again after the list changed. On the surface layer this also
    // tells the object store, whose surface version the player's sweep checks its kept copies by.
    void FindKeptComponents();

    Component* firstCollider = nullptr;
    PlayerCollidable* firstCollidable = nullptr;
    CameraViewable* firstCameraViewable = nullptr;
    uint64_t componentListVersion = 0;
    inline static uint64_t lastComponentListVersion = 0;
};

} // namespace VLMEngine
