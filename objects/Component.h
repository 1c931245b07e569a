#pragma once

#include <cstdint>
#include <string_view>

#include "data/MemberList.h"
#include "objects/ComponentTypeName.h"
#include "objects/ObjectState.h"

namespace VLMEngine
{

class GameObject;

// One piece of behaviour or data of a game object. The owning GameObject calls the hooks in this
// order over a component's life: Init right after it is attached, OnStateChanged whenever the
// owner's state is assigned, Update and Draw every frame, Shutdown just before it is deleted.
class Component
{
public:
    // `typeName` is the class's ComponentTypeName and must outlive the component.
    explicit Component(std::string_view typeName) : typeName(typeName) {}

    // A copy is unattached: it belongs to no object until it is added to one.
    Component(const Component& other) : typeName(other.typeName) {}
    Component& operator=(const Component&) = delete;

    virtual ~Component() = default;

    // Called right after the component is attached to its owner.
    virtual void Init() {}
    // Called with the owner right before the component is deleted.
    virtual void Shutdown(GameObject* owner) { (void)owner; }
    // Called after the owner's state was assigned, with the state it had before (also when the
    // state did not change).
    virtual void OnStateChanged(ObjectState previous) { (void)previous; }
    // A new, unattached copy of the component.
    virtual Component* Clone() const = 0;
    virtual void Update(float dt) { (void)dt; }
    virtual void Draw() {}
    // The class's reflected members, built on first use and kept until exit; empty unless the class
    // has members.
    virtual const MemberList& GetMembers();
    // Lowers the candidate update layer of the owner when this component needs an earlier one.
    virtual void ClampLayer(int32_t& layer) { (void)layer; }

    // The object this component is attached to; null until attached, and always null for a
    // GameObject itself.
    GameObject* GetOwner() const { return owner; }

    // The class name without its namespace ("Transform", "Sprite", "GameObject").
    const std::string_view typeName;

protected:
    GameObject* owner = nullptr;

    friend class GameObject;
};

} // namespace VLMEngine
