/*
 * Checks how a Transform turns its owner's position and its own offset, rotation and scale into a
 * matrix, how parent and child links change that placement, and how a switch between world and GUI
 * space converts the values. The tests build objects with Placed or MakeObject, link them through
 * AddChild, call RecalculateMatrix and then compare the matrix, the fields or the dirty flag.
 * Setters only mark a matrix as dirty, so a test has to recalculate before it reads one. Children
 * are handed over as raw pointers, and tests normally free just the topmost object. The GUI space
 * tests also share two conversion matrices that outlive each test.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "ObjectTestSupport.h"
#include "render/CoordinateSpaces.h"

using namespace VLMEngine;
using namespace ObjectTest;

namespace
{
constexpr float kPi = 3.14159265358979f;

// The tolerance is needed because kPi is a rounded float: the cosine of a quarter turn comes out
// as a tiny number instead of zero.
void ExpectNear(glm::vec2 actual, glm::vec2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

// The fourth component is 1 so that the translation column acts on the point. There is no division
// by w, because translation, rotation and scale leave it at 1.
glm::vec2 Apply(const glm::mat4& matrix, glm::vec2 point)
{
    const glm::vec4 result = matrix * glm::vec4(point, 0.0f, 1.0f);
    return {result.x, result.y};
}

// An object with a Transform, placed and shaped as asked.
std::unique_ptr<GameObject> Placed(glm::vec2 position, glm::vec2 offset = {0, 0}, glm::vec2 scale = {1, 1},
                                   float rotation = 0.0f)
{
    auto object = std::make_unique<GameObject>(ObjectState::Active);
    auto* transform = new Transform();
    object->AddComponent(transform);
    // The fields are written directly instead of through the setters. That is enough here, since a
    // new Transform starts dirty and the first recalculation picks up whatever the fields hold by
    // then.
    object->position = position;
    transform->offset = offset;
    transform->scale = scale;
    transform->rotation = rotation;
    return object;
}

// Puts the GUI conversion matrices back to identity when a test ends.
class GuiSpaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // World to GUI halves x, quarters y and moves things: only the direction part may act on
        // offsets and scales.
        WorldToGuiMatrix = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(100.0f, 50.0f, 0.0f)),
                                      glm::vec3(0.5f, 0.25f, 1.0f));
        // The inverse doubles x and quadruples y, so an offset of (4, 2) in GUI space leads back
        // to (8, 8) in world space.
        GuiToWorldMatrix = glm::inverse(WorldToGuiMatrix);
    }
    void TearDown() override
    {
        // Both matrices live outside the fixture, so without this a later test in the same process
        // would still convert with halved and quartered axes.
        WorldToGuiMatrix = glm::mat4(1.0f);
        GuiToWorldMatrix = glm::mat4(1.0f);
    }
};
} // namespace

// -- Matrix -------------------------------------------------------------------------------------

TEST(Transform, StartsWithAZeroMatrixThatIsDirty)
{
    Transform transform;
    // A zero matrix would collapse each point onto the origin. It must therefore start out dirty,
    // so that it is rebuilt before its first use.
    EXPECT_EQ(transform.matrix, glm::mat4(0.0f));
    EXPECT_TRUE(transform.dirty);
    EXPECT_EQ(transform.offset, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(transform.scale, glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(transform.rotation, 0.0);
    EXPECT_FALSE(transform.isGuiObject);
    EXPECT_EQ(transform.parent, nullptr);
}

// The images of three points pin down the order of the factors. In the quarter turn row (1, 0) is
// first scaled to (2, 0) and then turned to (0, 2), while (0, 1) becomes (0, 3) and then (-3, 0).
// Turning before scaling would give (0, 3) and (-2, 0) instead.
TEST(Transform, MatrixIsTranslationTimesRotationTimesScale)
{
    // Each case maps two points of the unit square through the matrix.
    struct Case
    {
        const char* what;
        glm::vec2 position, offset, scale;
        float rotation;
        glm::vec2 origin, unitX, unitY; // images of (0,0), (1,0) and (0,1)
    } cases[] = {
        {"identity", {0, 0}, {0, 0}, {1, 1}, 0.0f, {0, 0}, {1, 0}, {0, 1}},
        {"position plus offset", {10, 20}, {1, 2}, {1, 1}, 0.0f, {11, 22}, {12, 22}, {11, 23}},
        {"scale", {10, 20}, {1, 2}, {2, 3}, 0.0f, {11, 22}, {13, 22}, {11, 25}},
        {"quarter turn after scaling", {0, 0}, {0, 0}, {2, 3}, kPi / 2, {0, 0}, {0, 2}, {-3, 0}},
        {"half turn about the placed point", {5, 5}, {0, 0}, {1, 1}, kPi, {5, 5}, {4, 5}, {5, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto object = Placed(c.position, c.offset, c.scale, c.rotation);
        Transform* transform = object->GetComponent<Transform>();
        transform->RecalculateMatrix();
        EXPECT_FALSE(transform->dirty);
        // The image of the origin shows the translation alone, for instance (10, 20) + (1, 2) =
        // (11, 22). The other two points add the scaled and turned axes to it.
        ExpectNear(Apply(transform->matrix, {0, 0}), c.origin);
        ExpectNear(Apply(transform->matrix, {1, 0}), c.unitX);
        ExpectNear(Apply(transform->matrix, {0, 1}), c.unitY);
    }

    // The stated example: translation (11, 22) and diagonal (2, 3, 1, 1).
    auto object = Placed({10, 20}, {1, 2}, {2, 3});
    Transform* transform = object->GetComponent<Transform>();
    transform->RecalculateMatrix();
    // glm stores columns, so matrix[3] is the translation. Exact comparison works here because the
    // sums are whole numbers and a rotation of zero has a sine of 0 and a cosine of 1.
    EXPECT_EQ(transform->matrix[3], glm::vec4(11, 22, 0, 1));
    EXPECT_EQ(transform->matrix[0][0], 2.0f);
    EXPECT_EQ(transform->matrix[1][1], 3.0f);
    EXPECT_EQ(transform->matrix[2][2], 1.0f);
}

// Each input of the matrix has to invalidate it. The last case goes through the owner, because the
// position belongs to the GameObject and the Transform has to learn of the change from there.
TEST(Transform, SettersMarkDirty)
{
    auto object = Placed({0, 0});
    Transform* transform = object->GetComponent<Transform>();
    struct Case
    {
        const char* what;
        void (*set)(Transform&);
    } cases[] = {
        {"offset",
         [](Transform& t) {
             t.SetOffset({1, 1});
         }},
        {"scale",
         [](Transform& t) {
             t.SetScale({2, 2});
         }},
        {"rotation", [](Transform& t) { t.SetRotation(0.5f); }},
        {"owner moved", [](Transform& t) { t.GetOwner()->SetPosition(3, 3); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Clears the flag before each change. Otherwise the flag left by the previous case would
        // let a setter pass that marks nothing.
        transform->RecalculateMatrix();
        c.set(*transform);
        EXPECT_TRUE(transform->dirty);
    }
}

// -- Hierarchy ----------------------------------------------------------------------------------

TEST(Transform, CopyKeepsShapeButNotOffsetChildrenOrParent)
{
    auto parent = Placed({0, 0});
    auto object = Placed({1, 1}, {4, 5}, {2, 3}, 0.25f);
    Transform* source = object->GetComponent<Transform>();
    // Written directly because SetIsGuiObject would also convert the offset and scale that are
    // compared below.
    source->isGuiObject = true;
    source->RecalculateMatrix();
    // Only the pointer is set, after the recalculation: the matrix is that of an object without a
    // parent, and the parent's list of children does not hold this object.
    source->parent = parent.get();

    Transform copy(*source);
    EXPECT_EQ(copy.typeName, "Transform");
    EXPECT_EQ(copy.offset, glm::vec2(0, 0));
    EXPECT_EQ(copy.scale, glm::vec2(2, 3));
    EXPECT_EQ(copy.rotation, source->rotation);
    EXPECT_TRUE(copy.isGuiObject);
    EXPECT_EQ(copy.matrix, source->matrix);
    EXPECT_FALSE(copy.dirty);
    EXPECT_EQ(copy.parent, nullptr);
    EXPECT_TRUE(copy.children.empty());
    EXPECT_EQ(copy.GetOwner(), nullptr);
    // The link was made by hand on one side only, so it is taken back by hand before the two
    // objects are destroyed.
    source->parent = nullptr;
}

// Accepting the object itself or its parent as a child would close a loop in the hierarchy, and a
// walk over the ancestors or descendants would never end. Accepting a listed child again would
// enter it twice.
TEST(Transform, AddChildIgnoresTheOwnerTheParentAndListedChildren)
{
    GameObject* grandparent = MakeObject("grandparent");
    GameObject* parent = MakeObject("parent");
    GameObject* child = MakeObject("child");
    grandparent->GetComponent<Transform>()->AddChild(parent);
    Transform* transform = parent->GetComponent<Transform>();
    transform->AddChild(child);

    for (GameObject* refused : {parent, grandparent, child})
    {
        SCOPED_TRACE(refused->name);
        transform->AddChild(refused);
        // This has to be an ASSERT: the next line reads the first element, which an empty list
        // does not have.
        ASSERT_EQ(transform->children.size(), 1u);
        EXPECT_EQ(transform->children[0], child);
    }
    // The refused calls must also leave the existing links alone, both downward to the child and
    // upward to the grandparent.
    EXPECT_EQ(child->GetComponent<Transform>()->parent, parent);
    EXPECT_EQ(parent->GetComponent<Transform>()->parent, grandparent);
    delete grandparent;
}

TEST(Transform, AddChildGivesAChildWithoutTransformACopyOfTheParents)
{
    auto parent = Placed({0, 0}, {9, 9}, {4, 4}, 0.75f);
    Transform* transform = parent->GetComponent<Transform>();
    auto* child = new GameObject(ObjectState::Active);
    // The Probe gives the child a component of its own, so the check of the last component below
    // can tell appending from inserting at the front.
    child->AddComponent(new Probe());

    transform->AddChild(child);
    Transform* given = child->GetComponent<Transform>();
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(child->components.back(), given); // attached after the child's own components
    EXPECT_EQ(given->GetOwner(), child);
    // A plain copy would keep the scale of (4, 4), as the copy test shows. A Transform given by
    // AddChild starts at (1, 1) with no offset, and of the parent's shape just the rotation of
    // 0.75 carries over.
    EXPECT_EQ(given->scale, glm::vec2(1, 1));
    EXPECT_EQ(given->offset, glm::vec2(0, 0));
    EXPECT_EQ(given->rotation, transform->rotation);
    EXPECT_EQ(given->parent, parent.get());
    EXPECT_TRUE(given->dirty);
}

// In the world row with both offsets, 2 * (10, 20) + (1, 2) + (3, 4) gives (24, 46), and the
// child's own (-5, 5) plays no part. In the matching GUI row (-5, 5) + (10, 20) + (1, 2) + (3, 4)
// gives (9, 31).
TEST(Transform, WorldChildTakesItsPositionFromTheParentChain)
{
    // A world-space child of a root at Q with parent offset R and own offset O is placed at
    // 2Q + R + O, and that value replaces its own position; a GUI child keeps its position and is
    // placed at position + Q + R + O.
    struct Case
    {
        const char* what;
        bool gui;
        glm::vec2 parentPosition, parentOffset, childPosition, childOffset;
        glm::vec2 placed, childPositionAfter;
    } cases[] = {
        {"world, zero offsets", false, {100, 0}, {0, 0}, {7, 7}, {0, 0}, {200, 0}, {200, 0}},
        {"world, both offsets", false, {10, 20}, {1, 2}, {-5, 5}, {3, 4}, {24, 46}, {24, 46}},
        {"GUI, zero offsets", true, {100, 0}, {0, 0}, {7, 7}, {0, 0}, {107, 7}, {7, 7}},
        {"GUI, both offsets", true, {10, 20}, {1, 2}, {-5, 5}, {3, 4}, {9, 31}, {-5, 5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto parent = Placed(c.parentPosition, c.parentOffset);
        Transform* parentTransform = parent->GetComponent<Transform>();
        parentTransform->isGuiObject = c.gui;
        // Ownership leaves the unique_ptr here, because the parent's Transform deletes the
        // children it holds. Keeping both owners would free the child twice.
        GameObject* child = Placed(c.childPosition).release();
        Transform* childTransform = child->GetComponent<Transform>();
        // Parent and child are put in the same space before they are linked, so AddChild has
        // nothing to convert and the numbers of the case stay as written.
        childTransform->isGuiObject = c.gui;
        parentTransform->AddChild(child);
        // Set after linking, so that the offset of the case is the one in force when the matrix is
        // made.
        childTransform->offset = c.childOffset;

        childTransform->RecalculateMatrix();
        ExpectNear(Apply(childTransform->matrix, {0, 0}), c.placed);
        ExpectNear(child->position, c.childPositionAfter);
        EXPECT_FALSE(childTransform->dirty);

        // Recomputing again gives the same place: the rule is stable.
        childTransform->RecalculateMatrix();
        // The first run may have moved the child, for instance from (-5, 5) to (24, 46). If that
        // new position entered the sum, the second run would push the child further away.
        ExpectNear(Apply(childTransform->matrix, {0, 0}), c.placed);
    }
}

// A node's world position leaves out its own offset, but passes that offset on to its children.
// The 1000 in middle's offset is therefore absent from its own x of 111, yet reaches the leaf as 5
// + 111 + 1000 = 1116. The leaf's own offset of 50 appears nowhere.
TEST(Transform, WorldPositionAddsParentsAndTheirOffsets)
{
    auto root = Placed({1, 2}, {10, 20});
    GameObject* middle = Placed({100, 200}, {1000, 2000}).release();
    GameObject* leaf = Placed({5, 5}, {50, 50}).release();
    root->GetComponent<Transform>()->AddChild(middle);
    // No matrix is recalculated in this test, because that would replace the positions of these
    // world-space children and change the expected sums.
    middle->GetComponent<Transform>()->AddChild(leaf);
    // middle: (100,200) + root (1,2) + root offset (10,20)
    ExpectNear(middle->GetComponent<Transform>()->GetWorldPosition(), {111, 222});
    // leaf: (5,5) + middle's world position + middle's offset
    ExpectNear(leaf->GetComponent<Transform>()->GetWorldPosition(), {1116, 2227});
}

TEST(Transform, MovingAParentMarksEveryDescendantDirty)
{
    GameObject* root = MakeObject("root");
    GameObject* child = MakeObject("child");
    GameObject* grandchild = MakeObject("grandchild");
    // AddChild gives an object without a Transform a new one, so a listed child that lacks it can
    // only be had by removing it after linking.
    auto* bare = new GameObject(ObjectState::Active); // loses its Transform below
    root->GetComponent<Transform>()->AddChild(child);
    child->GetComponent<Transform>()->AddChild(grandchild);
    child->GetComponent<Transform>()->AddChild(bare);
    bare->RemoveComponent(bare->GetComponent<Transform>()); // a child without a Transform is skipped

    // All flags are cleared first, so that the move of the root is what sets them again.
    for (GameObject* object : {root, child, grandchild})
        object->GetComponent<Transform>()->RecalculateMatrix();
    // The grandchild's placement sums over the whole chain above it, so marking the direct
    // children alone would leave it with an outdated matrix.
    root->Move({1, 1});
    for (GameObject* object : {root, child, grandchild})
        EXPECT_TRUE(object->GetComponent<Transform>()->dirty) << object->name;
    delete root;
}

TEST(Transform, ARemovedTransformDeletesTheChildrenItStillHolds)
{
    // Removing the Transform (for instance through "DeletedComponents") must not leak the children:
    // the leak checker of the sanitizer build watches this.
    std::vector<std::string> log;
    GameObject* parent = MakeObject("parent", &log);
    parent->GetComponent<Transform>()->AddChild(MakeObject("child", &log));
    // Drops what building and linking the objects may have logged, so the comparison sees just the
    // effects of the removal.
    log.clear();
    parent->RemoveComponent(parent->GetComponent<Transform>());
    // The child must be shut down before it is destroyed. No entry of the parent may appear, since
    // it lives on without its Transform until the delete below.
    EXPECT_EQ(log, (std::vector<std::string>{"child:Shutdown", "child:Destroy"}));
    delete parent;
}

// -- GUI space ----------------------------------------------------------------------------------

TEST(TransformGuiLayer, ScalesTheDrawLayerByMinusAThousand)
{
    // Going to GUI multiplies by -1000 and coming back divides by it, so 3 becomes -3000 and then
    // 3 again. The other direction loses the remainder: 1500 becomes -1, which would return as
    // 1000.
    struct Case
    {
        int32_t layer;
        bool gui;
        // The largest int32_t times -1000 is far outside the 32-bit range. The result stops at the
        // limit, since wrapping around could put the layer on the wrong side of the others.
        int32_t expected;
    } cases[] = {
        {3, true, -3000},
        {-3000, false, 3},
        {5000, false, -5},
        {-5000, false, 5},
        {1500, false, -1}, // truncated toward zero
        {-1500, false, 1},
        {999, false, 0},
        {0, true, 0},
        {-7, true, 7000},
        {std::numeric_limits<int32_t>::max(), true, std::numeric_limits<int32_t>::min()}, // saturated
        {std::numeric_limits<int32_t>::min(), true, std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Transform::GuiDrawLayer(c.layer, c.gui), c.expected)
            << c.layer << (c.gui ? " to GUI" : " to world");
}

TEST_F(GuiSpaceTest, SwitchingSpaceConvertsOffsetAndScaleButNotPosition)
{
    GameObject* root = Placed({30, 40}, {8, 8}, {2, 4}).release();
    GameObject* child = Placed({1, 1}, {4, 4}, {1, 1}).release();
    root->GetComponent<Transform>()->AddChild(child);
    Transform* rootTransform = root->GetComponent<Transform>();
    Transform* childTransform = child->GetComponent<Transform>();
    childTransform->offset = {4, 4};

    // One call on the root converts the whole subtree. The factors 0.5 and 0.25 turn its offset
    // (8, 8) into (4, 2) and its scale (2, 4) into (1, 1), and the child's offset (4, 4) into (2,
    // 1).
    rootTransform->SetIsGuiObject(true);
    for (Transform* transform : {rootTransform, childTransform})
        EXPECT_TRUE(transform->isGuiObject);
    // Converted as directions: the translation (100, 50) of the matrix does not apply.
    ExpectNear(rootTransform->offset, {4, 2});
    ExpectNear(rootTransform->scale, {1, 1});
    ExpectNear(childTransform->offset, {2, 1});
    ExpectNear(childTransform->scale, {0.5f, 0.25f});
    ExpectNear(root->position, {30, 40});
    EXPECT_FALSE(rootTransform->dirty); // recomputed at once

    rootTransform->SetIsGuiObject(false);
    ExpectNear(rootTransform->offset, {8, 8});
    ExpectNear(rootTransform->scale, {2, 4});
    ExpectNear(childTransform->offset, {4, 4});
    ExpectNear(childTransform->scale, {1, 1});
    for (Transform* transform : {rootTransform, childTransform})
        EXPECT_FALSE(transform->isGuiObject);
    delete root;
}

TEST_F(GuiSpaceTest, OnlyARootChangesSpace)
{
    GameObject* root = MakeObject("root");
    GameObject* child = MakeObject("child");
    root->GetComponent<Transform>()->AddChild(child);
    Transform* childTransform = child->GetComponent<Transform>();
    // The call on a child has no effect, because a subtree shares one space with its root and a
    // child must not leave it alone.
    childTransform->SetIsGuiObject(true);
    EXPECT_FALSE(childTransform->isGuiObject);
    EXPECT_EQ(childTransform->scale, glm::vec2(1, 1));

    // Setting the value a root already has converts nothing.
    Transform* rootTransform = root->GetComponent<Transform>();
    rootTransform->SetScale({2, 2});
    // A conversion here would multiply by the inverse factors 2 and 4 and turn the scale (2, 2)
    // into (4, 8).
    rootTransform->SetIsGuiObject(false);
    EXPECT_EQ(rootTransform->scale, glm::vec2(2, 2));
    delete root;
}

TEST_F(GuiSpaceTest, AChildAddedToAGuiParentBecomesAGuiObject)
{
    auto parent = Placed({0, 0});
    Transform* parentTransform = parent->GetComponent<Transform>();
    parentTransform->SetIsGuiObject(true);

    GameObject* child = Placed({3, 3}, {8, 8}, {4, 4}).release();
    // Adoption converts the child's world values with the same factors as a switch of the root:
    // offset (8, 8) to (4, 2) and scale (4, 4) to (2, 1). The position keeps its numbers.
    parentTransform->AddChild(child);
    Transform* childTransform = child->GetComponent<Transform>();
    EXPECT_TRUE(childTransform->isGuiObject);
    ExpectNear(childTransform->offset, {4, 2});
    ExpectNear(childTransform->scale, {2, 1});
    ExpectNear(child->position, {3, 3});

    // A child that gets its Transform from a GUI parent is a GUI object from the start.
    auto* bare = new GameObject(ObjectState::Active);
    parentTransform->AddChild(bare);
    EXPECT_TRUE(bare->GetComponent<Transform>()->isGuiObject);
    // The new Transform's scale is neither converted nor taken from the parent, whose own (1, 1)
    // became (0.5, 0.25) when it switched to GUI space.
    EXPECT_EQ(bare->GetComponent<Transform>()->scale, glm::vec2(1, 1));
}

// The matrix is what translation x rotation x scale of the current values makes, bit for bit, after
// every change, also after changes undone before the next recalculation and after ones made without
// a setter (a matrix made from the very same values is kept).
TEST(Transform, TheMatrixIsMadeFromTheCurrentValuesAfterEveryChange)
{
    auto parent = Placed({3.0f, 4.0f});
    auto object = Placed({1.0f, 2.0f}, {0.5f, 0.0f}, {2.0f, 1.0f}, 0.25f);
    Transform* transform = object->GetComponent<Transform>();
    // Builds the expected matrix independently with glm, using the same order and the same float
    // inputs, since a bitwise comparison forgives no difference in rounding.
    auto expectCurrent = [&](const char* when)
    {
        SCOPED_TRACE(when);
        // This must come before the expected value is computed: for a world child it rewrites
        // object->position, which is read just below.
        transform->RecalculateMatrix();
        // A world child's recalculation leaves it at its placed position (the hierarchy's rule).
        const glm::vec2 placed = transform->parent != nullptr
                                     ? object->position
                                     : transform->GetWorldPosition() + transform->offset;
        glm::mat4 expected = glm::translate(glm::mat4(1.0f), glm::vec3(placed, 0.0f));
        expected =
            glm::rotate(expected, static_cast<float>(transform->rotation), glm::vec3(0.0f, 0.0f, 1.0f));
        expected = glm::scale(expected, glm::vec3(transform->scale, 1.0f));
        // memcmp tells -0.0f from 0.0f, which operator== treats as equal. A recalculation that
        // compared its inputs with == would pass over that change and fail here.
        EXPECT_EQ(std::memcmp(&transform->matrix, &expected, sizeof(glm::mat4)), 0);
        EXPECT_FALSE(transform->dirty);
    };
    expectCurrent("at the start");
    expectCurrent("again, unchanged");
    object->SetPosition({-7.0f, 2.0f});
    expectCurrent("moved");
    object->SetPosition({1.0f, 2.0f});
    expectCurrent("moved back");
    // This write does not go through SetPosition, so the recalculation has to notice the new value
    // itself instead of relying on the dirty flag.
    object->position = {9.0f, 9.0f}; // without a setter
    expectCurrent("placed by hand");
    transform->SetRotation(-1.0f);
    expectCurrent("turned");
    transform->rotation = 0.25;
    expectCurrent("turned back by hand");
    // Minus zero followed by plain zero changes just the sign bit, the smallest change that still
    // has to produce a new matrix.
    transform->SetScale({-0.0f, 3.0f});
    expectCurrent("scaled by minus zero");
    transform->SetScale({0.0f, 3.0f});
    expectCurrent("scaled by zero");
    transform->SetOffset({0.0f, -1.5f});
    expectCurrent("offset");
    parent->GetComponent<Transform>()->AddChild(object.get());
    expectCurrent("made a child");
    // By the world child rule the object moves from 2 * (3, 4) + (0, -1.5) = (6, 6.5) to 2 * (4,
    // 4) + (0, -1.5) = (8, 6.5).
    parent->Move({1.0f, 0.0f});
    expectCurrent("parent moved");
    // The object still belongs to its unique_ptr, as it was linked with get() and not release().
    // Emptying the list keeps the parent's Transform from deleting it a second time.
    parent->GetComponent<Transform>()->children.clear();
}
