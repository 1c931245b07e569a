// The draw list: which objects are in it, under which layer, and that no entry outlives its sprite,
// however the sprite or its object goes away.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SpriteSceneTest.h"
#include "engine/EngineState.h"
#include "engine/Events.h"
#include "objects/GameObjectManager.h"
#include "objects/Transform.h"

using namespace VLMEngine;
using namespace VLMEngine::Testing;

namespace
{

// Counts its draws and notes whether depth testing was on meanwhile.
class DrawCounter : public Component
{
public:
    DrawCounter() : Component(ComponentTypeName<DrawCounter>()) {}
    // The copy takes the counts along, so a clone does not start from zero.
    DrawCounter* Clone() const override { return new DrawCounter(*this); }
    void Draw() override
    {
        ++draws;
        // Once set, the flag stays set, so one draw with depth testing on is enough to show after
        // the frame.
        depthTestSeen = depthTestSeen || glIsEnabled(GL_DEPTH_TEST);
    }
    int draws = 0;
    bool depthTestSeen = false;
};

class RenderManagerTest : public SpriteSceneTest
{
protected:
    // Every entry of `object` is keyed by its first sprite's layer, and there are `count` of them.
    static ::testing::AssertionResult ListedUnderFirstLayer(const GameObject* object, int count)
    {
        // With no sprite left there is no valid layer, so the loop treats any entry of the object
        // as a failure. For layers 2 and 9, both entries must be under 2.
        const Sprite* first = object->GetComponent<Sprite>();
        for (const auto& [layer, listed] : RenderManager::drawList)
            if (listed == object && (first == nullptr || layer != first->GetDrawLayer()))
                return ::testing::AssertionFailure() << "an entry under layer " << layer;
        if (EntriesOf(object) != count)
            return ::testing::AssertionFailure() << EntriesOf(object) << " entries, not " << count;
        return ::testing::AssertionSuccess();
    }

    static std::vector<Sprite*> SpritesOf(const GameObject* object)
    {
        std::vector<Sprite*> sprites;
        for (Component* component : object->components)
            if (auto* sprite = dynamic_cast<Sprite*>(component))
                sprites.push_back(sprite);
        return sprites;
    }
};

// -- Joining and leaving ------------------------------------------------------------------------

TEST_F(RenderManagerTest, OnlyActiveObjectsWithASpriteAreListed)
{
    struct Case
    {
        ObjectState state;
        int entries;
    };
    // Each object is destroyed before the next is made, so the empty list at the end of a round
    // also shows that the active one took its entry with it.
    for (Case c :
         {Case{ObjectState::Active, 1}, Case{ObjectState::Inactive, 0}, Case{ObjectState::Archetype, 0}})
    {
        SCOPED_TRACE(static_cast<int>(c.state));
        GameObject* object = Make({0, 0}, {1, 1}, "red", 2, c.state);
        EXPECT_TRUE(ListedUnderFirstLayer(object, c.entries));
        Destroy(object);
        EXPECT_TRUE(RenderManager::drawList.empty());
    }

    // Without a sprite nothing is listed, whoever asks.
    GameObject* plain = MakeEmpty();
    plain->AddComponent(new Transform());
    // These calls must be harmless: the object has no sprite to list, and null is accepted by both
    // functions.
    RenderManager::AddObject(plain);
    RenderManager::AddObject(nullptr);
    RenderManager::RemoveObject(plain);
    RenderManager::RemoveObject(nullptr);
    EXPECT_TRUE(RenderManager::drawList.empty());
}

TEST_F(RenderManagerTest, StateChangesTakeTheObjectOutAndBringItBack)
{
    struct Case
    {
        ObjectState from, to;
        // Counted per sprite, 0 or 1. The object below has two sprites, so the check doubles it.
        int entries;
    };
    const Case cases[] = {
        {ObjectState::Active, ObjectState::Inactive, 0},   {ObjectState::Inactive, ObjectState::Active, 1},
        {ObjectState::Archetype, ObjectState::Active, 1},  {ObjectState::Active, ObjectState::Active, 1},
        {ObjectState::Inactive, ObjectState::Inactive, 0}, {ObjectState::Active, ObjectState::Archetype, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.from) << " -> " << static_cast<int>(c.to));
        GameObject* object = Make({0, 0}, {1, 1}, "red", 3, c.from);
        // Layer 8 must not turn up in the list, since both entries go under the first sprite's
        // layer 3.
        AddSprite(object, "blue", 8);
        object->SetState(c.to);
        EXPECT_TRUE(ListedUnderFirstLayer(object, 2 * c.entries));
        // And back again.
        object->SetState(c.from);
        // Only a start in the active state brings entries on the way back. Active to Inactive
        // gives 0 and then 2; Archetype to Active gives 2 and then 0.
        EXPECT_TRUE(ListedUnderFirstLayer(object, c.from == ObjectState::Active ? 2 : 0));
        Destroy(object);
        EXPECT_TRUE(RenderManager::drawList.empty());
    }
}

