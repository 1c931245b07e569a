#pragma once

// What the editor's object suites share: a test component with members of three kinds, and a fixture with
// live events, empty stores, the real component registry plus that component, and archetypes read from
// text.

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/JsonObject.h"
#include "data/NeoMember.h"
#include "data/Serialization.h"
#include "editor/AuthoredScene.h"
#include "editor/EditorSaveReport.h"
#include "engine/EngineState.h"
#include "engine/Graphics.h"
#include "objects/ComponentRegistry.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "objects/SceneManager.h"
#include "objects/Transform.h"
#include "render/CoordinateSpaces.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TestDocument.h"

namespace EditorTest
{

using namespace VLMEngine;

// A component with a number, a text and a fraction, and nothing else to it.
class Dial : public Component
{
public:
    Dial() : Component(ComponentTypeName<Dial>()) {}
    Dial* Clone() const override { return new Dial(*this); }

    int GetValue() const { return value; }
    void SetValue(int v) { value = v; }
    const std::string& GetLabel() const { return label; }
    void SetLabel(const std::string& v) { label = v; }
    float GetRatio() const { return ratio; }
    void SetRatio(float v) { ratio = v; }

    const MemberList& GetMembers() override
    {
        static const MemberList list = []
        {
            static NeoMember valueMember("Value", &Dial::GetValue, &Dial::SetValue);
            static NeoMember labelMember("Label", &Dial::GetLabel, &Dial::SetLabel);
            static NeoMember ratioMember("Ratio", &Dial::GetRatio, &Dial::SetRatio);
            return MemberList{&valueMember, &labelMember, &ratioMember};
        }();
        return list;
    }

    int value = 0;
    std::string label;
    float ratio = 0.0f;
};

// The archetypes every editor object test starts from.
inline const char* const Archetypes = R"({"Archetypes": {
    "Archetype0": {"Name": "Lamp", "Pos": [10, 20],
                   "Components": {"Dial": {"Value": 3, "Label": "warm", "Ratio": 0.5},
                                  "CameraViewable": {"ParalaxScale": [0.5, 0.5]}}},
    "Archetype1": {"Name": "Post", "Pos": [0, 0], "Components": {"Dial": {"Value": 1}}}
}})";

class EditorStoreTest : public VLMEngine::Testing::StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        savedLoaders = GameObjectManager::componentLoaders;
        savedNames = GameObjectManager::componentNames;
        savedFactories = GameObjectManager::componentFactories;
        savedArchetypeNames = GameObjectManager::archetypeNames;
        GameObjectManager::componentLoaders.clear();
        GameObjectManager::componentNames.clear();
        GameObjectManager::componentFactories.clear();
        GameObjectManager::archetypeNames = {"None"};
        GameObjectManager::RegisterComponentTypes();
        GameObjectManager::RegisterComponent<Dial>();
        GameObjectManager::ReadObjects(VLMEngine::Testing::Document(Archetypes).GetObject("Archetypes"),
                                       ObjectState::Archetype);
        savedWidth = Graphics::width;
        savedHeight = Graphics::height;
        Graphics::width = 1280;
        Graphics::height = 720;
        EngineState::editorUnsavedChanges = false;
        // New objects go to the middle of the window in world space: (640, 360) through these.
        savedScreenToWorld = ScreenToWorldMatrix;
        ScreenToWorldMatrix = glm::mat4(1.0f);
    }

    void TearDown() override
    {
        AuthoredScene::Clear();
        StoreFixture::TearDown();
        GameObjectManager::componentLoaders = savedLoaders;
        GameObjectManager::componentNames = savedNames;
        GameObjectManager::componentFactories = savedFactories;
        GameObjectManager::archetypeNames = savedArchetypeNames;
        Graphics::width = savedWidth;
        Graphics::height = savedHeight;
        ScreenToWorldMatrix = savedScreenToWorld;
        EngineState::editorUnsavedChanges = false;
        // Saves queued by a test are never written, and what a test's saves reported (a save left
        // unfinished, as a writer test leaves it) is not taken for a failure of a later test's save.
        Serialization serialization;
        serialization.Shutdown();
        EditorSaveReport::pending.clear();
        EditorSaveReport::shown.clear();
        EditorSaveReport::windowOpen = EditorSaveReport::lastSaveFailed = false;
    }

    static GameObject* Archetype(const std::string& name) { return GameObjectManager::GetArchetype(name); }

    // A scene object made from an archetype, as the scene reader makes one; stored when `store` is set.
    static GameObject* FromArchetype(const std::string& name, bool store = true)
    {
        GameObject* object = Archetype(name)->CloneAs(ObjectState::Active);
        object->archetype = Archetype(name);
        if (store)
            GameObjectManager::AddObject(object);
        return object;
    }

    // Reads "GameObjects" of a scene text into the store.
    static void ReadScene(const std::string& text)
    {
        GameObjectManager::ReadObjects(VLMEngine::Testing::Document(text).GetObject("GameObjects"),
                                       ObjectState::Active);
    }

    std::vector<GameObjectManager::ComponentLoader> savedLoaders;
    std::vector<std::string> savedNames;
    std::map<std::string, GameObjectManager::ComponentFactory, std::less<>> savedFactories;
    std::vector<std::string> savedArchetypeNames;
    int savedWidth = 0, savedHeight = 0;
    glm::mat4 savedScreenToWorld{1.0f};
};

// A JSON value as compact text, for messages.
inline std::string Text(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

// Everything an object holds, whatever its archetype: name, archetype, position, every member of every
// component in order, and the children in the same form.
inline std::string DescribeObject(GameObject& object)
{
    rapidjson::Document document;
    document.SetObject();
    JsonObject all;
    all.name = object.name;
    all.value = &document;
    all.document = &document;
    std::string text = object.name + " from " + (object.archetype ? object.archetype->name : "none") +
                       " at " + std::to_string(object.position.x) + "," + std::to_string(object.position.y) +
                       ":";
    // By type name: the reader builds components in registration order, so a child that its file gave
    // no Transform gets its parent's copy last, and after one save first. The order is not a member.
    std::vector<Component*> components = object.components;
    std::sort(components.begin(), components.end(),
              [](const Component* a, const Component* b) { return a->typeName < b->typeName; });
    for (Component* component : components)
    {
        JsonObject entry = all.AddObject(std::string(component->typeName));
        for (ModifiableMemberInternal* member : component->GetMembers())
            member->Save(component, entry);
    }
    text += Text(document);
    if (const Transform* transform = object.GetComponent<Transform>())
        for (GameObject* child : transform->children)
            text += " [" + DescribeObject(*child) + "]";
    return text;
}

// Whether `actual` is the JSON of `expected` (member order aside; 3 and 3.0 are one number).
inline testing::AssertionResult SameJson(const rapidjson::Value& actual, const std::string& expected)
{
    rapidjson::Document wanted;
    wanted.Parse(expected.c_str());
    if (wanted.HasParseError())
        return testing::AssertionFailure() << "the expected text does not parse: " << expected;
    if (actual == wanted)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << Text(actual) << "\n expected " << Text(wanted);
}

} // namespace EditorTest
