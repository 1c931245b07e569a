#include "gameplay/Collider.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <glm/common.hpp>
#include <glm/vec4.hpp>

#include "data/NeoMember.h"
#include "engine/Events.h"
#include "gameplay/CollisionEventData.h"
#include "gameplay/IntersectSegments.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"

namespace VLMEngine
{

DropDown ColliderLayoutOptions{"Rectangle", "Line Segment"};
DropDown ColliderNormalDirOptions{"Right", "Up", "Left", "Down"};

namespace
{
// Both edges of a tested pair are shortened at their far end, so that neighbouring boxes and the
// corners of one outline never snag on each other.
constexpr float kEdgeShrink = 0.9998f;
// Hits at or below this part of the motion are contacts rather than impacts: only the instant event.
constexpr float kImpactFraction = 0.01f;
// Half the thickness of a two-way line's band.
constexpr float kBandHalfThickness = 0.1f;
} // namespace

// -- Construction -------------------------------------------------------------------------------

Collider::Collider() : Collider(glm::vec2(0.0f, 0.0f), {}) {}

Collider::Collider(glm::vec2 size, std::vector<ColliderSegment> segments)
    : Component(ComponentTypeName<Collider>()), localSegments(std::move(segments)), size(size)
{
}

Collider* Collider::Clone() const
{
    return new Collider(*this);
}

// -- Outline ------------------------------------------------------------------------------------

void Collider::BuildSegments()
{
    if (layout == Rectangle)
        BuildRectangle();
    else if (layout == LineSegment)
        BuildLine();
    dirty = true;
}

void Collider::BuildLineSegment(glm::vec2 newSize, glm::vec2 newOffset, Direction normal, bool isOneWay)
{
    size = newSize;
    offset = newOffset;
    normalDirection = normal;
    oneWay = isOneWay;
    layout = LineSegment;
    BuildSegments();
}

// Four edges around the offset, each facing its edge turned a quarter turn counter-clockwise.
void Collider::BuildRectangle()
{
    const float w = size.x, h = size.y;
    const float ox = offset.x, oy = offset.y;
    localSegments = {
        {{ox + w / 2, oy + h / 2}, {0.0f, -h}, Direction::Right},
        {{ox - w / 2, oy + h / 2}, {w, 0.0f}, Direction::Up},
        {{ox - w / 2, oy - h / 2}, {0.0f, h}, Direction::Left},
        {{ox + w / 2, oy - h / 2}, {-w, 0.0f}, Direction::Down},
    };
}

// The size is the line's whole vector, centred on the offset. A one-way line is a single edge; a
// two-way one is a thin band, blocking from both sides.
void Collider::BuildLine()
{
    const glm::vec2 n = DirectionToVector(normalDirection);
    const glm::vec2 a = offset - size / 2.0f;
    const glm::vec2 b = offset + size / 2.0f;
    const uint8_t normal = static_cast<uint8_t>(normalDirection);
    if (oneWay)
    {
        localSegments = {{a, size, normalDirection}};
        return;
    }
    const float c = size.x * n.y - size.y * n.x;
    const auto p = static_cast<Direction>(c <= 0.0f ? (normal - 1) & 3 : (normal + 1) & 3);
    const auto q = static_cast<Direction>(c <= 0.0f ? (normal + 1) & 3 : (normal - 1) & 3);
    localSegments = {
        {a + kBandHalfThickness * n, size, normalDirection},
        {a - kBandHalfThickness * n, 2.0f * kBandHalfThickness * n, p},
        {b - kBandHalfThickness * n, -size, static_cast<Direction>((normal - 2) & 3)},
        {b + kBandHalfThickness * n, -2.0f * kBandHalfThickness * n, q},
    };
}

// -- World space --------------------------------------------------------------------------------

namespace
{
bool SameBits(const glm::mat4& a, const glm::mat4& b)
{
    return std::memcmp(&a, &b, sizeof(glm::mat4)) == 0;
}

bool SameSegments(const std::vector<ColliderSegment>& a, const std::vector<ColliderSegment>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i].start, &b[i].start, sizeof(glm::vec2)) != 0 ||
            std::memcmp(&a[i].edge, &b[i].edge, sizeof(glm::vec2)) != 0 || a[i].facing != b[i].facing)
            return false;
    return true;
}

// The x and y of matrix * (v, 0, w), summed in the order of glm's own product,
// (m0 v0 + m1 v1) + (m2 v2 + m3 v3), so that every bit of the result is the same; only the two
// parts a segment keeps are worked out.
inline glm::vec2 MapPoint(const glm::mat4& m, glm::vec2 v, float w)
{
    const float z = 0.0f;
    return {(m[0][0] * v.x + m[1][0] * v.y) + (m[2][0] * z + m[3][0] * w),
            (m[0][1] * v.x + m[1][1] * v.y) + (m[2][1] * z + m[3][1] * w)};
}