TEST_F(RenderManagerTest, ALayerSetWhileInactiveWaitsForTheObjectToStart)
{
    GameObject* other = Make({0, 0}, {1, 1}, "blue", 7);
    GameObject* object = Make({0, 0}, {1, 1}, "red", 1, ObjectState::Inactive);
    object->GetComponent<Sprite>()->SetDrawLayer(7);
    EXPECT_EQ(object->GetComponent<Sprite>()->GetDrawLayer(), 7);
    // The sprite already remembers layer 7, yet the single entry belongs to the other object.
    EXPECT_EQ(ListedLayers(), (std::vector<int>{7}));

    object->SetState(ObjectState::Active);
    EXPECT_EQ(ListedLayers(), (std::vector<int>{7, 7}));
    // Both are on layer 7, and the object that joined it later is expected first.
    EXPECT_EQ(DrawnOrder(), (std::vector<GameObject*>{object, other}));
}

TEST_F(RenderManagerTest, TheSceneLoadCanPutAnObjectBackButNeverTwice)
{
    // An object that outlives the scene: the list is emptied, then the object is added again.
    GameObject* persistent = Make({0, 0}, {1, 1}, "red", 4);
    GameObject* second = Make({0, 0}, {1, 1}, "blue", 4);
    RenderManager::ClearDrawList();
    EXPECT_TRUE(RenderManager::drawList.empty());
    // Emptying the list must also reset what the sprites know about their entries. A sprite that
    // still thought it was listed would not be added again below.
    EXPECT_FALSE(persistent->GetComponent<Sprite>()->IsListed());

    RenderManager::AddObject(persistent);
    RenderManager::AddObject(persistent); // once for each sprite at most
    EXPECT_TRUE(ListedUnderFirstLayer(persistent, 1));
    EXPECT_TRUE(ListedUnderFirstLayer(second, 0));

    // Taken out and put back by hand, as the scene change does.
    RenderManager::RemoveObject(persistent);
    EXPECT_TRUE(ListedUnderFirstLayer(persistent, 0));
    RenderManager::AddObject(persistent);
    EXPECT_TRUE(ListedUnderFirstLayer(persistent, 1));

    // The one that was not put back dies without touching the list it left.
    Destroy(second);
    EXPECT_TRUE(ListedUnderFirstLayer(persistent, 1));
}

// -- Two sprites on one object ------------------------------------------------------------------

TEST_F(RenderManagerTest, TwoSpritesListTheObjectTwiceUnderTheFirstSpritesLayer)
{
    GameObject* object = Make({0, 0}, {1, 1}, "red", 2);
    AddSprite(object, "blue", 9);
    auto* counter = new DrawCounter();
    object->AddComponent(counter);
    EXPECT_TRUE(ListedUnderFirstLayer(object, 2));

    // Switched on beforehand so that the check means something: the frame itself has to turn depth
    // testing off before the components draw.
    glEnable(GL_DEPTH_TEST);
    DrawFrame();
    // Each entry draws the whole object with all its components, so two entries call the single
    // counter twice.
    EXPECT_EQ(counter->draws, 2);
    EXPECT_FALSE(counter->depthTestSeen);
    // GL state outlasts the test, so it is put back.
    glDisable(GL_DEPTH_TEST);
}

