#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EventData.h"
#include "engine/Events.h"
#include "engine/ISystem.h"

namespace VLMEngine
{

class GameObject;

// The engine system that knows the game's scenes by name. Anybody may request a scene at any time;
// the change happens once, in the manager's next Update: the old scene's objects go, the new scene's
// file is read into the window colour, the cameras and the object store, and "Scene Loaded" is posted.
// "Restart" reloads the current scene from its cached document (edits included) and "Quit" clears
// the scene and ends the main loop after that frame. The manager also keeps the two persistent
// objects (the collectible counter and its icon) alive across scenes, and creates new, empty scenes
// for the editor.
class SceneManager : public ISystem
{
public:
    SceneManager() : ISystem("Scene Manager") {}

    // Reads the scene list, requests the first scene (loaded by the first Update), makes the
    // persistent objects and subscribes to "SceneManager Is Changing". A missing or broken scene
    // list, or one that does not list the first scene, raises an error naming it.
    void Init() override;
    // Updates the persistent objects, then performs a pending scene change.
    void Update(float dt) override;
    // Ends the subscription and deletes the persistent objects.
    void Shutdown() override;

    // Requests a scene by name ("Quit", "Restart" or a name of the scene list); the change happens in
    // the next Update. Refused, with "Editor Has Unsaved Changes" posted, while the editor has
    // unsaved changes. A name that is not valid changes nothing but the request flag, and is said on
    // standard error with `requester` (who asked, for the player or designer reading it). A pending
    // "Quit" is never replaced: once the game has been asked to end, a later request (a menu's Esc
    // in the same frame) does not bring it back.
    static void SetScene(const std::string& name, std::string_view requester = "a scene request");
    // True for "Quit", "Restart" and every name of the scene list (exact, case-sensitive) that can
    // name a file in the scene folder.
    static bool IsValidScene(const std::string& name);
    // Loads currentScene from its file into the camera settings and the object store. A missing or
    // broken file raises an error that names the file and says what is wrong.
    static void LoadScene();
    // Makes the scene newSceneName: first its file, complete with an empty "GameObjects", then its entry
    // in the scene list, which is saved last; so a save cut short leaves either no new scene or a
    // complete one that the list names. A file of exactly that name that the list does not name (left
    // by such a save) is replaced. Refuses, with a message on standard error and false, a name that
    // could leave the scene folder, is a request ("Quit", "Restart"), is taken (also by a file whose
    // name differs only in case) or makes a file name longer than the file system takes (255 bytes);
    // a scene whose file could not be written is not listed. False also when the list file could not
    // be written, in which case the scene stays usable for this run. `problem` (when not null) receives
    // a short sentence for the designer saying what is wrong.
    static bool CreateScene(std::string* problem = nullptr);
    // "SceneManager Is Changing": readies the collectible counter for the scene to come.
    static void OnSceneChanging(const EventData& eventData);

    // The file of a scene: "..\Resources\Data\SceneData\" + name + ".json".
    static std::string ScenePath(const std::string& name);

    // The longest file name the file systems the game runs on take, in bytes.
    static constexpr size_t kLongestFileName = 255;

    // The scene-list file (the doubled separator is harmless).
    inline static const std::string sceneListPath = "..\\Resources\\Data\\\\SceneData\\SceneList.json";

    // The valid scene names in the order the editor lists them.
    inline static std::vector<std::string> sceneList;
    inline static std::string firstScene = "Logos_Scene";
    // The scene now running; "Quit" ends the main loop after the frame that set it.
    inline static std::string currentScene;
    // The requested scene; a change is due while it differs from currentScene.
    inline static std::string nextScene;
    // Filled in by the editor before CreateScene.
    inline static std::string newSceneName;
    // Clones of the archetypes "PeachCounter" and "PeachCounterPeach", owned; null when missing.
    inline static std::array<GameObject*, 2> persistentObjects{};
    // Set by every SetScene call that the editor did not refuse; others read and clear it.
    inline static bool sceneChangeRequested = false;

private:
    inline static EventHandle changingSubscription;
};

} // namespace VLMEngine
