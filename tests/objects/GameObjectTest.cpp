/*
 * Checks a single GameObject: attaching, finding and removing components, the order of the
 * lifecycle hooks, the walk through the children, copying, and the list of component names it does
 * not have yet. The objects are built on the stack or by a helper and are not put in the scene
 * store, so a layer change touches just their own field. Probe components write their tag and the
 * hook's name to a log, and the tests compare its entries after an operation. An object owns its
 * components and, through its Transform, its children, so deleting the top object ends the whole
 * tree.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ObjectTestSupport.h"

using namespace VLMEngine;
using namespace ObjectTest;

namespace
{
// Classes whose names match registered component names, for the name lookups.
class Sprite : public Component
{
public:
    // The name is derived from the class, so a lookup by the text Sprite finds it, while the
    // anonymous namespace keeps the type itself local to this source.
    Sprite() : Component(ComponentTypeName<Sprite>()) {}
    Sprite* Clone() const override { return new Sprite(*this); }
};
class Collider : public Component
{
public:
    Collider() : Component(ComponentTypeName<Collider>()) {}
    Collider* Clone() const override { return new Collider(*this); }
};

// A component whose Clone is broken: it hands back a component that already has an owner.
class BadClone : public Component
{
public:
    explicit BadClone(Component* owned) : Component(ComponentTypeName<BadClone>()), owned(owned) {}
    Component* Clone() const override { return owned; }
    // Not owned by this component: the pointer belongs to the object that holds it and is deleted
    // there.
    Component* owned;
};

namespace outer::inner
{
struct Nested
{
};
} // namespace outer::inner

// Keeps the log entries that end in the given hook name, in their order and whatever the tag: for
// Update, a:Update and parent2:Update stay and a:Draw goes. Entries no longer than the hook are
// dropped first, which also keeps the size subtraction from wrapping below zero.
std::vector<std::string> Filtered(const std::vector<std::string>& log, const std::string& hook)
{
    std::vector<std::string> out;
    for (const std::string& entry : log)
        if (entry.size() > hook.size() && entry.compare(entry.size() - hook.size(), hook.size(), hook) == 0)
            out.push_back(entry);
    return out;
}
} // namespace

// -- Type names ---------------------------------------------------------------------------------

TEST(ComponentTypeName, IsTheClassNameWithoutNamespaces)
{
    EXPECT_EQ(ComponentTypeName<GameObject>(), "GameObject");
    EXPECT_EQ(ComponentTypeName<Transform>(), "Transform");
    EXPECT_EQ(ComponentTypeName<Sprite>(), "Sprite"); // in an anonymous namespace
    EXPECT_EQ(ComponentTypeName<outer::inner::Nested>(), "Nested");
    // Worked out once: every call hands out the same text.
    EXPECT_EQ(ComponentTypeName<Transform>().data(), ComponentTypeName<Transform>().data());

    GameObject object(ObjectState::Active);
    Transform transform;
    EXPECT_EQ(object.typeName, "GameObject");
    EXPECT_EQ(transform.typeName, "Transform");
}

TEST(GameObject, StartsWithTheDefaultsAndNoComponent)
{
    GameObject object(ObjectState::Inactive);
    EXPECT_TRUE(object.components.empty());
    EXPECT_EQ(object.name, "");
    EXPECT_EQ(object.position, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(object.archetype, nullptr);
    EXPECT_EQ(object.id, 0);
    EXPECT_FALSE(object.alive);
    EXPECT_EQ(object.layer, 2);
    EXPECT_EQ(object.state, ObjectState::Inactive);
    EXPECT_EQ(object.GetOwner(), nullptr);
}

// -- Attaching ----------------------------------------------------------------------------------

TEST(GameObject, AddComponentRefusesAComponentThatHasAnOwner)
{
    struct Case
    {
        const char* what;
        bool sameObject;
    } cases[] = {
        {"attached to another object", false},
        {"attached to this object already", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Declared before the objects, so it is destroyed after them: their destructors still
        // write Shutdown and Destroy entries into it.
        std::vector<std::string> log;
        GameObject first(ObjectState::Active), second(ObjectState::Active);
        auto* probe = new Probe(&log, "p");
        first.AddComponent(probe);
        GameObject& target = c.sameObject ? first : second;
        const size_t before = target.components.size();

        try
        {
            target.AddComponent(probe);
            FAIL() << "no exception";
        }
        catch (const std::exception& error)
        {
            EXPECT_STREQ(error.what(), "Trying to add the same component to 2 objects!");
        }
        // The refusal has to come before any change. If both objects listed the probe, both
        // destructors would delete it.
        EXPECT_EQ(probe->GetOwner(), &first);
        EXPECT_EQ(target.components.size(), before);
        EXPECT_EQ(first.components.size(), 1u);
        EXPECT_EQ(log, (std::vector<std::string>{"p:Init"})); // no second Init
    }
}

TEST(GameObject, CloneAsRefusesACloneThatHasAnOwner)
{
    GameObject holder(ObjectState::Active);
    auto* owned = new Probe();
    holder.AddComponent(owned);
    GameObject source(ObjectState::Active);
    // The source owns this BadClone, but what its Clone returns still belongs to holder. CloneAs
    // has to notice that before the returned component ends up in the copy.
    source.AddComponent(new BadClone(owned));

    try
    {
        delete source.CloneAs(ObjectState::Active);
        FAIL() << "no exception";
    }
    catch (const std::exception& error)
    {
        EXPECT_STREQ(error.what(), "Trying to add the same component to 2 objects!");
    }
    EXPECT_EQ(owned->GetOwner(), &holder); // the owned component is left where it was
    EXPECT_EQ(holder.components.size(), 1u);
}

TEST(GameObject, LooksComponentsUpByTypeAndByExactName)
{
    GameObject object(ObjectState::Active);
    auto* sprite = new Sprite();
    auto* firstProbe = new Probe();
    auto* secondProbe = new Probe();
    object.AddComponent(sprite);
    object.AddComponent(firstProbe);
    object.AddComponent(secondProbe);

    EXPECT_EQ(object.GetComponent<Probe>(), firstProbe);
    EXPECT_EQ(object.GetComponent<Component>(), sprite); // derived types count
    EXPECT_EQ(object.GetComponent<Transform>(), nullptr);
    EXPECT_EQ(object.GetComponentByName("Sprite"), sprite);
    EXPECT_EQ(object.GetComponentByName("Probe"), firstProbe);
    // The name has to match in full and in case: a shorter or longer text with the same beginning
    // finds nothing.
    EXPECT_EQ(object.GetComponentByName("sprite"), nullptr);
    EXPECT_EQ(object.GetComponentByName("Sprit"), nullptr);
    EXPECT_EQ(object.GetComponentByName("Sprites"), nullptr);
}

// -- Hook order ---------------------------------------------------------------------------------

TEST(GameObject, CallsTheHooksInTheirOrder)
{
    std::vector<std::string> log;
    {
        // The inner block ends the object's life before the log is compared, so the entries of its
        // destructor are part of it.
        GameObject object(ObjectState::Active);
        object.AddComponent(new Probe(&log, "a"));
        object.AddComponent(new Probe(&log, "b"));
        object.SetState(ObjectState::Inactive);
        object.Update(0.5f);
        object.Draw();
    }
    // Each hook runs over both components in attaching order before the next hook starts. In the
    // destructor this means that b is shut down before a is destroyed, so neither is gone while
    // the other shuts down.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Init", "b:Init", "a:State0", "b:State0", "a:Update",
                                             "b:Update", "a:Draw", "b:Draw", "a:Shutdown", "b:Shutdown",
                                             "a:Destroy", "b:Destroy"}));
}

TEST(GameObject, UpdatesItsComponentsThenItsChildrenDepthFirst)
{
    std::vector<std::string> log;
    GameObject* parent = MakeObject("parent", &log);
    GameObject* child = MakeObject("child", &log);
    GameObject* grandchild = MakeObject("grandchild", &log);
    GameObject* second = MakeObject("second", &log);
    child->GetComponent<Transform>()->AddChild(grandchild);
    parent->GetComponent<Transform>()->AddChild(child);
    parent->GetComponent<Transform>()->AddChild(second);
    // Attached after the children were added, yet updated before them: the object's own components
    // all run before the walk goes down to the children.
    parent->AddComponent(new Probe(&log, "parent2"));

    log.clear();
    parent->Update(0.1f);
    EXPECT_EQ(Filtered(log, "Update"),
              (std::vector<std::string>{"parent:Update", "parent2:Update", "child:Update",
                                        "grandchild:Update", "second:Update"}));

    // Drawing is not passed on to the children.
    log.clear();
    parent->Draw();
    EXPECT_EQ(Filtered(log, "Draw"), (std::vector<std::string>{"parent:Draw", "parent2:Draw"}));
    delete parent;
}

TEST(GameObject, DestructorDeletesComponentsThenChildren)
{
    // The children live in the Transform's list; the parent deletes its Transform with its other
    // components and must not read that list afterwards (under the address sanitizer a read of the
    // deleted Transform fails the test).
    std::vector<std::string> log;
    GameObject* parent = MakeObject("parent", &log);
    Transform* transform = parent->GetComponent<Transform>();
    transform->AddChild(MakeObject("c1", &log));
    transform->AddChild(MakeObject("c2", &log));
    transform->children[0]->GetComponent<Transform>()->AddChild(MakeObject("g", &log));
    log.clear();

    delete parent;
    // c1 goes completely, together with its child g, before c2 starts, so deletion is depth first
    // like the update. Each object's components go before its children.
    EXPECT_EQ(log, (std::vector<std::string>{"parent:Shutdown", "parent:Destroy", "c1:Shutdown", "c1:Destroy",
                                             "g:Shutdown", "g:Destroy", "c2:Shutdown", "c2:Destroy"}));
}

// -- Removing components ------------------------------------------------------------------------

TEST(GameObject, RemoveComponentShutsDownDeletesAndRecomputesTheLayer)
{
    struct Case
    {
        const char* what;
        std::vector<int32_t> clamps; // one probe per entry, lowering the layer to that value
        // Index into both the clamps and the component list, since there is one probe per entry in
        // the same order. The probe's tag is this index as text.
        size_t removed;
        // The layer is the lowest clamp, starting from 2. Clamps 0 and 1 give 0; removing the
        // probe with 0 leaves 1, and once no probe lowers the layer it is 2 again.
        int32_t layerBefore, layerAfter;
    } cases[] = {
        {"the player's part leaves a player", {0}, 0, 0, 2},
        {"a collidable part remains", {0, 1}, 0, 0, 1},
        {"the collidable part goes", {2, 1}, 1, 1, 2},
        {"a second player part remains", {0, 0}, 1, 0, 0},
        {"nothing lowers the layer", {2, 2}, 0, 2, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        GameObject object(ObjectState::Active);
        for (size_t i = 0; i < c.clamps.size(); ++i)
            object.AddComponent(new Probe(&log, std::to_string(i), c.clamps[i]));
        object.SetLayer(object.ComputeLayer());
        ASSERT_EQ(object.layer, c.layerBefore);
        log.clear();

        object.RemoveComponent(object.components[c.removed]);
        const std::string tag = std::to_string(c.removed);
        EXPECT_EQ(log, (std::vector<std::string>{tag + ":Shutdown", tag + ":Destroy"}));
        EXPECT_EQ(object.components.size(), c.clamps.size() - 1);
        EXPECT_EQ(object.layer, c.layerAfter);
    }
}

TEST(GameObject, RemoveComponentIgnoresAComponentItDoesNotHold)
{
    std::vector<std::string> log;
    GameObject object(ObjectState::Active), other(ObjectState::Active);
    auto* mine = new Probe(&log, "mine");
    auto* theirs = new Probe(&log, "theirs", 0);
    object.AddComponent(mine);
    other.AddComponent(theirs);
    object.layer = 1; // not what the components would give: it must stay untouched
    log.clear();

    object.RemoveComponent(theirs);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(object.components.size(), 1u);
    EXPECT_EQ(object.layer, 1);
    EXPECT_EQ(theirs->GetOwner(), &other);
}

TEST(GameObject, ComponentsMayRemoveComponentsWhileTheObjectUpdates)
{
    // Each case: three probes a, b, c; b's Update removes one of them (or adds one). Every component
    // still in the list when its turn comes is updated exactly once; none is touched after deletion
    // (the address sanitizer watches that).
    struct Case
    {
        const char* what;
        int removed; // index of the probe b removes; -1: b adds a probe d instead
        std::vector<std::string> updated;
    } cases[] = {
        {"an earlier one", 0, {"a:Update", "b:Update", "c:Update"}},
        {"itself", 1, {"a:Update", "b:Update", "c:Update"}},
        {"a later one", 2, {"a:Update", "b:Update"}},
        {"adds one", -1, {"a:Update", "b:Update", "c:Update", "d:Update"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        GameObject object(ObjectState::Active);
        Probe* probes[3] = {new Probe(&log, "a"), new Probe(&log, "b"), new Probe(&log, "c")};
        for (Probe* probe : probes)
            object.AddComponent(probe);
        const int removed = c.removed;
        Probe* victim = removed >= 0 ? probes[removed] : nullptr;
        probes[1]->onUpdate = [victim, &log](Probe& self)
        {
            // Fetched before anything is removed, because when b removes itself this probe is
            // deleted inside the call.
            GameObject* owner = self.GetOwner();
            if (victim != nullptr)
                owner->RemoveComponent(victim); // `self` may be gone after this: touch nothing
            else
                owner->AddComponent(new Probe(&log, "d"));
        };

        // Removing a moves b and c one place down the list while b is being updated, so a plain
        // index walk would step past c. Removing c must end the walk after b, and an added d is
        // reached in the same frame.
        object.Update(0.0f);
        EXPECT_EQ(Filtered(log, "Update"), c.updated);
        EXPECT_EQ(object.components.size(), removed >= 0 ? 2u : 4u);

        // A second frame walks the changed list normally.
        log.clear();
        // The hook must go before the second frame: b would otherwise remove a victim that is
        // already deleted, or add another probe. The cast holds because this object has nothing
        // but probes.
        for (Component* component : object.components)
            static_cast<Probe*>(component)->onUpdate = nullptr;
        object.Update(0.0f);
        EXPECT_EQ(Filtered(log, "Update").size(), object.components.size());
    }
}

// -- Placement ----------------------------------------------------------------------------------

TEST(GameObject, SetPositionAndMoveMarkTheTransformDirty)
{
    GameObject object(ObjectState::Active);
    object.SetPosition(3.0f, 4.0f); // no Transform: just the field
    EXPECT_EQ(object.position, glm::vec2(3.0f, 4.0f));
    object.Move(glm::vec2(1.0f, -1.0f));
    EXPECT_EQ(object.position, glm::vec2(4.0f, 3.0f));

    auto* transform = new Transform();
    object.AddComponent(transform);
    // The matrix is rebuilt before each change, so the flag has to be up after SetPosition, and
    // further down after Move, even when a rebuild came just before.
    transform->RecalculateMatrix();
    object.SetPosition(glm::vec2(10.0f, 20.0f));
    EXPECT_TRUE(transform->dirty);
    transform->RecalculateMatrix();
    object.Move(glm::vec2(0.5f, 0.5f));
    EXPECT_TRUE(transform->dirty);
    EXPECT_EQ(object.position, glm::vec2(10.5f, 20.5f));
}

// -- Copies -------------------------------------------------------------------------------------

TEST(GameObject, CloneCopiesNameAndPlaceButNotTheStoreFields)
{
    std::vector<std::string> log;
    GameObject archetype(ObjectState::Archetype);
    GameObject source(ObjectState::Active);
    source.name = "Crate";
    source.position = {5.0f, -2.0f};
    source.archetype = &archetype;
    // The id, the alive flag and the layer belong to the source's place in the store. They get
    // values other than the defaults here, so a copy that carried them over would be noticed.
    source.id = 42;
    source.alive = true;
    source.layer = 0;
    auto* transform = new Transform();
    source.AddComponent(transform);
    source.AddComponent(new Probe(&log, "p"));
    transform->SetOffset({7.0f, 8.0f});
    transform->SetScale({2.0f, 3.0f});
    transform->SetRotation(1.5f);
    transform->isGuiObject = true;

    for (ObjectState state : {ObjectState::Active, ObjectState::Inactive, ObjectState::Archetype})
    {
        SCOPED_TRACE(static_cast<int>(state));
        // The caller owns the copy, and the unique pointer deletes it at the end of each round. A
        // component shared with the source would then be deleted twice.
        std::unique_ptr<GameObject> clone(source.CloneAs(state));
        EXPECT_EQ(clone->name, "Crate");
        EXPECT_EQ(clone->position, source.position);
        // The archetype is not cloned: the copy points to the same one as its source.
        EXPECT_EQ(clone->archetype, &archetype);
        EXPECT_EQ(clone->id, 0);
        EXPECT_FALSE(clone->alive);
        EXPECT_EQ(clone->layer, 2);
        EXPECT_EQ(clone->state, state);

        ASSERT_EQ(clone->components.size(), 2u);
        for (size_t i = 0; i < 2; ++i)
        {
            EXPECT_NE(clone->components[i], source.components[i]);
            EXPECT_EQ(clone->components[i]->GetOwner(), clone.get());
            EXPECT_EQ(clone->components[i]->typeName, source.components[i]->typeName);
        }
        // Init of the cloned component already saw the final state.
        EXPECT_EQ(ProbeOf(clone.get())->initState, static_cast<int>(state));

        const Transform* copy = clone->GetComponent<Transform>();
        EXPECT_EQ(copy->offset, glm::vec2(0.0f, 0.0f)); // the offset is not copied
        EXPECT_EQ(copy->scale, glm::vec2(2.0f, 3.0f));
        EXPECT_FLOAT_EQ(copy->GetRotation(), 1.5f);
        EXPECT_TRUE(copy->isGuiObject);
    }
    EXPECT_EQ(Filtered(log, "Init").size(), 4u); // the source's own and one per clone
}

TEST(GameObject, CloneDeepCopiesTheChildren)
{
    std::vector<std::string> log;
    GameObject* source = MakeObject("root", &log);
    // Inactive, while the copy of the root is requested as Active: the requested state applies to
    // the top object, and the child keeps its own.
    GameObject* child = MakeObject("child", &log, true, ObjectState::Inactive);
    GameObject* grandchild = MakeObject("grandchild", &log);
    child->GetComponent<Transform>()->AddChild(grandchild);
    source->GetComponent<Transform>()->AddChild(child);

    std::unique_ptr<GameObject> clone(source->CloneAs(ObjectState::Active));
    const Transform* cloneTransform = clone->GetComponent<Transform>();
    ASSERT_EQ(cloneTransform->children.size(), 1u);
    GameObject* childCopy = cloneTransform->children[0];
    EXPECT_NE(childCopy, child);
    EXPECT_EQ(childCopy->name, "child");
    EXPECT_EQ(childCopy->state, ObjectState::Inactive); // the child's own state
    // The copied child must point at the copied root. If the source's parent pointer were carried
    // over, the copy would refer to the wrong tree.
    EXPECT_EQ(childCopy->GetComponent<Transform>()->parent, clone.get());
    EXPECT_NE(ProbeOf(childCopy), ProbeOf(child));

    const Transform* childCopyTransform = childCopy->GetComponent<Transform>();
    ASSERT_EQ(childCopyTransform->children.size(), 1u);
    GameObject* grandchildCopy = childCopyTransform->children[0];
    EXPECT_NE(grandchildCopy, grandchild);
    EXPECT_EQ(grandchildCopy->GetComponent<Transform>()->parent, childCopy);

    // The source's hierarchy is untouched.
    EXPECT_EQ(child->GetComponent<Transform>()->parent, source);
    EXPECT_EQ(source->GetComponent<Transform>()->children[0], child);

    // Both hierarchies die on their own (each deletes only its own objects).
    log.clear();
    clone.reset();
    // Three objects with one probe each make three Destroy entries per tree. Six after the second
    // deletion means that no probe was shared between the trees, deleted twice or forgotten.
    EXPECT_EQ(Filtered(log, "Destroy").size(), 3u);
    delete source;
    EXPECT_EQ(Filtered(log, "Destroy").size(), 6u);
}

// -- Editor names -------------------------------------------------------------------------------

TEST(GameObject, AddableComponentNamesAreTheMissingOnesSortedAndNulTerminated)
{
    // The name list is static and shared with other tests, so it is put back at the end. The
    // EXPECT checks in between do not end the test when they fail, so the restoring line is still
    // reached.
    const std::vector<std::string> saved = GameObjectManager::componentNames;
    GameObjectManager::componentNames = {"Sprite", "Text", "Collider", "Animator", "Anim", "Player"};

    GameObject object(ObjectState::Active);
    object.AddComponent(new Transform());
    object.AddComponent(new Sprite());
    object.AddComponent(new Collider());
    // The length is given because the text contains NULs, and construction from a plain literal
    // would stop after Anim. With their terminators the names take 5, 9, 7 and 5 characters, 26
    // together. Anim sorts before Animator because it is its prefix.
    const std::string expected("Anim\0Animator\0Player\0Text\0", 26);
    EXPECT_EQ(object.GetAddableComponentNames(), expected);

    GameObjectManager::componentNames = {"Sprite", "Collider"};
    // With nothing left to add the result is empty, without even a terminator.
    EXPECT_EQ(object.GetAddableComponentNames(), "");

    GameObjectManager::componentNames = saved;
}
