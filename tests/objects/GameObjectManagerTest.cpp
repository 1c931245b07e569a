/*
 * Checks how the object manager files, orders, updates and deletes game objects. Scene objects sit
 * in a container keyed by layer, in storing order within a layer, and that one order decides who
 * is found first, updated first and removed first. The stores are static, so the tests fill them
 * through Stored or AddObject, act on the objects, run a pass with manager.Update, then read the
 * stores back by name. Two witnesses run alongside: the log that the probe components write, and
 * recorders subscribed to "GameObject removed".
 */
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ObjectTestSupport.h"
#include "engine/EventSubscription.h"

using namespace VLMEngine;
using namespace ObjectTest;

namespace
{
// Lists the store as "name@key", for example "b@0". The key comes from the store entry and not
// from the object's layer field, so a test can tell when the two differ.
std::vector<std::string> StoreOrder()
{
    std::vector<std::string> names;
    for (const auto& entry : GameObjectManager::sceneObjects)
        names.push_back(entry.second->name + "@" + std::to_string(entry.first));
    return names;
}

// The names of the flat surface list; it must always be the store's surface-layer entries in
// store order, which the second list gives.
std::vector<std::string> Surfaces()
{
    // The two lists are built from different sources: this one from the flat list, the next from
    // the store's entries under the surface key. The comparison uses EXPECT, so a mismatch is
    // reported and the names are still returned to the caller.
    std::vector<std::string> names;
    for (const GameObject* object : GameObjectManager::surfaceObjects)
        names.push_back(object->name);
    std::vector<std::string> stored;
    auto range = GameObjectManager::sceneObjects.equal_range(GameObjectManager::kSurfaceLayer);
    for (auto entry = range.first; entry != range.second; ++entry)
        stored.push_back(entry->second->name);
    EXPECT_EQ(names, stored) << "the surface list is out of step with the store";
    return names;
}

// Records the objects announced by "GameObject removed", by name, while it lives.
struct RemovedRecorder
{
    // Registers the address of this recorder as the receiver, so the recorder has to stay where it
    // was built for as long as the subscription lives.
    RemovedRecorder() : subscription("GameObject removed", this, &RemovedRecorder::OnRemoved) {}
    void OnRemoved(const EventData& event)
    {
        GameObject* object = *event.Get<GameObject*>();
        names.push_back(object->name);
    }
    // Holds copies of the names, because the announced objects are deleted after the event.
    // Declared before the subscription, so it is built first and destroyed last: there is a list
    // to write to whenever the callback can run.
    std::vector<std::string> names;
    EventSubscription subscription;
};

// Sets the layer field before AddObject, since that is what the object is filed under. The
// returned pointer is for looking on: the store deletes the object once it is dead or the scene is
// cleared.
GameObject* Stored(const std::string& name, int32_t layer, std::vector<std::string>* log = nullptr)
{
    GameObject* object = MakeObject(name, log);
    object->layer = layer;
    GameObjectManager::AddObject(object);
    return object;
}

// The stores are static members; this instance is needed only to call Update.
GameObjectManager manager;
} // namespace

// -- Storing and ids ----------------------------------------------------------------------------

TEST_F(StoreTest, AddObjectNumbersObjectsAndTheirChildren)
{
    // The ids are checked relative to the counter's present value, because the counter is static
    // and earlier tests may have moved it.
    const int32_t base = GameObjectManager::nextObjectId;
    GameObject* parent = MakeObject("parent");
    for (int i = 0; i < 3; ++i)
        parent->GetComponent<Transform>()->AddChild(MakeObject("child" + std::to_string(i)));
    GameObject* grandchild = MakeObject("grandchild");
    parent->GetComponent<Transform>()->children[0]->GetComponent<Transform>()->AddChild(grandchild);

    // One call uses four ids: the parent takes base + 1 and its three children base + 2 to base +
    // 4, in child order. That is why the next stored object gets base + 5.
    GameObjectManager::AddObject(parent);
    EXPECT_EQ(parent->id, base + 1);
    const auto& children = parent->GetComponent<Transform>()->children;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(children[i]->id, base + 2 + i);
    EXPECT_EQ(grandchild->id, 0); // only the direct children are numbered
    EXPECT_TRUE(parent->alive);
    EXPECT_FALSE(children[0]->alive);

    GameObject* next = Stored("next", 2);
    EXPECT_EQ(next->id, base + 5);

    // An object that is already alive keeps its id, but the counter still moves on.
    GameObject* revived = MakeObject("revived");
    // Marked alive before it is added, which makes AddObject leave the id at 77. The call still
    // uses up base + 6, so the object after it gets base + 7.
    revived->alive = true;
    revived->id = 77;
    GameObjectManager::AddObject(revived);
    EXPECT_EQ(revived->id, 77);
    EXPECT_EQ(Stored("after", 2)->id, base + 7);
}

