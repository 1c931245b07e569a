#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "objects/Component.h"

namespace VLMEngine
{

class GameObject;

// Places its object: an offset from the object's position, a scale, a rotation, and whether the
// object lives in GUI space (screen-fixed, -0.5..0.5 across the window) or in the world. Keeps the
// world matrix that drawing and collision use, recomputed lazily. Also carries the hierarchy: the
// child objects (owned through the owner object, which deletes them) and the parent.
class Transform : public Component
{
public:
    explicit Transform(std::string_view typeName = ComponentTypeName<Transform>());

    // A copy keeps the matrix, dirty flag, scale, rotation and GUI flag. It has no children and no
    // parent, and its offset is (0, 0): the offset is deliberately not copied.
    Transform(const Transform& other);

    // Deletes the children still listed: normally the owner object has taken them out already, but a
    // removed or never attached Transform still holds its own.
    ~Transform() override;

    // A copy (as above) listing a copy of every child object, each cloned in its own state.
    Transform* Clone() const override;

    // The members "Is Gui Object", "Offset", "Scale" and "Rotation". A GUI object's list edits offset
    // and scale in finer steps, since GUI space spans only -0.5 to 0.5.
    const MemberList& GetMembers() override;

    // Works the world matrix out and clears `dirty`. Read `matrix` only after this while `dirty`
    // is set.
    virtual void RecalculateMatrix();

    // Marks this Transform, the owner's collider (its world segments) and the Transforms of every
    // descendant dirty.
    void MarkDirty();

    // Makes `child` a child of the owner. Ignored for the owner itself, its parent and a child
    // already listed. A child without a Transform gets a copy of this one with scale (1, 1); a child
    // in the other space (world or GUI) is converted to this one's.
    void AddChild(GameObject* child);

    // The owner's position plus, up the chain of parents, each parent's world position and offset.
    glm::vec2 GetWorldPosition() const;

    // Switches a root between world and GUI space; on a child it changes nothing and traces.
    void SetIsGuiObject(bool gui);
    bool IsGuiObject() const { return isGuiObject; }

    // Switches the whole hierarchy below (and with) this Transform between world and GUI space:
    // offset and scale are converted as directions, sprite draw layers are scaled, position is
    // left alone. Before the cameras exist (archetypes are read at start-up) there is no matrix to
    // convert with: offset and scale then keep their values and are converted when the Transform is
    // copied (a clone for a scene) once the matrices exist, unless a setter gave them new values
    // meanwhile (those are read in the space the flag names already).
    void SetGuiRecursive(bool gui);

    void SetOffset(glm::vec2 value);
    void SetScale(glm::vec2 value);
    void SetRotation(float radians);
    glm::vec2 GetOffset() const { return offset; }
    glm::vec2 GetScale() const { return scale; }
    float GetRotation() const { return static_cast<float>(rotation); }

    // The draw layer a sprite takes when its object enters GUI space (layer x -1000) or leaves it
    // (layer / -1000, truncated toward zero).
    static int32_t GuiDrawLayer(int32_t layer, bool gui);

    // Makes `newParent` the parent of every listed child (used when a copy joins its object).
    void AdoptChildren(GameObject* newParent);

    // -- Data -------------------------------------------------------------------------------------

    glm::mat4 matrix{0.0f};
    bool dirty = true;
    std::vector<GameObject*> children;
    // The object whose Transform lists this one's owner as a child; null for a root.
    GameObject* parent = nullptr;
    glm::vec2 offset{0.0f, 0.0f};
    glm::vec2 scale{1.0f, 1.0f};
    double rotation = 0.0; // radians
    bool isGuiObject = false;
    // Offset and scale still in the space the object was switched out of (see SetGuiRecursive).
    bool offsetAwaitsConversion = false;
    bool scaleAwaitsConversion = false;

private:
    // Converts what awaits conversion, once the matrices allow it.
    void ConvertWhatAwaits();

    // What `matrix` was last made from (the placed position, the rotation and the scale); a copy
    // starts without, so it makes its own.
    struct MatrixInputs
    {
        bool valid = false;
        glm::vec2 placed{0.0f, 0.0f};
        double rotation = 0.0;
        glm::vec2 scale{1.0f, 1.0f};
    } madeFrom;
};

} // namespace VLMEngine
