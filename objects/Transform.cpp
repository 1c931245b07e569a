#include "objects/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec4.hpp>

#include "data/NeoMember.h"
#include "engine/Trace.h"
#include "gameplay/Collider.h"
#include "objects/GameObject.h"
#include "render/Camera.h"
#include "render/CameraSystem.h"
#include "render/CameraViewable.h"
#include "render/CoordinateSpaces.h"
#include "render/Sprite.h"

namespace VLMEngine
{

Transform::Transform(std::string_view typeName) : Component(typeName) {}

Transform::Transform(const Transform& other)
    : Component(other), matrix(other.matrix), dirty(other.dirty), scale(other.scale),
      rotation(other.rotation), isGuiObject(other.isGuiObject),
      scaleAwaitsConversion(other.scaleAwaitsConversion)
{
    ConvertWhatAwaits();
}

Transform::~Transform()
{
    for (GameObject* child : children)
        delete child;
}

Transform* Transform::Clone() const
{
    auto copy = std::make_unique<Transform>(*this);
    for (const GameObject* child : children)
        copy->children.push_back(child->CloneAs(child->state));
    return copy.release();
}

void Transform::AdoptChildren(GameObject* newParent)
{
    for (GameObject* child : children)
        if (Transform* childTransform = child->GetComponent<Transform>())
            childTransform->parent = newParent;
}

// -- Matrix -------------------------------------------------------------------------------------

void Transform::RecalculateMatrix()
{
    // A clone made before the cameras existed (the persistent counters) converts on its first use.
    ConvertWhatAwaits();
    // A world-space child is placed from its parent: its own position is overwritten with the
    // parent's before the chain is added again, so it ends at 2 x parent position + offsets. Levels
    // are laid out with that rule, so it stays.
    const bool followsParent = parent != nullptr && !isGuiObject && owner != nullptr;
    if (followsParent)
    {
        owner->position = parent->position;
        MarkDirty();
    }
    glm::vec2 placed = GetWorldPosition() + offset;
    if (followsParent)
    {
        owner->position = placed;
        MarkDirty();
    }

    // Parallax: a world object with a camera-viewable component is pulled toward the current camera's
    // position by its scale on each axis.
    if (!isGuiObject && owner != nullptr)
        if (const CameraViewable* viewable = owner->FirstCameraViewable())
        {
            const glm::vec2 camera = CameraSystem::currentCamera->GetPosition();
            placed += (camera - placed) * viewable->paralaxScale;
        }

    // The matrix is made from these three alone: from the very same values it would come out the
    // same, bit for bit (a moving object is marked dirty far more often than it really moves).
    if (madeFrom.valid && std::memcmp(&madeFrom.placed, &placed, sizeof(placed)) == 0 &&
        std::memcmp(&madeFrom.rotation, &rotation, sizeof(rotation)) == 0 &&
        std::memcmp(&madeFrom.scale, &scale, sizeof(scale)) == 0)
    {
        dirty = false;
        return;
    }
    glm::mat4 result = glm::translate(glm::mat4(1.0f), glm::vec3(placed, 0.0f));
    result = glm::rotate(result, static_cast<float>(rotation), glm::vec3(0.0f, 0.0f, 1.0f));
    result = glm::scale(result, glm::vec3(scale, 1.0f));
    matrix = result;
    madeFrom = {true, placed, rotation, scale};
    dirty = false;
}

void Transform::MarkDirty()
{
    dirty = true;
    // The collider's world segments follow the matrix.
    if (owner != nullptr)
        if (auto* collider = static_cast<Collider*>(owner->FirstCollider()))
            collider->dirty = true;
    for (GameObject* child : children)
        if (Transform* childTransform = child->FirstTransform())
            childTransform->MarkDirty();
}

// -- Hierarchy ----------------------------------------------------------------------------------

void Transform::AddChild(GameObject* child)
{
    if (child == nullptr || child == owner || child == parent ||
        std::find(children.begin(), children.end(), child) != children.end())
        return;
    children.push_back(child);

    Transform* childTransform = child->GetComponent<Transform>();
    if (childTransform == nullptr)
    {
        childTransform = new Transform(*this);
        child->AddComponent(childTransform);
        childTransform->scale = glm::vec2(1.0f, 1.0f);
        childTransform->MarkDirty();
    }
    // Converted while it is still a root, as only a root may change space.
    if (childTransform->isGuiObject != isGuiObject)
        childTransform->SetGuiRecursive(isGuiObject);
    childTransform->parent = owner;
}

glm::vec2 Transform::GetWorldPosition() const
{
    glm::vec2 world = owner != nullptr ? owner->position : glm::vec2(0.0f);
    if (parent != nullptr)
        if (const Transform* parentTransform = parent->FirstTransform())
            world += parentTransform->GetWorldPosition() + parentTransform->offset;
    return world;
}

// -- GUI space ----------------------------------------------------------------------------------

void Transform::SetIsGuiObject(bool gui)
{
    if (parent != nullptr)
    {
        Trace::Message("%s Is not the root of the game object", parent->name.c_str());
        return;
    }
    if (gui != isGuiObject)
        SetGuiRecursive(gui);
}

void Transform::SetGuiRecursive(bool gui)
{
    isGuiObject = gui;

    if (owner != nullptr)
        if (Sprite* sprite = owner->GetComponent<Sprite>())
            sprite->SetDrawLayer(GuiDrawLayer(sprite->GetDrawLayer(), gui));

    // Offset and scale are directions (w = 0): the matrix's translation does not apply to them. A
    // second switch before any conversion was possible brings them back to their own space.
    offsetAwaitsConversion = !offsetAwaitsConversion;
    scaleAwaitsConversion = !scaleAwaitsConversion;
    ConvertWhatAwaits();

    dirty = true;
    RecalculateMatrix();

    for (GameObject* child : children)
        if (Transform* childTransform = child->GetComponent<Transform>())
            childTransform->SetGuiRecursive(gui);
}

void Transform::ConvertWhatAwaits()
{
    if (!offsetAwaitsConversion && !scaleAwaitsConversion)
        return;
    const glm::mat4& toSpace = isGuiObject ? WorldToGuiMatrix : GuiToWorldMatrix;
    // Without a camera the matrices hold infinities (a view of height 0): nothing to convert with.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            if (!std::isfinite(toSpace[column][row]))
                return;
    if (offsetAwaitsConversion)
        offset = glm::vec2(toSpace * glm::vec4(offset, 0.0f, 0.0f));
    if (scaleAwaitsConversion)
        scale = glm::vec2(toSpace * glm::vec4(scale, 0.0f, 0.0f));
    offsetAwaitsConversion = false;
    scaleAwaitsConversion = false;
    dirty = true;
}

int32_t Transform::GuiDrawLayer(int32_t layer, bool gui)
{
    if (!gui)
        return layer / -1000;
    // Saturated: a layer read from a file must not overflow.
    const int64_t scaled = static_cast<int64_t>(layer) * -1000;
    return static_cast<int32_t>(std::clamp<int64_t>(scaled, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// -- Members ------------------------------------------------------------------------------------

namespace
{
// Shared by the world and the GUI list: one member object each, built on first use.
ModifiableMemberInternal* GuiFlagMember()
{
    static NeoMember member("Is Gui Object", &Transform::IsGuiObject, &Transform::SetIsGuiObject);
    return &member;
}

ModifiableMemberInternal* RotationMember()
{
    static NeoMember member("Rotation", &Transform::GetRotation, &Transform::SetRotation,
                            EditSettings{1.0f, 0.0f, EditFlags::Drag | EditFlags::Degrees});
    return &member;
}

} // namespace

const MemberList& Transform::GetMembers()
{
    // The two lists differ only in the step of "Offset" and "Scale".
    static const MemberList world = []
    {
        const EditSettings settings{3.0f, 0.0f, EditFlags::Drag};
        static NeoMember offset("Offset", &Transform::GetOffset, &Transform::SetOffset, settings);
        static NeoMember scale("Scale", &Transform::GetScale, &Transform::SetScale, settings);
        return MemberList{GuiFlagMember(), &offset, &scale, RotationMember()};
    }();
    static const MemberList gui = []
    {
        const EditSettings settings{0.01f, 0.0f, EditFlags::Drag};
        static NeoMember offset("Offset", &Transform::GetOffset, &Transform::SetOffset, settings);
        static NeoMember scale("Scale", &Transform::GetScale, &Transform::SetScale, settings);
        return MemberList{GuiFlagMember(), &offset, &scale, RotationMember()};
    }();
    return isGuiObject ? gui : world;
}

// -- Member setters -----------------------------------------------------------------------------

void Transform::SetOffset(glm::vec2 value)
{
    offset = value;
    offsetAwaitsConversion = false;
    MarkDirty();
}

void Transform::SetScale(glm::vec2 value)
{
    scale = value;
    scaleAwaitsConversion = false;
    MarkDirty();
}

void Transform::SetRotation(float radians)
{
    rotation = radians;
    MarkDirty();
}

} // namespace VLMEngine
