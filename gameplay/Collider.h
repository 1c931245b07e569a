#pragma once

#include <cstdint>
#include <limits>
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

    // The mover's side of one motion swept against many obstacles: the box its outline sweeps
    // through up to a fraction. A caller that tests many obstacles in a row with one MoverSweep, and
    // changes nothing in between, gets exactly the results of calling SweepTest(mover, motion, ...)
    // on each, without redoing the mover's part for every obstacle: the box is looked at again only
    // after something that may have changed the mover ran (an obstacle's outline rebuild, which
    // marks its child objects dirty, or a hit, whose event handlers may do anything) or when the
    // fraction passed in differs, and worked out again only when the fraction, the mover's outline
    // or its dirty flag really changed.
    class MoverSweep
    {
    public:
        MoverSweep(Collider& mover, glm::vec2 motion) : mover(mover), motion(motion) {}

    private:
        friend class Collider;
        // Works the box out again for `fraction` when it is stale (rebuilding the mover's outline
        // first when it is dirty).
        void Check(float fraction);

        Collider& mover;
        glm::vec2 motion;
        // The mover may have changed since the box was last checked.
        bool unchecked = true;
        // Not a number until the first refresh, so that it equals no fraction.
        float boxFraction = std::numeric_limits<float>::quiet_NaN();
        uint32_t boxBuild = 0; // the mover's worldBuilds the box was made from
        glm::vec2 low{0.0f, 0.0f};
        glm::vec2 high{0.0f, 0.0f};
    };

    // SweepTest(sweep's mover, sweep's motion, fraction, ...), with the mover's side kept in `sweep`.
    // The far-away case (nothing dirty, the boxes apart) is decided here without a call.
    bool SweepTest(MoverSweep& sweep, float& fraction, int32_t& moverSegment, int32_t& obstacleSegment)
    {
        if (dirty)
        {
            GetWorldSegments();
            sweep.unchecked = true;
        }
        if (worldSegments.empty())
            return false;
        if (sweep.unchecked || !(sweep.boxFraction == fraction))
            sweep.Check(fraction);
        if (worldHigh.x < sweep.low.x || worldLow.x > sweep.high.x || worldHigh.y < sweep.low.y ||
            worldLow.y > sweep.high.y)
            return false;
        sweep.unchecked = true;
        return SweepSegments(sweep.mover, sweep.motion, fraction, moverSegment, obstacleSegment);
    }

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
    // The world list (written only by GetWorldSegments), the dirty flag and the box around the list
    // (below) are all that a sweep reads of a collider its motion cannot reach; they share one cache
    // line, so that a sweep over many far-away surfaces touches one line of each.
    alignas(64) std::vector<ColliderSegment> worldSegments;
    // The world list must be rebuilt before its next use; set by every outline change and by the
    // owner's Transform whenever it is marked dirty.
    bool dirty = true;

private:
    // Counts the rebuilds of the world list, so that a MoverSweep knows when its box is stale.
    uint32_t worldBuilds = 0;
    // The box around the world list, made with it; inverted (low above high) while the list is
    // empty. The sweep rejects a collider whose box its motion cannot reach without reading the list.
    glm::vec2 worldLow{0.0f, 0.0f};
    glm::vec2 worldHigh{0.0f, 0.0f};

public:
    glm::vec2 size{0.0f, 0.0f};
    glm::vec2 offset{0.0f, 0.0f};
    int32_t layout = Custom;
    Direction normalDirection = Direction::Right;
    bool oneWay = false;
    bool enabled = true;

private:
    Collider(const Collider& other) = default;

    // What the world list was last made from; a rebuild from the very same inputs is skipped.
    struct BuiltFrom
    {
        bool valid = false;
        bool enabled = false;
        glm::mat4 matrix{1.0f};
        std::vector<ColliderSegment> local;
    } built;

    // The exact test of every facing pair, once the boxes showed that the motion may reach this
    // collider; the mover's world list is up to date.
    bool SweepSegments(Collider& mover, glm::vec2 motion, float& fraction, int32_t& moverSegment,
                       int32_t& obstacleSegment);
    void BuildRectangle();
    void BuildLine();
};

} // namespace VLMEngine
