#pragma once

// The registry templates of GameObjectManager: how one component type is registered, made and read
// from its entry under "Components". Included where the table of types is filled.

#include <type_traits>

#include "data/JsonObject.h"
#include "data/MemberList.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"
#include "render/RenderManager.h"

namespace VLMEngine
{

template <typename T>
void GameObjectManager::RegisterComponent()
{
    componentLoaders.push_back(&LoadComponent<T>);
    RenderManager::NoteComponentType<T>();
    // The editor never offers a Transform: every object has exactly the one it was built with.
    if constexpr (!std::is_same_v<T, Transform>)
    {
        const std::string name(ComponentTypeName<T>());
        componentNames.push_back(name);
        componentFactories[name] = &CreateComponent<T>;
    }
}

// The default form of a type is its constructor without arguments; a type whose registry default
// differs specialises this.
template <typename T>
Component* GameObjectManager::CreateComponent()
{
    return new T();
}

template <typename T>
void GameObjectManager::LoadComponent(const JsonObject& components, GameObject& object, bool archetype)
{
    (void)archetype; // no type reads archetypes differently
    const std::string key(ComponentTypeName<T>());
    if (components.Has(key))
        ReadComponent<T>(object, components.GetObject(key));
}

// The object's T, made and attached first when it has none (so its Init runs before any member is
// loaded), then every member that `json` holds, through the member's setter.
template <typename T>
void GameObjectManager::ReadComponent(GameObject& object, const JsonObject& json)
{
    T* component = object.GetComponent<T>();
    if (component == nullptr)
    {
        component = static_cast<T*>(CreateComponent<T>());
        object.AddComponent(component);
    }
    for (ModifiableMemberInternal* member : component->GetMembers())
        member->Load(component, json);
}

} // namespace VLMEngine