TEST_F(RenderManagerTest, NoEntryOutlivesItsSprite)
{
    // An object with two sprites (layers 2 and 9) beside a neighbour on layer 5; each step, then the
    // object's death, must leave exactly the entries that still have a sprite behind them.
    struct Case
    {
        const char* name;
        // Gets both sprites as they were before the step. A sprite it removes must not be used
        // afterwards.
        std::function<void(GameObject*, Sprite* first, Sprite* second)> step;
        int entries;    // the object's entries after the step, all under its first sprite's layer
        int firstLayer; // that layer
    };
    const Case cases[] = {
        {"first sprite changes layer", [](GameObject*, Sprite* first, Sprite*) { first->SetDrawLayer(6); }, 2,
         6},
        {"second sprite changes layer", [](GameObject*, Sprite*, Sprite* second) { second->SetDrawLayer(6); },
         2, 2},
        {"first sprite removed",
         [](GameObject* object, Sprite* first, Sprite*) { object->RemoveComponent(first); }, 1, 9},
        {"second sprite removed",
         [](GameObject* object, Sprite*, Sprite* second) { object->RemoveComponent(second); }, 1, 2},
        {"first sprite changes layer, then leaves",
         [](GameObject* object, Sprite* first, Sprite*)
         {
             // The first sprite's change moves both entries to -4. When it leaves, the remaining
             // one must be found there and moved to 9.
             first->SetDrawLayer(-4);
             object->RemoveComponent(first);
         },
         1, 9},
        {"both removed",
         [](GameObject* object, Sprite* first, Sprite* second)
         {
             // Removing the second sprite first leaves one entry under layer 2, and removing the
             // other then empties the list of this object.
             object->RemoveComponent(second);
             object->RemoveComponent(first);
         },
         0, 0},
        {"switched to GUI space and back",
         [](GameObject* object, Sprite*, Sprite*)
         {
             // GUI space puts the sprites under another layer, and leaving it must bring back
             // layer 2 instead of keeping the GUI one.
             object->GetComponent<Transform>()->SetIsGuiObject(true);
             object->GetComponent<Transform>()->SetIsGuiObject(false);
         },
         2, 2},
        {"switched to GUI space",
         [](GameObject* object, Sprite*, Sprite*)
         { object->GetComponent<Transform>()->SetIsGuiObject(true); },
         2, -2000},
        {"inactive, then active",
         [](GameObject* object, Sprite*, Sprite*)
         {
             // Both entries go and both return, since each sprite joins again by itself, unlike in
             // the next case.
             object->SetState(ObjectState::Inactive);
             object->SetState(ObjectState::Active);
         },
         2, 2},
        {"list emptied, put back once",
         [](GameObject* object, Sprite*, Sprite*)
         {
             RenderManager::ClearDrawList();
             // One call adds one entry, for a sprite that has none yet, so the second sprite stays
             // unlisted.
             RenderManager::AddObject(object);
         },
         1, 2},
        {"taken out by hand",
         [](GameObject* object, Sprite*, Sprite*) { RenderManager::RemoveObject(object); }, 1, 2},
        // Writing the state without telling the components: the sprites still hold their entries.
        {"state written directly",
         [](GameObject* object, Sprite*, Sprite*) { object->state = ObjectState::Inactive; }, 2, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* neighbour = Make({0, 0}, {1, 1}, "green", 5);
        GameObject* object = Make({0, 0}, {1, 1}, "red", 2);
        Sprite* second = AddSprite(object, "blue", 9);
        c.step(object, object->GetComponent<Sprite>(), second);
        // After both sprites are removed there is no first sprite, and asking it for its layer
        // would go through a null pointer.
        if (c.entries > 0)
        {
            EXPECT_EQ(object->GetComponent<Sprite>()->GetDrawLayer(), c.firstLayer);
        }
        EXPECT_TRUE(ListedUnderFirstLayer(object, c.entries));
        DrawFrame();

        Destroy(object);
        // The object is gone, so ListedUnderFirstLayer cannot be used here: it would call
        // GetComponent on it. Counting only needs the address.
        EXPECT_EQ(EntriesOf(object), 0);
        // Drawing now would reach a deleted object through any entry left behind.
        DrawFrame();
        Destroy(neighbour);
        EXPECT_TRUE(RenderManager::drawList.empty()) << RenderManager::drawList.size() << " entries left";
        // If the check above fails, stale entries would otherwise carry over and fail the
        // following cases too.
        RenderManager::drawList.clear();
    }
}

TEST_F(RenderManagerTest, ACopyStartsWithoutEntriesAndGetsItsOwnWhenActive)
{
    GameObject* object = Make({0, 0}, {1, 1}, "red", 2);
    AddSprite(object, "blue", 9);

    std::unique_ptr<Sprite> loose(object->GetComponent<Sprite>()->Clone());
    // A copied sprite must not take over the listed mark or the owner. Otherwise its end could
    // remove an entry that belongs to the original.
    EXPECT_FALSE(loose->IsListed());
    EXPECT_EQ(loose->GetOwner(), nullptr);

    std::unique_ptr<GameObject> inactive(object->CloneAs(ObjectState::Inactive));
    EXPECT_EQ(EntriesOf(inactive.get()), 0);
    std::unique_ptr<GameObject> active(object->CloneAs(ObjectState::Active));
    EXPECT_TRUE(ListedUnderFirstLayer(active.get(), 2));

    Destroy(object);
    // The copy's entries are its own, so they survive the original. Once the copy goes as well the
    // list is empty, as the inactive one never had any.
    EXPECT_TRUE(ListedUnderFirstLayer(active.get(), 2));
    active.reset();
    EXPECT_TRUE(RenderManager::drawList.empty());
}

// -- Objects that die in the store --------------------------------------------------------------

class StoredSpritesTest : public RenderManagerTest
{
protected:
    void SetUp() override
    {
        RenderManagerTest::SetUp();
        events.Init();
        // A static flag that another test may have left set, while the test below runs an update.
        EngineState::paused = false;
    }
    void TearDown() override
    {
        // The stored objects go while the events and the base fixture are still up; the teardown
        // then undoes the setup in reverse order.
        GameObjectManager::ClearObjects(ObjectState::Active);
        GameObjectManager::ClearObjects(ObjectState::Inactive);
        events.Shutdown();
        RenderManagerTest::TearDown();
    }

    // A stored object with a sprite and a child that has two; the store owns them.
    GameObject* StoreFamily(const std::string& name)
    {
        // Release takes the object out of the fixture's hands, so that it and the store do not
        // both delete it. The child is released for the same reason and then belongs to its
        // parent.
        GameObject* parent = Release(Make({0, 0}, {1, 1}, "red", 1));
        parent->name = name;
        GameObject* child = Release(Make({0, 0}, {1, 1}, "green", 3));
        AddSprite(child, "blue", 4);
        parent->GetComponent<Transform>()->AddChild(child);
        GameObjectManager::AddObject(parent);
        return parent;
    }

    Events events;
};

TEST_F(StoredSpritesTest, DeadObjectsAndTheirChildrenLeaveTheList)
{
    GameObject* dying = StoreFamily("dying");
    GameObject* living = StoreFamily("living");
    // Each family has three entries, one for the parent and two for the child, which makes six.
    EXPECT_EQ(RenderManager::drawList.size(), 6u);

    dying->alive = false;
    // A temporary manager is enough, since objects are added and cleared through static functions
    // and do not belong to one instance.
    GameObjectManager().Update(0.016f);
    EXPECT_EQ(RenderManager::drawList.size(), 3u);
    // Of the three entries left, one is the parent's own; the other two are listed for its child,
    // a separate object.
    EXPECT_EQ(EntriesOf(living), 1);
    DrawFrame();
}

TEST_F(StoredSpritesTest, ClearingTheSceneEmptiesTheListBeforeTheObjectsDie)
{
    StoreFamily("a");
    StoreFamily("b");
    GameObject* persistent = Make({0, 0}, {1, 1}, "yellow", 0); // kept outside the store

    GameObjectManager::ClearObjects(ObjectState::Active);
    // The object outside the store loses its entry as well, although it lives on, and has to be
    // added again by hand.
    EXPECT_TRUE(RenderManager::drawList.empty());
    RenderManager::AddObject(persistent);
    EXPECT_EQ(ListedLayers(), (std::vector<int>{0}));
    // Only the surviving object may be reached now; an entry left from a family would lead to
    // deleted memory.
    DrawFrame();
}

} // namespace