// TransformSegment's work, inline for the world-list rebuild, written field by field into `out`
// (which is not `segment`): a segment made whole elsewhere and copied in costs a stalled reload.
inline void MapSegment(const glm::mat4& matrix, const ColliderSegment& segment, ColliderSegment& out)
{
    const glm::vec2 start = MapPoint(matrix, segment.start, 1.0f);
    const glm::vec2 edge = MapPoint(matrix, segment.edge, 0.0f);
    const glm::vec2 v = DirectionToVector(segment.facing);
    // Which side of its edge the facing lay on before the mapping.
    const bool k = segment.edge.x * v.y - segment.edge.y * v.x < 0.0f;
    Direction facing;
    if (edge.x != 0.0f)
        facing = (edge.x < 0.0f) != k ? Direction::Down : Direction::Up;
    else
        facing = (edge.y < 0.0f) != k ? Direction::Right : Direction::Left;
    out.start = start;
    out.edge = edge;
    out.facing = facing;
}
} // namespace

ColliderSegment Collider::TransformSegment(const glm::mat4& matrix, const ColliderSegment& segment)
{
    ColliderSegment mapped;
    MapSegment(matrix, segment, mapped);
    return mapped;
}

const ColliderSegment* Collider::GetWorldSegment(int32_t index)
{
    const std::vector<ColliderSegment>& segments = GetWorldSegments();
    if (index < 0 || static_cast<size_t>(index) >= segments.size())
        return nullptr;
    return &segments[static_cast<size_t>(index)];
}

const std::vector<ColliderSegment>& Collider::GetWorldSegments()
{
    if (!dirty)
        return worldSegments;
    // An owner without a Transform (or no owner at all) leaves the outline where it is.
    glm::mat4 matrix(1.0f);
    if (enabled && owner != nullptr)
        if (Transform* transform = owner->FirstTransform())
        {
            if (transform->dirty)
                transform->RecalculateMatrix();
            matrix = transform->matrix;
        }
    // The list is a function of these inputs alone: from the very same ones it would come out the
    // same, bit for bit, so it stays (the mover is marked dirty after every step of a move, also
    // after one that did not move it).
    if (built.valid && built.enabled == enabled &&
        (!enabled || (SameBits(built.matrix, matrix) && SameSegments(built.local, localSegments))))
    {
        dirty = false;
        return worldSegments;
    }
    built.valid = true;
    built.enabled = enabled;
    built.matrix = matrix;
    built.local = localSegments;

    worldSegments.clear();
    if (enabled)
    {
        worldSegments.resize(localSegments.size());
        for (size_t i = 0; i < localSegments.size(); ++i)
            MapSegment(matrix, localSegments[i], worldSegments[i]);
    }
    worldLow = glm::vec2(std::numeric_limits<float>::infinity());
    worldHigh = -worldLow;
    for (const ColliderSegment& segment : worldSegments)
    {
        worldLow = glm::min(worldLow, glm::min(segment.start, segment.start + segment.edge));
        worldHigh = glm::max(worldHigh, glm::max(segment.start, segment.start + segment.edge));
    }
    ++worldBuilds;
    dirty = false;
    return worldSegments;
}

// -- Sweep --------------------------------------------------------------------------------------

bool Collider::SweepTest(Collider& mover, glm::vec2 motion, float& fraction, int32_t& moverSegment,
                         int32_t& obstacleSegment)
{
    MoverSweep sweep(mover, motion);
    return SweepTest(sweep, fraction, moverSegment, obstacleSegment);
}

// No edge of the mover can meet one of an obstacle's when the box it sweeps through, up to the best
// fraction so far, misses the obstacle's box. The margin is far wider than the rounding of the exact
// test, so this never turns a hit into a miss; it spares reading the lists of the many colliders
// nowhere near the move.
void Collider::MoverSweep::Check(float fraction)
{
    unchecked = false;
    if (!mover.dirty && boxBuild == mover.worldBuilds && boxFraction == fraction)
        return;
    mover.GetWorldSegments();
    const glm::vec2 reach = motion * fraction;
    const float margin = 0.01f + 1e-4f * (std::abs(reach.x) + std::abs(reach.y));
    low = mover.worldLow + glm::min(reach, glm::vec2(0.0f)) - margin;
    high = mover.worldHigh + glm::max(reach, glm::vec2(0.0f)) + margin;
    boxFraction = fraction;
    boxBuild = mover.worldBuilds;
}

