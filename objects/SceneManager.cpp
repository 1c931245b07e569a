#include "objects/SceneManager.h"

#include "data/CerealJson.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <GL/glew.h>
#include <glm/vec3.hpp>

#include "data/ArchivedValue.h"
#include "data/JsonDepth.h"
#include "data/JsonObject.h"
#include "data/SaveJsonFile.h"
#include "data/Serialization.h"
#include "engine/EngineState.h"
#include "engine/FramerateController.h"
#include "engine/Trace.h"
#include "gameplay/PeachCounter.h"
#include "gameplay/TriggerMovement.h"
#include "objects/GameObject.h"
#include "objects/GameObjectManager.h"
#include "platform/AtomicFile.h"
#include "platform/FilePath.h"
#include "platform/RegularFile.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/CoordinateSpaces.h"
#include "render/GlContext.h"
#include "render/RenderManager.h"
#include "render/Text.h"

namespace VLMEngine
{

namespace
{

// -----------------------------------------------------------------------------------------------
// The scene list
// -----------------------------------------------------------------------------------------------

// What is wrong with a scene list that the archive could not read, in words a level designer can act
// on; the archive's own words when nothing more precise can be said.
std::string DescribeBrokenList(const std::string& text, const std::string& archiveError)
{
    rapidjson::Document document;
    std::string why;
    const rapidjson::Value* list = FindArchivedValue(document, text, "SceneList", why);
    if (list == nullptr)
        return why;
    if (!list->IsArray())
        return "its \"SceneList\" is not a list of scene names";
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i)
        if (!(*list)[i].IsString())
            return "entry " + std::to_string(i) + " of its \"SceneList\" is not a scene name";
    return archiveError;
}

// The names of the scene-list file. A file that is missing, cannot be read as a list of names or does
// not list the first scene raises an error naming it.
std::vector<std::string> ReadSceneList(const std::string& path)
{
    Trace::Message("Opening file '%s'", path.c_str());
    std::string text;
    std::string why;
    const FileReadStatus status = ReadRegularFile(ToFileSystemPath(path), text, why);
    // Without the list no scene can ever load: the game would show an empty window for ever.
    if (status == FileReadStatus::Missing)
        throw std::runtime_error("The scene list " + path + " cannot be opened (" + why +
                                 "), so there is no first scene \"" + SceneManager::firstScene +
                                 "\" to start");
    if (status == FileReadStatus::Failed)
        throw std::runtime_error("The scene list " + path + " could not be read: " + why);
    if (JsonTextTooDeep(text))
        throw std::runtime_error("The scene list " + path + " could not be read: " + JsonTooDeepText());

    std::vector<std::string> names;
    try
    {
        std::istringstream stream(text);
        cereal::JSONInputArchive archive(stream);
        archive(cereal::make_nvp("SceneList", names));
    }
    catch (const std::exception& error)
    {
        throw std::runtime_error("The scene list " + path +
                                 " could not be read: " + DescribeBrokenList(text, error.what()));
    }

    // Such a name would read a file outside the scene folder: it stays listed (the editor writes the
    // list back as it is) but can never be loaded.
    for (const std::string& name : names)
        if (!IsSafeRelativeName(name, false))
            std::fprintf(stderr,
                         "Ossivane: the scene list '%s' names the scene \"%s\", which is not a plain file "
                         "name; it cannot be loaded\n",
                         path.c_str(), name.c_str());
    // The game starts at the first scene: a list that cannot give it would leave an empty window.
    if (std::find(names.begin(), names.end(), SceneManager::firstScene) == names.end())
        throw std::runtime_error("The scene list " + path + " does not list the first scene \"" +
                                 SceneManager::firstScene + "\"" +
                                 (names.empty() ? " (it lists no scene at all)" : ""));
    return names;
}

// -----------------------------------------------------------------------------------------------
// Loading
// -----------------------------------------------------------------------------------------------

void ApplyWindowColor(const glm::vec3& color)
{
    // Without a context (a run without a window) there is no clear colour to set.
    if (OpenGlReady())
        glClearColor(color.r, color.g, color.b, 1.0f);
}

// The scene's settings, cameras and objects, in that order.
void ReadScene(const JsonObject& scene)
{
    if (scene.Has("WindowColor"))
        ApplyWindowColor(scene.Get<glm::vec3>("WindowColor"));

    Camera* play = CameraSystem::GetCamera("Default");
    if (scene.Has("ViewportHeight"))
        play->height = scene.Get<float>("ViewportHeight");
    if (scene.Has("FixedCameraX"))
        play->fixedX = scene.Get<float>("FixedCameraX");
    if (scene.Has("FixedCameraY"))
        play->fixedY = scene.Get<float>("FixedCameraY");
    // After the height, so that the width wins when a file holds both.
    if (scene.Has("ViewportWidth"))
        play->height = scene.Get<float>("ViewportWidth") / CameraSystem::aspect;

    CameraSystem::LoadCameras(scene);
    UpdateCameraMatrices();

    if (scene.Has("GameObjects"))
    {
        GameObjectManager::ClearObjects(ObjectState::Active);
        GameObjectManager::ReadObjects(scene.GetObject("GameObjects"), ObjectState::Active);
    }
}

void Report(const char* format, const std::string& first, const std::string& second)
{
    std::fprintf(stderr, format, first.c_str(), second.c_str());
}

} // namespace