// The state picks the store. An inactive object gets an id and becomes alive but its children are
// not numbered; an archetype is filed by name, gets no id and stays not alive, so the counter ends
// at base + 1 after both.
TEST_F(StoreTest, AddObjectFilesObjectsByState)
{
    const int32_t base = GameObjectManager::nextObjectId;
    GameObject* inactive = MakeObject("inactive", nullptr, true, ObjectState::Inactive);
    inactive->GetComponent<Transform>()->AddChild(MakeObject("child"));
    GameObjectManager::AddObject(inactive);
    EXPECT_EQ(GameObjectManager::inactiveObjects.size(), 1u);
    EXPECT_EQ(inactive->id, base + 1);
    EXPECT_TRUE(inactive->alive);
    EXPECT_EQ(inactive->GetComponent<Transform>()->children[0]->id, 0); // not numbered

    GameObject* archetype = MakeObject("Template", nullptr, true, ObjectState::Archetype);
    EXPECT_TRUE(GameObjectManager::AddObject(archetype));
    EXPECT_EQ(GameObjectManager::GetArchetype("Template"), archetype);
    EXPECT_EQ(archetype->id, 0);
    EXPECT_FALSE(archetype->alive);
    EXPECT_EQ(GameObjectManager::nextObjectId, base + 1);

    EXPECT_TRUE(GameObjectManager::sceneObjects.empty());
    EXPECT_EQ(GameObjectManager::FindObject("inactive"), nullptr); // the inactive store is not searched
}

TEST_F(StoreTest, ADuplicateArchetypeNameKeepsTheFirstAndDeletesTheSecond)
{
    // The name list is not emptied along with the archetypes, so its growth is measured from here
    // instead of expecting a fixed size.
    const size_t namesBefore = GameObjectManager::archetypeNames.size();
    EXPECT_EQ(GameObjectManager::archetypeNames.front(), "None");
    GameObject* first = MakeObject("Twin", &log, true, ObjectState::Archetype);
    GameObject* second = MakeObject("Twin", &log, true, ObjectState::Archetype);
    // Both objects are called "Twin"; the tag is what tells in the log which of them was
    // destroyed.
    ProbeOf(second)->tag = "second";

    EXPECT_TRUE(GameObjectManager::AddArchetype(first));
    log.clear();
    // A refused archetype is deleted inside the call, so the pointer must not be used after this
    // line.
    EXPECT_FALSE(GameObjectManager::AddArchetype(second)); // deleted: the leak checker watches it
    EXPECT_EQ(log, (std::vector<std::string>{"second:Shutdown", "second:Destroy"}));
    EXPECT_EQ(GameObjectManager::GetArchetype("Twin"), first);
    EXPECT_EQ(GameObjectManager::archetypes.size(), 1u);
    // The name list grows by two although only one archetype is kept: the name is appended for the
    // refused object as well. Its size therefore does not give the number of archetypes.
    ASSERT_EQ(GameObjectManager::archetypeNames.size(), namesBefore + 2);
    EXPECT_EQ(GameObjectManager::archetypeNames[namesBefore], "Twin");
    EXPECT_EQ(GameObjectManager::archetypeNames[namesBefore + 1], "Twin");
    EXPECT_EQ(GameObjectManager::GetArchetype("twin"), nullptr);
}

