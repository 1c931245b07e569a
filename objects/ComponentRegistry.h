#pragma once

// The registry templates of GameObjectManager: how one component type is registered, made and read
// from its entry under "Components". Included where the table of types is filled.

#include <type_traits>

#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"

namespace VLMEngine
{

template <typename T>
void GameObjectManager::RegisterComponent()
{
    componentLoaders.push_back(&LoadComponent<T>);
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

// Reads T's entry of "Components" into the object. The reading itself arrives with the JSON accessor.
template <typename T>
void GameObjectManager::LoadComponent(const JsonObject& components, GameObject& object, bool archetype)
{
    (void)components;
    (void)object;
    (void)archetype;
}

} // namespace VLMEngine