// -----------------------------------------------------------------------------------------------
// The system
// -----------------------------------------------------------------------------------------------

void SceneManager::Init()
{
    sceneList = ReadSceneList(sceneListPath);

    currentScene.clear();
    nextScene.clear();
    SetScene(firstScene);

    const char* persistentArchetypes[] = {"PeachCounter", "PeachCounterPeach"};
    for (size_t i = 0; i < persistentObjects.size(); ++i)
    {
        const GameObject* archetype = GameObjectManager::GetArchetype(persistentArchetypes[i]);
        persistentObjects[i] = archetype != nullptr ? archetype->CloneAs(ObjectState::Active) : nullptr;
    }

    changingSubscription = Events::Subscribe("SceneManager Is Changing", &SceneManager::OnSceneChanging);
}

void SceneManager::Update(float dt)
{
    for (GameObject* object : persistentObjects)
        if (object != nullptr)
            object->Update(dt);

    if (nextScene == currentScene)
        return;

    // The subscribers see the old scene in currentScene and the requested one in nextScene.
    int nothing = 0;
    Events::TriggerEvent("SceneManager Is Changing", nothing);

    FramerateController::SetPaused(false);
    GameObjectManager::ClearObjects(ObjectState::Active);
    Camera* play = CameraSystem::GetCamera("Default");
    play->isXFixed = false;
    play->isYFixed = false;

    bool restart = false;
    if (nextScene == "Restart")
    {
        nextScene = currentScene;
        restart = true;
    }
    else
    {
        currentScene = nextScene;
    }

    if (IsValidScene(currentScene))
    {
        LoadScene();
        for (GameObject* object : persistentObjects)
            if (object != nullptr)
                RenderManager::AddObject(object);
        Events::TriggerEvent("Scene Loaded", restart);
    }
}

void SceneManager::Shutdown()
{
    Events::Unsubscribe(changingSubscription);
    changingSubscription = EventHandle{};
    delete persistentObjects[1];
    persistentObjects[1] = nullptr;
    delete persistentObjects[0];
    persistentObjects[0] = nullptr;
}

// -----------------------------------------------------------------------------------------------
// Requests
// -----------------------------------------------------------------------------------------------

void SceneManager::SetScene(const std::string& name, std::string_view requester)
{
    if (EngineState::editorUnsavedChanges)
    {
        // The editor asks what to do with its changes; the request is not kept here.
        Events::TriggerEvent("Editor Has Unsaved Changes", name);
        return;
    }
    sceneChangeRequested = true;
    // Shift+Esc and the menus' Esc can fall in one frame: the request to end the game stands.
    if (nextScene == "Quit" && currentScene != "Quit" && name != "Quit")
    {
        Trace::Message("The game is quitting; the request for %s is ignored\n", name.c_str());
        return;
    }
    if (IsValidScene(name))
    {
        nextScene = name;
        return;
    }
    if (name.empty())
        std::fprintf(stderr, "Ossivane: %.*s asked for a scene but names none; the request is ignored\n",
                     static_cast<int>(requester.size()), requester.data());
    else
        std::fprintf(
            stderr,
            "Ossivane: %.*s asked for the scene \"%s\", which the scene list '%s' does not hold; the "
            "request is ignored\n",
            static_cast<int>(requester.size()), requester.data(), name.c_str(), sceneListPath.c_str());
}

bool SceneManager::IsValidScene(const std::string& name)
{
    if (name == "Quit" || name == "Restart")
        return true;
    if (std::find(sceneList.begin(), sceneList.end(), name) != sceneList.end() &&
        IsSafeRelativeName(name, false))
        return true;
    Trace::Message("No valid scene with name %s\n", name.c_str());
    return false;
}

std::string SceneManager::ScenePath(const std::string& name)
{
    return "..\\Resources\\Data\\SceneData\\" + name + ".json";
}

void SceneManager::LoadScene()
{
    if (currentScene == "Quit")
        return;

    const std::string name = currentScene;
    const std::string path = ScenePath(name);
    std::string why;
    if (Serialization::FindDocument(path, 0, &why) == nullptr)
        throw std::runtime_error("The scene \"" + name + "\" cannot be loaded: " + why);

    const JsonObject file(path, 0);
    if (!file.Has(name))
        throw std::runtime_error("The scene \"" + name + "\" cannot be loaded: '" + path +
                                 "' has no member \"" + name + "\" holding the scene");
    try
    {
        ReadScene(file.GetObject(name));
    }
    catch (const std::exception& error)
    {
        throw std::runtime_error("The scene \"" + name + "\" in '" + path +
                                 "' cannot be loaded: " + error.what());
    }
}

