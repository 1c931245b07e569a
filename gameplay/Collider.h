#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "data/DropDown.h"
#include "gameplay/ColliderSegment.h"
#include "gameplay/Direction.h"
#include "objects/Component.h"

namespace VLMEngine
{

// The option lists of the members "Layout" and "NormalDir", built once at start-up. The members'
// getters write the collider's value into the selection before handing them out.
extern DropDown ColliderLayoutOptions;    // "Rectangle", "Line Segment"
extern DropDown ColliderNormalDirOptions; // "Right", "Up", "Left", "Down"

// An object's collision outline: a few straight one-sided edges in the owner's local space, and
// their world-space copy, cached and rebuilt only after the owner (or a parent) moved, turned or
// scaled, or the outline changed. Nothing is resolved by overlap: a moving collider is swept along
// its motion against others and the earliest meeting of opposite-facing edges wins (SweepTest).
class Collider : public Component
{
public:
    // Outline kinds of the member "Layout"; any other value keeps the local list as constructed.
    enum Layout : int32_t
    {
        Rectangle = 0,
        LineSegment = 1,
        Custom = 2,
    };

    // What the component factory and the scene reader make: size (0, 0), no segments, custom layout,
    // so a fresh collider has no geometry until its "Layout" is set.
    Collider();
    // A custom outline: `segments` in local space.
    Collider(glm::vec2 size, std::vector<ColliderSegment> segments);
    ~Collider() override = default;

    Collider* Clone() const override;

    // "Size", "Offset", "IsOneWay", "Enabled", "Layout", "NormalDir". "IsOneWay" and "NormalDir" are
    // shown only while the layout is a line segment; every call sets their visibility from this
    // collider's layout.
    const MemberList& GetMembers() override;

    // The outline in world space, rebuilt first when dirty; empty while disabled.
    const std::vector<ColliderSegment>& GetWorldSegments();
    // World segment `index`; null when the outline has no such segment (it may have been rebuilt
    // shorter since the index was taken).
    const ColliderSegment* GetWorldSegment(int32_t index);

    // Called on the obstacle: sweeps `mover` along `motion` against this collider. `fraction` comes
    // in as the earliest hit known so far (1 for none); when a strictly earlier hit is found it is
    // written there with the two segment indices, "Collision occured (instant)" is posted (and
    // "Collision occured" when the fraction is above 0.01), and the result is true. Otherwise the
    // outputs are left alone.
    bool SweepTest(Collider& mover, glm::vec2 motion, float& fraction, int32_t& moverSegment,
                   int32_t& obstacleSegment);

    // Rebuilds the local list from the layout (a custom one stays as it is) and sets dirty.
    void BuildSegments();
    // Stores the four values, switches to the line-segment layout and builds it.
    void BuildLineSegment(glm::vec2 newSize, glm::vec2 newOffset, Direction normal, bool isOneWay);

    // A segment mapped through `matrix`, its facing worked out again so that it stays on the same side
    // of the edge: a rotation carries facings along, a mirroring turns them inward. An edge whose
    // mapped x part is not exactly 0 counts as horizontal (Up or Down), else as vertical.
    static ColliderSegment TransformSegment(const glm::mat4& matrix, const ColliderSegment& segment);

    // -- Member access ----------------------------------------------------------------------------

    glm::vec2 GetSize() const { return size; }
    void SetSize(glm::vec2 value);
    glm::vec2 GetOffset() const { return offset; }
    void SetOffset(glm::vec2 value);
    bool GetIsOneWay() const { return oneWay; }
    void SetIsOneWay(bool value);
    bool IsEnabled() const { return enabled; }
    // Switching changes only the world list (emptied or refilled at its next use).
    void SetEnabled(bool value);
    const DropDown& GetLayoutChoice() const;
    void SetLayoutChoice(const DropDown& choice);
    const DropDown& GetNormalDirChoice() const;
    void SetNormalDirChoice(const DropDown& choice);

    // -- Data -------------------------------------------------------------------------------------

    std::vector<ColliderSegment> localSegments;
    std::vector<ColliderSegment> worldSegments;
    // The world list must be rebuilt before its next use; set by every outline change and by the
    // owner's Transform whenever it is marked dirty.
    bool dirty = true;
    glm::vec2 size{0.0f, 0.0f};
    glm::vec2 offset{0.0f, 0.0f};
    int32_t layout = Custom;
    Direction normalDirection = Direction::Right;
    bool oneWay = false;
    bool enabled = true;

private:
    Collider(const Collider& other) = default;

    // The box around the world list, made with it; inverted (low above high) while the list is
    // empty. The sweep rejects a collider whose box its motion cannot reach without reading the list.
    glm::vec2 worldLow{0.0f, 0.0f};
    glm::vec2 worldHigh{0.0f, 0.0f};
    void BuildRectangle();
    void BuildLine();
};

} // namespace VLMEngine