bool Collider::SweepSegments(Collider& mover, glm::vec2 motion, float& fraction, int32_t& moverSegment,
                             int32_t& obstacleSegment)
{
    const std::vector<ColliderSegment>& obstacleList = worldSegments;
    const std::vector<ColliderSegment>& moverList = mover.worldSegments;

    float best = fraction;
    bool hit = false;
    size_t bestObstacle = 0, bestMover = 0;
    SegmentMeeting bestMeeting;
    for (size_t i = 0; i < obstacleList.size(); ++i)
    {
        const ColliderSegment& obstacle = obstacleList[i];
        const Direction wanted = OppositeDirection(obstacle.facing);
        const glm::vec2 e = obstacle.edge;
        const glm::vec2 n = DirectionToVector(obstacle.facing);
        // The edge's normal on its blocking side; the motion must go into that face.
        glm::vec2 p(-e.y, e.x);
        if (n.y * e.x - e.y * n.x < 0.0f)
            p = -p;
        if (!(motion.x * p.x + motion.y * p.y < 0.0f))
            continue;
        for (size_t j = 0; j < moverList.size(); ++j)
        {
            const ColliderSegment& moving = moverList[j];
            if (moving.facing != wanted)
                continue;
            SegmentMeeting meeting;
            if (!IntersectSegments(motion * best, moving.edge * kEdgeShrink, e * kEdgeShrink,
                                   moving.start - obstacle.start, meeting))
                continue;
            // Strictly earlier only: among equal fractions the first pair in this order stays.
            if (best * meeting.fraction < best)
            {
                best *= meeting.fraction;
                hit = true;
                bestObstacle = i;
                bestMover = j;
                bestMeeting = meeting;
            }
        }
    }
    if (!hit)
        return false;

    fraction = best;
    moverSegment = static_cast<int32_t>(bestMover);
    obstacleSegment = static_cast<int32_t>(bestObstacle);

    CollisionEventData data;
    data.contact = moverList[bestMover].start + bestMeeting.s * moverList[bestMover].edge;
    data.mover = mover.GetOwner();
    data.obstacle = owner;
    data.fraction = best;
    data.s = bestMeeting.s;
    data.u = bestMeeting.u;
    data.moverSegment = moverSegment;
    data.obstacleSegment = obstacleSegment;
    // Handlers run inside the test: nothing below reads the segment lists again.
    // The names are constant, so they are folded once rather than on every hit.
    static const std::string instantName = Events::FoldName("Collision occured (instant)");
    static const std::string impactName = Events::FoldName("Collision occured");
    const EventData eventData = EventData::Of(data);
    Events::DispatchEvent(instantName, eventData);
    if (best > kImpactFraction)
        Events::DispatchEvent(impactName, eventData);
    return true;
}

// -- Members ------------------------------------------------------------------------------------

void Collider::SetSize(glm::vec2 value)
{
    size = value;
    BuildSegments();
}

void Collider::SetOffset(glm::vec2 value)
{
    offset = value;
    BuildSegments();
}

void Collider::SetIsOneWay(bool value)
{
    oneWay = value;
    BuildSegments();
}

void Collider::SetEnabled(bool value)
{
    if (value == enabled)
        return;
    enabled = value;
    dirty = true;
}

const DropDown& Collider::GetLayoutChoice() const
{
    ColliderLayoutOptions.selected = layout;
    return ColliderLayoutOptions;
}

void Collider::SetLayoutChoice(const DropDown& choice)
{
    layout = choice.selected;
    BuildSegments();
}

const DropDown& Collider::GetNormalDirChoice() const
{
    ColliderNormalDirOptions.selected = static_cast<uint8_t>(normalDirection);
    return ColliderNormalDirOptions;
}

void Collider::SetNormalDirChoice(const DropDown& choice)
{
    normalDirection = static_cast<Direction>(static_cast<uint8_t>(choice.selected));
    BuildSegments();
}

const MemberList& Collider::GetMembers()
{
    static NeoMember oneWayMember("IsOneWay", &Collider::GetIsOneWay, &Collider::SetIsOneWay);
    static NeoMember normalMember("NormalDir", &Collider::GetNormalDirChoice, &Collider::SetNormalDirChoice);
    static const MemberList list = []
    {
        const EditSettings drag{0.1f, 0.0f, EditFlags::Drag};
        static NeoMember sizeMember("Size", &Collider::GetSize, &Collider::SetSize, drag);
        static NeoMember offsetMember("Offset", &Collider::GetOffset, &Collider::SetOffset, drag);
        static NeoMember enabledMember("Enabled", &Collider::IsEnabled, &Collider::SetEnabled);
        static NeoMember layoutMember("Layout", &Collider::GetLayoutChoice, &Collider::SetLayoutChoice);
        return MemberList{&sizeMember,    &offsetMember, &oneWayMember,
                          &enabledMember, &layoutMember, &normalMember};
    }();
    const bool line = layout == LineSegment;
    oneWayMember.visible = line;
    normalMember.visible = line;
    return list;
}

} // namespace VLMEngine
