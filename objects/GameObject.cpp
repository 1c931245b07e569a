#include "objects/GameObject.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>

#include "data/JsonObject.h"
#include "data/NeoMember.h"
#include "gameplay/Collider.h"
#include "gameplay/PlayerCollidable.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"
#include "render/CameraViewable.h"

namespace VLMEngine
{

namespace
{
const char* const kAlreadyOwned = "Trying to add the same component to 2 objects!";
} // namespace

GameObject::GameObject(ObjectState state) : Component(ComponentTypeName<GameObject>()), state(state) {}

GameObject::~GameObject()
{
    for (size_t i = 0; i < components.size(); ++i)
        components[i]->Shutdown(this);

    // The children are listed in the Transform, which is deleted with the other components: take the
    // list out of it first.
    std::vector<GameObject*> children;
    if (Transform* transform = GetComponent<Transform>())
        children.swap(transform->children);

    // Deleted in list order from a list of their own, so that no destructor finds a deleted sibling.
    std::vector<Component*> dying;
    dying.swap(components);
    FindKeptComponents();
    for (Component* component : dying)
        delete component;

    for (GameObject* child : children)
        delete child;
}

// -- Components ---------------------------------------------------------------------------------

void GameObject::AddComponent(Component* component)
{
    if (component->owner != nullptr)
        throw std::logic_error(kAlreadyOwned);
    components.push_back(component);
    component->owner = this;
    FindKeptComponents();
    component->Init();
}

void GameObject::FindKeptComponents()
{
    firstCollider = GetComponent<Collider>();
    firstCollidable = GetComponent<PlayerCollidable>();
    firstTransform = GetComponent<Transform>();
    keptChildren = firstTransform != nullptr ? &firstTransform->children : nullptr;
    // A Transform keeps Component's Update, which does nothing (the assertion fails to compile once
    // it has one of its own); a class derived from it may not.
    static_assert(std::is_same_v<decltype(&Transform::Update), void (Component::*)(float)>,
                  "Transform has an Update of its own: the update loop must call it");
    quietTransform =
        firstTransform != nullptr && typeid(*firstTransform) == typeid(Transform) ? firstTransform : nullptr;
    firstCameraViewable = GetComponent<CameraViewable>();
    componentListVersion = ++lastComponentListVersion;
    // Every listed surface is on the surface layer; an object elsewhere cannot change what a sweep
    // keeps of the surfaces.
    if (layer == GameObjectManager::kSurfaceLayer)
        ++GameObjectManager::surfaceVersion;
}

void GameObject::RemoveComponent(Component* component)
{
    if (std::find(components.begin(), components.end(), component) == components.end())
        return;
    component->Shutdown(this);

    // Shutdown may itself have changed the list; look the component up again.
    auto it = std::find(components.begin(), components.end(), component);
    if (it == components.end())
        return;
    const size_t index = static_cast<size_t>(it - components.begin());
    components.erase(it);
    FindKeptComponents();
    if (updatingComponents && index < nextToUpdate)
        --nextToUpdate;
    delete component;

    SetLayer(ComputeLayer());
}

Component* GameObject::GetComponentByName(std::string_view componentName) const
{
    for (Component* component : components)
        if (component->typeName == componentName)
            return component;
    return nullptr;
}

// -- Placement and layers -----------------------------------------------------------------------

void GameObject::SetPosition(glm::vec2 newPosition)
{
    position = newPosition;
    if (Transform* transform = firstTransform)
        transform->MarkDirty();
}

void GameObject::Move(glm::vec2 displacement)
{
    // A surface that the player collides with makes the move itself: it pushes a player out of its
    // way first.
    if (PlayerCollidable* collidable = firstCollidable)
    {
        collidable->Move(displacement);
        return;
    }
    position += displacement;
    if (Transform* transform = firstTransform)
        transform->MarkDirty();
}

void GameObject::SetLayer(int32_t newLayer)
{
    if (state != ObjectState::Archetype)
    {
        GameObjectManager::ObjectStore& store = GameObjectManager::sceneObjects;
        auto entry = FindObjectEntry(store.equal_range(layer), this);
        if (entry != store.equal_range(layer).second)
        {
            // Re-key the node in place: it goes after the entries already under the new key.
            auto node = store.extract(entry);
            GameObjectManager::NoteUnstored(this, layer);
            node.key() = newLayer;
            store.insert(std::move(node));
            GameObjectManager::NoteStored(this, newLayer);
        }
    }
    layer = newLayer;
}

int32_t GameObject::ComputeLayer() const
{
    int32_t candidate = 2;
    for (Component* component : components)
        component->ClampLayer(candidate);
    return candidate;
}

void GameObject::SetState(ObjectState newState)
{
    const ObjectState previous = state;
    state = newState;
    for (size_t i = 0; i < components.size(); ++i)
        components[i]->OnStateChanged(previous);
}

// -- Copies -------------------------------------------------------------------------------------

GameObject* GameObject::CloneAs(ObjectState newState) const
{
    auto clone = std::make_unique<GameObject>(ObjectState::Active);
    clone->name = name;
    clone->position = position;
    clone->archetype = archetype;
    // Set before any component is attached, so that every cloned component's Init sees it.
    clone->state = newState;

    for (const Component* component : components)
    {
        Component* copy = component->Clone();
        if (copy->owner != nullptr)
            throw std::logic_error(kAlreadyOwned); // the copy is not ours to delete
        // A copied Transform lists copies of the children; they now hang below the clone.
        if (Transform* transform = dynamic_cast<Transform*>(copy))
            transform->AdoptChildren(clone.get());
        clone->AddComponent(copy);
    }
    return clone.release();
}

// -- Object files -------------------------------------------------------------------------------

namespace
{
void RunComponentLoaders(GameObject& object, const JsonObject& entry, bool archetype)
{
    if (!entry.Has("Components"))
        return;
    const JsonObject components = entry.GetObject("Components");
    for (GameObjectManager::ComponentLoader loader : GameObjectManager::componentLoaders)
        loader(components, object, archetype);
}
} // namespace

void GameObject::ReadArchetype(const JsonObject& entry)
{
    state = ObjectState::Archetype;
    name = entry.Get<std::string>("Name");
    SetPosition(entry.Get<glm::vec2>("Pos"));
    RunComponentLoaders(*this, entry, true);
    if (GetComponent<Transform>() == nullptr)
        AddComponent(new Transform());
}

void GameObject::ReadComponents(const JsonObject& entry)
{
    RunComponentLoaders(*this, entry, false);
}

// -- Per frame ----------------------------------------------------------------------------------

void GameObject::Update(float dt)
{
    // A component may add or remove components of this object while it updates, so the loop follows
    // the list by an index that RemoveComponent keeps in step.
    updatingComponents = true;
    for (nextToUpdate = 0; nextToUpdate < components.size();)
    {
        Component* component = components[nextToUpdate++];
        if (component != quietTransform)
            component->Update(dt);
    }
    updatingComponents = false;

    if (const std::vector<GameObject*>* children = keptChildren)
        for (size_t i = 0; i < children->size(); ++i)
            (*children)[i]->Update(dt);
}

void GameObject::Draw()
{
    for (size_t i = 0; i < components.size(); ++i)
        components[i]->Draw();
}

const MemberList& GameObject::GetMembers()
{
    static const MemberList list = []
    {
        static NeoMember position("Position", &GameObject::GetPosition,
                                  static_cast<void (GameObject::*)(glm::vec2)>(&GameObject::SetPosition),
                                  EditSettings{0.5f, -0.5f, EditFlags::Drag});
        return MemberList{&position};
    }();
    return list;
}

// -- Editor -------------------------------------------------------------------------------------

std::string GameObject::GetAddableComponentNames() const
{
    std::vector<std::string> names;
    for (const std::string& registered : GameObjectManager::componentNames)
        if (GetComponentByName(registered) == nullptr)
            names.push_back(registered);
    std::sort(names.begin(), names.end());

    std::string items;
    for (const std::string& item : names)
    {
        items += item;
        items += '\0';
    }
    return items;
}

} // namespace VLMEngine