bool SceneManager::CreateScene(std::string* problem)
{
    const std::string name = newSceneName;
    const auto refuse = [&name, problem](const std::string& why, const std::string& shown)
    {
        Report("Ossivane: the scene \"%s\" was not created: %s\n", name, why);
        if (problem)
            *problem = shown;
        return false;
    };

    const char* const plainName =
        "a scene name must be a plain file name (no folder, no separator, not \".\" or \"..\")";
    if (name.empty())
        return refuse(plainName, "Scene name is empty!");
    if (!IsSafeRelativeName(name, false))
        return refuse(plainName, "Scene name may not hold \"/\" or \"\\\", nor be \".\" or \"..\".");
    if (name == "Quit" || name == "Restart")
        return refuse("that name is a request, not a scene",
                      "\"" + name + "\" is a request, not a scene name!");
    if (std::find(sceneList.begin(), sceneList.end(), name) != sceneList.end())
        return refuse("a scene of that name exists already", "Scene of this name already exists!");
    const std::string fileName = name + ".json";
    if (fileName.size() > kLongestFileName)
        return refuse("its file name would be " + std::to_string(fileName.size()) +
                          " bytes long, and file names " + "may have at most " +
                          std::to_string(kLongestFileName),
                      "Scene name is too long: " + std::to_string(name.size()) + " bytes, at most " +
                          std::to_string(kLongestFileName - 5) + "!");

    // File names are matched without regard to case where the exact name does not exist, so a name
    // that differs from a file of the folder only in case would empty that file. A file of exactly this
    // name is no scene (the list does not name it): what a creation cut short left behind.
    const std::string path = ScenePath(name);
    std::error_code error;
    const std::filesystem::path file = ToFileSystemPath(path);
    if (std::filesystem::exists(file, error) && file.filename().string() != fileName)
        return refuse("the file '" + file.string() + "' exists already",
                      "The scene file " + file.filename().string() + " exists already!");

    // The scene file first, complete; the list, which makes it a scene, last.
    rapidjson::Document document;
    document.SetObject();
    rapidjson::Value scene(rapidjson::kObjectType);
    scene.AddMember("GameObjects", rapidjson::Value(rapidjson::kObjectType), document.GetAllocator());
    document.AddMember(rapidjson::Value(name.c_str(), document.GetAllocator()), scene,
                       document.GetAllocator());
    std::string text;
    std::string why;
    Trace::Message("Creating file '%s'", path.c_str());
    if (!Serialization::PrintDocument(document, text) || !WriteFileAtomically(file.string(), text, &why))
        return refuse("Could not create file " + path + (why.empty() ? std::string() : ": " + why),
                      "The scene file could not be written: " + why);
    // A leftover file read earlier in the run is cached as it was: the cache holds the new scene too.
    if (rapidjson::Document* cached = Serialization::ParseDocument(path, text))
        cached->CopyFrom(document, cached->GetAllocator());

    sceneList.push_back(name);
    if (!SaveJsonFile(FileLocation{sceneListPath, 0}, "SceneList", sceneList, &why))
    {
        Report(
            "Ossivane: the scene list '%s' was not saved; the new scene \"%s\" is listed for this run only\n",
            sceneListPath, name);
        std::fprintf(stderr, "Ossivane: %s\n", why.c_str());
        if (problem)
            *problem = "The scene is made, but the scene list could not be saved: " + why;
        return false;
    }
    return true;
}

void SceneManager::OnSceneChanging(const EventData& eventData)
{
    (void)eventData;
    GameObject* counter = persistentObjects[0];
    if (nextScene == currentScene || counter == nullptr)
        return;
    const TriggerMovement* slide = counter->GetComponent<TriggerMovement>();
    if (slide == nullptr)
        return;
    PeachCounter* count = counter->GetComponent<PeachCounter>();
    // The counter's slide starts or reverses on the event its movement answers.
    const auto startSlide = [slide]
    {
        int nothing = 0;
        Events::TriggerEvent(slide->GetEventToRespondTo(), nothing,
                             "the scene change, for the counter's slide");
    };

    if (nextScene == "Credits" && slide->GetIsInTheOutPosition())
        startSlide();
    if (nextScene == "Restart")
    {
        // The peaches of the level that starts again leave the total.
        if (count != nullptr)
            count->ResetCount();
        return;
    }
    if (nextScene == "MainMenu" || nextScene == "Logos_Scene")
    {
        // A new game: nothing collected yet, and the counter slides back in.
        PeachCounter::total = 0;
        if (count != nullptr)
            count->ownCount = 0;
        if (Text* text = counter->GetComponent<Text>())
            text->content = "x0";
        if (slide->GetIsInTheOutPosition())
            startSlide();
        return;
    }
    // Every other scene, the credits included: the total keeps the level just left, and the counter
    // slides out when it is in.
    if (count != nullptr)
        count->ownCount = 0;
    if (!slide->GetIsInTheOutPosition())
        startSlide();
}

} // namespace VLMEngine