// SetLayer on a stored object takes its entry out and files it again behind those already on the
// new layer. Here b leaves layer 2 and lands after c and d on layer 0, ahead of a on layer 1.
TEST_F(StoreTest, SetLayerReKeysAStoredObjectToTheEndOfItsNewLayer)
{
    Stored("a", 1);
    GameObject* b = Stored("b", 2);
    Stored("c", 0);
    Stored("d", 0);
    b->SetLayer(0);
    EXPECT_EQ(StoreOrder(), (std::vector<std::string>{"c@0", "d@0", "b@0", "a@1"}));
    EXPECT_EQ(b->layer, 0);

    // Removing the component that put an object on layer 0 moves it back.
    GameObject* player = MakeObject("player");
    // The extra probe asks for layer 0, so ComputeLayer gives 0 and the player is stored there. It
    // is the last component added, which is why components.back() removes exactly this one; the
    // layer is then worked out again as 2.
    player->AddComponent(new Probe(nullptr, "legs", 0));
    player->SetLayer(player->ComputeLayer());
    GameObjectManager::AddObject(player);
    player->RemoveComponent(player->components.back());
    EXPECT_EQ(StoreOrder(), (std::vector<std::string>{"c@0", "d@0", "b@0", "a@1", "player@2"}));

    // An object outside the store, or an archetype, only has its field changed.
    GameObject loose(ObjectState::Active);
    loose.SetLayer(1);
    EXPECT_EQ(loose.layer, 1);
    GameObject* archetype = MakeObject("arch", nullptr, true, ObjectState::Archetype);
    // Placed by hand under key 2, behind the player, so it is the last entry. SetLayer(0) then
    // changes the field but leaves the key: the entry still reads "arch@2".
    GameObjectManager::sceneObjects.emplace(2, archetype); // even when an entry holds it
    archetype->SetLayer(0);
    EXPECT_EQ(archetype->layer, 0);
    EXPECT_EQ(StoreOrder().back(), "arch@2");
    // The entry has to leave the store before the delete, or the store would keep a pointer to a
    // destroyed object. The check above has just shown that it is the last one.
    GameObjectManager::sceneObjects.erase(std::prev(GameObjectManager::sceneObjects.end()));
    delete archetype;
}

TEST_F(StoreTest, TheSurfaceListFollowsTheSurfaceLayerOfTheStore)
{
    using Names = std::vector<std::string>;
    // Stored with b on layer 2 in between, so the surface list starts as a, c, d: the storing
    // order with the other layers left out.
    GameObject* a = Stored("a", 1);
    GameObject* b = Stored("b", 2);
    GameObject* c = Stored("c", 1);
    GameObject* d = Stored("d", 1);
    EXPECT_EQ(Surfaces(), (Names{"a", "c", "d"}));

    b->SetLayer(1); // joins behind the others
    EXPECT_EQ(Surfaces(), (Names{"a", "c", "d", "b"}));
    a->SetLayer(1); // re-keyed to its own layer: it goes last, as in the store
    EXPECT_EQ(Surfaces(), (Names{"c", "d", "b", "a"}));
    c->SetLayer(0);
    EXPECT_EQ(Surfaces(), (Names{"d", "b", "a"}));

    // Neither an object outside the scene store nor an inactive one is a surface.
    GameObject loose(ObjectState::Active);
    loose.SetLayer(1);
    GameObject* inactive = MakeObject("inactive", nullptr, true, ObjectState::Inactive);
    inactive->layer = 1;
    GameObjectManager::AddObject(inactive);
    inactive->SetLayer(1);
    EXPECT_EQ(Surfaces(), (Names{"d", "b", "a"}));

    // Both die in the same pass, so the list has to lose two entries at once and keep a.
    d->alive = false;
    b->alive = false;
    manager.Update(0.0f);
    EXPECT_EQ(Surfaces(), (Names{"a"}));

    // While the scene is cleared, an announced object is no longer listed, the rest still are.
    Stored("e", 1);
    // Takes the surface list at each announcement. Calling Surfaces there also checks that list
    // and store agree in the middle of clearing, not just before and after it.
    struct SurfaceRecorder
    {
        SurfaceRecorder() : subscription("GameObject removed", this, &SurfaceRecorder::OnRemoved) {}
        void OnRemoved(const EventData&) { seen.push_back(Surfaces()); }
        std::vector<Names> seen;
        EventSubscription subscription;
    } recorder;
    GameObjectManager::ClearObjects(ObjectState::Active);
    // Three objects go, in store order. First c, on layer 0, which leaves both surfaces listed;
    // then a, which leaves e; then e, which leaves none.
    EXPECT_EQ(recorder.seen, (std::vector<Names>{{"a", "e"}, {"e"}, {}}));
    EXPECT_TRUE(GameObjectManager::surfaceObjects.empty());
}

