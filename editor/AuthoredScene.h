#pragma once

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

namespace VLMEngine
{

class GameObject;
class JsonObject;

// The scene as its author made it: what each object was when the scene was loaded (or when the editor
// made it), plus the edits made in the editor since. Play changes the live objects (the player runs off,
// peaches are collected, platforms crumble), and none of that is level data; the scene writer therefore
// writes each object from its authored form, with only the members the editor changed taken from the
// live object. Objects that play removed are written as authored; objects the editor removed are not
// written; objects play made are not known here and are not written.
//
// Every recorded edit sets the editor's unsaved mark.
class AuthoredScene
{
public:
    // What an edit changed; the writer takes exactly that part from the live object.
    enum class Part
    {
        Name,      // "Name"
        Position,  // "Pos"
        Member,    // one member of one component under "Components"
        Component, // a component added or removed: its whole entry and "DeletedComponents"
        Children,  // "Children": the list, with only the children edited (NoteChildEdit) taken live
    };

    // Forgets everything, then takes the authored form of every scene object: in the order of the scene
    // file's entries, each tied to its entry, when the objects are those the current scene's document
    // lists (one per entry, made in entry order); else in store order.
    static void TakeLoadedScene();
    // Forgets everything (the scene is going).
    static void Clear();

    // An object the editor made and stored among the scene objects; its authored form is taken now.
    static void AddMadeObject(GameObject* object);
    // An edit of `object` (a scene object; for a child, its topmost parent).
    static void NoteEdit(const GameObject* object, Part part, const std::string& component = {},
                         const std::string& member = {});
    // An edit of `child`, held (at any depth) by the scene object `root`: `child` is written from its live
    // state; the children holding it, and their other children and its siblings, as authored.
    static void NoteChildEdit(const GameObject* root, const GameObject* child);
    // `child`, a child of the scene object `root`, is about to be taken out of its list and deleted.
    static void NoteChildRemoved(const GameObject* root, const GameObject* child);
    // The editor removed `object`: it will not be written.
    static void NoteRemoved(const GameObject* object);
    // `object` is about to be deleted; its authored form stays and is written unless the editor removed it.
    static void Forget(const GameObject* object);

    // Whether `object` is known (loaded with the scene or made by the editor).
    static bool Knows(const GameObject* object);

    // Writes "Object1", "Object2", ... into `gameObjects` (which must be empty), one per known object the
    // editor did not remove, in the order they became known. `fileObjects` (may be null) is the scene
    // document's "GameObjects" as it stands: an object tied to one of its entries is written as that
    // entry with only what changed since the scene was read brought into it (JsonMerge), so an object
    // nobody edited keeps its text. Every written object is tied to its new entry afterwards.
    static void WriteScene(JsonObject& gameObjects, const rapidjson::Value* fileObjects = nullptr);

private:
    struct Edit
    {
        Part part;
        std::string component;
        std::string member;
        // The object as written right after the designer's last change of this part (null: none yet).
        // Play goes on changing the live object (a moving platform's position, a member a behaviour
        // steers), so a name, position, member or added component is written as the designer left it,
        // not as play has it.
        std::shared_ptr<const rapidjson::Document> noted;
        bool SamePart(const Edit& other) const
        {
            return part == other.part && component == other.component && member == other.member;
        }
    };

    struct Entry
    {
        const GameObject* object = nullptr; // null once deleted
        std::unique_ptr<rapidjson::Document> authored;
        std::vector<Edit> edits;
        bool removed = false;
        std::string fileKey; // its entry in the scene document's "GameObjects"; empty: none
        // What the writer wrote for the object when its entry was last read or written: what the entry's
        // text stands for. Null for an object not written yet.
        std::unique_ptr<rapidjson::Document> inFile;
        // The object's children when its authored form was taken, in the order of its "Children"
        // entries, and when `inFile` was; an entry is null once its child was removed. They tie each live
        // child to its entries, which a removal renumbers.
        std::vector<const GameObject*> authoredChildren;
        std::vector<const GameObject*> inFileChildren;
        // The children edited since the authored form was taken, at any depth (written from their live
        // state; the children holding them as authored but for them).
        std::vector<const GameObject*> editedChildren;
    };

    static Entry* Find(const GameObject* object);
    static std::unique_ptr<rapidjson::Document> Written(const GameObject& object);
    // The live object's "Children" (from `live`, its written form) with every child nobody edited as it was
    // authored; null when it has none.
    static void ChildrenAsAuthored(const Entry& entry, const rapidjson::Value* live,
                                   rapidjson::Value& children, rapidjson::Document::AllocatorType& allocator);
    // The file entry `target`'s "Children" made again from `fileEntry` (the entry as the file holds it),
    // each live child from the file's entry it was written to, with only what changed for it since
    // (`written`, what the writer wrote now) brought in; a renumbering keeps the children's text.
    static void MergeChildren(const Entry& entry, const rapidjson::Value& fileEntry,
                              const rapidjson::Value& written, rapidjson::Value& target,
                              rapidjson::Document::AllocatorType& allocator);
    // Takes the edited parts of the live object into `result` (an object entry), in place; edited
    // children only with `children`.
    static void Apply(const Entry& entry, rapidjson::Value& result,
                      rapidjson::Document::AllocatorType& allocator, bool children = true);

    inline static std::vector<Entry> entries;
    // The reading of the scene's document the entries' ties are to (Serialization::ReadingOf).
    inline static unsigned long tiedReading = 0;
};

} // namespace VLMEngine