TEST_F(StoreTest, FindObjectSearchesTheSceneInStoreOrder)
{
    GameObject* later = Stored("Player", 2);
    // Stored second but on layer 0, so it comes before the "Player" on layer 2 and is the one
    // found.
    GameObject* earlier = Stored("Player", 0);
    GameObject* parent = Stored("Parent", 2);
    parent->GetComponent<Transform>()->AddChild(MakeObject("Child"));
    EXPECT_EQ(GameObjectManager::FindObject("Player"), earlier); // layer order first
    EXPECT_EQ(GameObjectManager::FindObject("player"), nullptr);
    EXPECT_EQ(GameObjectManager::FindObject("Play"), nullptr);
    EXPECT_EQ(GameObjectManager::FindObject("Child"), nullptr); // children are not searched
    (void)later;
}

// -- Updates ------------------------------------------------------------------------------------

TEST_F(StoreTest, UpdatesByLayerThenInStoringOrder)
{
    for (auto [name, layer] :
         std::vector<std::pair<std::string, int>>{{"a2", 2}, {"b0", 0}, {"c1", 1}, {"d2", 2}, {"e0", 0}})
        Stored(name, layer, &log);
    // Drops what was logged while the objects were made and stored, so that only the pass itself
    // is compared.
    log.clear();
    manager.Update(0.25f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"b0:Update", "e0:Update", "c1:Update", "a2:Update", "d2:Update"}));
    EXPECT_EQ(ProbeOf(GameObjectManager::FindObject("a2"))->lastDt, 0.25f);
}

TEST_F(StoreTest, FromOneUpdateToTheNextTheOrderAndTheDeadFollowTheStore)
{
    GameObject* a = Stored("a", 2, &log);
    GameObject* b = Stored("b", 2, &log);
    GameObject* c = Stored("c", 0, &log);
    RemovedRecorder removed;
    // Runs one pass and returns who was updated, in order. The log also holds the shutdown and
    // destroy entries of removed objects, so only those ending in ":Update" are kept and that
    // ending, 7 characters long, is cut off: "c:Update" gives "c".
    const auto updates = [this]
    {
        log.clear();
        manager.Update(0.0f);
        std::vector<std::string> updated;
        for (const std::string& entry : log)
            if (entry.ends_with(":Update"))
                updated.push_back(entry.substr(0, entry.size() - 7));
        return updated;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(updates(), (Names{"c", "a", "b"}));
    EXPECT_EQ(updates(), (Names{"c", "a", "b"})); // nothing changed in between
    // Moves b from behind a to behind c. The next pass must follow the new order, even though the
    // two passes before it ran over an unchanged store.
    b->SetLayer(0);
    EXPECT_EQ(updates(), (Names{"c", "b", "a"}));
    // Dying without any change to the store: updated once more, then gone.
    c->alive = false;
    EXPECT_EQ(updates(), (Names{"c", "b", "a"}));
    EXPECT_EQ(removed.names, (Names{"c"}));
    EXPECT_EQ(updates(), (Names{"b", "a"}));
    a->alive = false;
    b->alive = false;
    EXPECT_EQ(updates(), (Names{"b", "a"}));
    EXPECT_EQ(removed.names, (Names{"c", "b", "a"}));
    // An entry placed in the store by other code is updated too; never made alive, it then goes,
    // though no object died.
    GameObject* d = MakeObject("d", &log);
    GameObjectManager::sceneObjects.emplace(1, d);
    EXPECT_EQ(updates(), (Names{"d"}));
    EXPECT_EQ(removed.names, (Names{"c", "b", "a", "d"}));
    // Killed and brought back between two passes: it stays.
    GameObject* e = Stored("e", 2, &log);
    EXPECT_EQ(updates(), (Names{"e"}));
    // What counts is the flag when the pass removes the dead, not that it was once cleared: e is
    // neither announced nor deleted.
    e->alive = false;
    e->alive = true;
    EXPECT_EQ(updates(), (Names{"e"}));
    EXPECT_EQ(updates(), (Names{"e"}));
    EXPECT_EQ(removed.names, (Names{"c", "b", "a", "d"}));
}

// A component derived from Transform may update; a plain Transform has nothing to do in the pass.
TEST_F(StoreTest, ATransformOfADerivedKindIsUpdatedInItsPlace)
{
    struct CountingTransform : Transform
    {
        // Counts the calls. The plain probe on the same object must reach the same count, 2 after
        // two passes, so updating the transform does not cost the other components their turn.
        void Update(float) override { ++updates; }
        int updates = 0;
    };
    auto* object = new GameObject(ObjectState::Active);
    auto* transform = new CountingTransform();
    object->AddComponent(transform);
    object->AddComponent(new Probe());
    GameObjectManager::AddObject(object);
    manager.Update(0.25f);
    manager.Update(0.25f);
    EXPECT_EQ(transform->updates, 2);
    EXPECT_EQ(ProbeOf(object)->updates, 2);
}

TEST_F(StoreTest, WhilePausedOnlyGuiObjectsUpdateWithTheRealFrameTime)
{
    GameObject* menu = Stored("menu", 2);
    menu->GetComponent<Transform>()->isGuiObject = true;
    GameObject* world = Stored("world", 2);
    // The GUI flag lives in the Transform, so an object without one cannot be a GUI object and is
    // left out of the paused pass.
    auto* bare = new GameObject(ObjectState::Active); // no Transform: skipped
    bare->name = "bare";
    bare->AddComponent(new Probe());
    GameObjectManager::AddObject(bare);
    GameObject* dead = Stored("dead", 1);
    dead->GetComponent<Transform>()->isGuiObject = true;
    dead->alive = false;

    RemovedRecorder removed;
    EngineState::paused = true;
    // Differs from the 0 passed to Update below, so the 0.125 seen by the menu can only have come
    // from here.
    FrameTiming::dt = 0.125f;
    manager.Update(0.0f);
    EXPECT_EQ(ProbeOf(menu)->updates, 1);
    EXPECT_EQ(ProbeOf(menu)->lastDt, 0.125f);
    EXPECT_EQ(ProbeOf(world)->updates, 0);
    EXPECT_EQ(ProbeOf(bare)->updates, 0);
    EXPECT_EQ(ProbeOf(dead)->updates, 1); // still stored while paused
    EXPECT_TRUE(removed.names.empty());

    // Once unpaused, the pass uses its own argument again, which is how world gets 0.5, and it
    // removes the object that stayed dead in the store during the pause.
    EngineState::paused = false;
    manager.Update(0.5f);
    EXPECT_EQ(removed.names, (std::vector<std::string>{"dead"}));
    EXPECT_EQ(ProbeOf(world)->lastDt, 0.5f);
    EXPECT_EQ(GameObjectManager::FindObject("dead"), nullptr);
}

TEST_F(StoreTest, DeadObjectsAreAnnouncedThenDeleted)
{
    RemovedRecorder removed;
    GameObject* a = Stored("a", 2, &log);
    Stored("b", 2, &log);
    GameObject* c = Stored("c", 0, &log);
    a->alive = false;
    c->alive = false;
    log.clear();
    // The whole update pass comes before any removal: b, which lives, is updated before c is shut
    // down. Each dead object is then shut down and destroyed before the next one's turn, c on
    // layer 0 ahead of a on layer 2.
    manager.Update(0.0f);
    // Dead objects are still updated in the frame they die, then go in store order.
    EXPECT_EQ(log, (std::vector<std::string>{"c:Update", "a:Update", "b:Update", "c:Shutdown", "c:Destroy",
                                             "a:Shutdown", "a:Destroy"}));
    EXPECT_EQ(removed.names, (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(StoreOrder(), (std::vector<std::string>{"b@2"}));
}

TEST_F(StoreTest, ClearObjectsEmptiesOneStore)
{
    RemovedRecorder removed;
    Stored("x", 2, &log);
    Stored("y", 0, &log);
    GameObjectManager::AddObject(MakeObject("inactive", &log, true, ObjectState::Inactive));
    GameObjectManager::AddObject(MakeObject("Arch", &log, true, ObjectState::Archetype));
    // A copy to compare with later: clearing the archetypes empties their store but leaves the
    // list of names as it was.
    const auto names = GameObjectManager::archetypeNames;

    log.clear();
    GameObjectManager::ClearObjects(ObjectState::Active);
    EXPECT_EQ(removed.names, (std::vector<std::string>{"y", "x"}));
    EXPECT_TRUE(GameObjectManager::sceneObjects.empty());
    EXPECT_EQ(GameObjectManager::inactiveObjects.size(), 1u);

    GameObjectManager::ClearObjects(ObjectState::Archetype);
    GameObjectManager::ClearObjects(ObjectState::Inactive);
    EXPECT_TRUE(GameObjectManager::archetypes.empty());
    EXPECT_TRUE(GameObjectManager::inactiveObjects.empty());
    EXPECT_EQ(GameObjectManager::archetypeNames, names);
    EXPECT_EQ(removed.names.size(), 2u); // only scene objects are announced
    // The scene objects go in store order, y on layer 0 before x. The other two follow the order
    // of the calls above, archetypes before inactive objects.
    EXPECT_EQ(log,
              (std::vector<std::string>{"y:Shutdown", "y:Destroy", "x:Shutdown", "x:Destroy", "Arch:Shutdown",
                                        "Arch:Destroy", "inactive:Shutdown", "inactive:Destroy"}));
}

TEST_F(StoreTest, ChangesToTheStoreDuringTheUpdateAreSafe)
{
    // Three objects a@0 (put there by its component "legs"), b@1 and c@2; one of them acts once from
    // its Update. Whatever it does to the store, every stored object is updated exactly once in the
    // pass, and the pass never touches a deleted object (the address sanitizer watches that).
    struct Case
    {
        const char* what;
        const char* actor;
        // A plain function pointer, so the actions below must be lambdas without captures; they
        // reach other objects by name through FindObject.
        void (*act)(GameObject& actor);
        // Expected updates in the pass where the actor acts. An object already updated that moves
        // behind the actor is not updated again, and one not yet updated that moves ahead of it
        // still gets its turn. A new object behind the actor joins the same pass. When b clears
        // the scene, c is gone before its turn and has no entry.
        std::map<std::string, int> updates;
        // The store once that pass has ended, with the dead already removed. An object that
        // changed layer stands last on its new one: when a loses its "legs" it falls back to layer
        // 2, behind c.
        std::vector<std::string> storeAfter;
    } cases[] = {
        {"the updating object moves itself to an earlier layer",
         "c",
         [](GameObject& self) { self.SetLayer(0); },
         {{"a", 1}, {"b", 1}, {"c", 1}},
         {"a@0", "c@0", "b@1"}},
        {"a later object moves onto the surface layer",
         "b",
         [](GameObject&) { GameObjectManager::FindObject("c")->SetLayer(1); },
         {{"a", 1}, {"b", 1}, {"c", 1}},
         {"a@0", "b@1", "c@1"}},
        {"an earlier object moves onto the surface layer, behind the updating one",
         "b",
         [](GameObject&) { GameObjectManager::FindObject("a")->SetLayer(1); },
         {{"a", 1}, {"b", 1}, {"c", 1}},
         {"b@1", "a@1", "c@2"}},
        {"the updating surface is destroyed",
         "b",
         [](GameObject& self) { self.alive = false; },
         {{"a", 1}, {"b", 1}, {"c", 1}},
         {"a@0", "c@2"}},
        {"the updating object moves itself to a later layer",
         "a",
         [](GameObject& self) { self.SetLayer(5); },
         {{"a", 1}, {"b", 1}, {"c", 1}},
         {"b@1", "c@2", "a@5"}},
        {"a later object moves before the updating one",
         "b",
         [](GameObject&) { GameObjectManager::FindObject("c")->SetLayer(0); },
         {{"a", 1}, {"b", 1}, {"c", 1}},
         {"a@0", "c@0", "b@1"}},
        {"an earlier object moves after the updating one",
         "b",
         [](GameObject&) { GameObjectManager::FindObject("a")->SetLayer(9); },
         {{"a", 1}, {"b", 1}, {"c", 1}},
         {"b@1", "c@2", "a@9"}},
        {"a component removes the one that held the layer",
         "a",
         [](GameObject& self) { self.RemoveComponent(self.components.back()); },
         {{"a", 1}, {"b", 1}, {"c", 1}},
         {"b@1", "c@2", "a@2"}},
        {"a new object is stored, as a dash leaves its poof",
         "a",
         [](GameObject&) { Stored("poof", 2); },
         {{"a", 1}, {"b", 1}, {"c", 1}, {"poof", 1}},
         {"a@0", "b@1", "c@2", "poof@2"}},
        {"another object is destroyed",
         "a",
         [](GameObject&) { GameObjectManager::FindObject("c")->alive = false; },
         {{"a", 1}, {"b", 1}, {"c", 1}},
         {"a@0", "b@1"}},
        {"the scene is cleared",
         "b",
         [](GameObject&) { GameObjectManager::ClearObjects(ObjectState::Active); },
         {{"a", 1}, {"b", 1}},
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Static, so that the lambdas can use them without capturing, and so that they outlive a
        // probe deleted in the middle of its own callback. They also keep their values from one
        // case to the next, hence the resets below.
        static std::map<std::string, int> updates;
        static void (*act)(GameObject&);
        static const char* actor;
        static bool acted;
        updates.clear();
        act = c.act;
        actor = c.actor;
        acted = false;

        // Counts the update; the actor then acts once. Nothing of the probe is used after acting,
        // since acting may delete it.
        auto onUpdate = [](Probe& probe)
        {
            GameObject* owner = probe.GetOwner();
            ++updates[owner->name];
            if (owner->name == actor && !acted)
            {
                // Set before acting, so the action happens once per case and the second pass only
                // counts.
                acted = true;
                act(*owner);
                // Exists only in the case that stores it. Its counter has to be attached here,
                // right after storing, because its turn comes later in this same pass.
                if (GameObject* poof = GameObjectManager::FindObject("poof"))
                    ProbeOf(poof)->onUpdate = [](Probe& p) { ++updates[p.GetOwner()->name]; };
            }
        };
        GameObject* a = Stored("a", 2);
        a->AddComponent(new Probe(nullptr, "legs", 0));
        // Stored on layer 2 first and then moved to 0 by what its components ask for, giving a@0,
        // b@1, c@2. With "legs" it carries two probes, but the callback is set on just one of
        // them, so a pass counts it once.
        a->SetLayer(a->ComputeLayer());
        Stored("b", 1);
        Stored("c", 2);
        for (const auto& entry : GameObjectManager::sceneObjects)
            ProbeOf(entry.second)->onUpdate = onUpdate;

        manager.Update(0.0f);
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(StoreOrder(), c.storeAfter);
        // Called for the check inside it, that the surface list matches the store; the names it
        // returns are not needed.
        Surfaces();

        // The next pass runs over the changed store normally.
        updates.clear();
        manager.Update(0.0f);
        for (const auto& [name, count] : updates)
            EXPECT_EQ(count, 1) << name;
        // Together with the counts of 1 above, this shows that each object left in the store was
        // updated. After the cleared scene both sides are 0.
        EXPECT_EQ(updates.size(), GameObjectManager::sceneObjects.size());
        // Empties the scene for the next case, which stores its own a, b and c; leftovers would be
        // found by the same names.
        GameObjectManager::ClearObjects(ObjectState::Active);
    }
}
