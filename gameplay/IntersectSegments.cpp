#include "gameplay/IntersectSegments.h"

#include <algorithm>
#include <cmath>

namespace VLMEngine
{

namespace
{
// A point of (time, s, u) space, worked in double precision: levels lie thousands of units from the
// origin and the tolerance windows below are a ten-thousandth of an edge.
struct Point3
{
    double t = 0.0;
    double s = 0.0;
    double u = 0.0;

    double& operator[](int axis) { return axis == 0 ? t : (axis == 1 ? s : u); }
};

constexpr double kInside = 0.0001;    // s and u must keep this far from an edge's end points
constexpr double kTimeSlack = 0.0001; // t may lie this far outside [0, 1] on the s and u faces
constexpr double kSameTime = 0.0001;  // two crossings closer in time are one meeting of parallel edges

bool InWindow(double value, double low, double high)
{
    return value >= low && value <= high;
}
} // namespace

bool IntersectSegments(glm::vec2 motion, glm::vec2 moverEdge, glm::vec2 obstacleEdge, glm::vec2 startOffset,
                       SegmentMeeting& result)
{
    const double dx = motion.x, dy = motion.y;
    const double ax = moverEdge.x, ay = moverEdge.y;
    const double bx = obstacleEdge.x, by = obstacleEdge.y;
    const double cx = startOffset.x, cy = startOffset.y;

    // t D + s A - u B = -C: two equations in three unknowns. The rows of the system are
    // (Dx, Ax, -Bx) and (Dy, Ay, -By); their cross product is the direction of the solution line.
    Point3 r{ay * bx - ax * by, by * dx - bx * dy, ay * dx - ax * dy};
    const double lengthSquared = r.t * r.t + r.s * r.s + r.u * r.u;
    // The rows' Gram determinant equals |r|^2: zero means no line of solutions.
    if (!(lengthSquared > 0.0) || !std::isfinite(lengthSquared))
        return false;

    // The solution nearest the origin: P = M^T (M M^T)^-1 (-C).
    const double g11 = dx * dx + ax * ax + bx * bx;
    const double g12 = dx * dy + ax * ay + bx * by;
    const double g22 = dy * dy + ay * ay + by * by;
    const double y1 = (g22 * -cx - g12 * -cy) / lengthSquared;
    const double y2 = (g11 * -cy - g12 * -cx) / lengthSquared;
    Point3 p{dx * y1 + dy * y2, ax * y1 + ay * y2, -bx * y1 - by * y2};

    // Clip the line against the faces of the unit cube: t = 0, t = 1, s = 0, s = 1, u = 0, u = 1.
    Point3 crossings[2];
    int accepted = 0;
    for (int axis = 0; axis < 3 && accepted < 2; ++axis)
    {
        if (r[axis] == 0.0)
            continue;
        for (int face = 0; face < 2 && accepted < 2; ++face)
        {
            const double lambda = (face - p[axis]) / r[axis];
            Point3 x{p.t + lambda * r.t, p.s + lambda * r.s, p.u + lambda * r.u};
            x[axis] = face;
            bool inside = false;
            if (axis == 0)
                inside = InWindow(x.s, kInside, 1.0 - kInside) && InWindow(x.u, kInside, 1.0 - kInside);
            else if (axis == 1)
                inside =
                    InWindow(x.t, -kTimeSlack, 1.0 + kTimeSlack) && InWindow(x.u, kInside, 1.0 - kInside);
            else
                inside =
                    InWindow(x.t, -kTimeSlack, 1.0 + kTimeSlack) && InWindow(x.s, kInside, 1.0 - kInside);
            if (inside)
                crossings[accepted++] = x;
        }
    }
    // A line that misses the cube, or only grazes it in one point, is no meeting.
    if (accepted < 2)
        return false;

    Point3 meeting;
    if (std::abs(crossings[0].t - crossings[1].t) < kSameTime)
        meeting = {crossings[0].t, (crossings[0].s + crossings[1].s) / 2.0,
                   (crossings[0].u + crossings[1].u) / 2.0};
    else
        meeting = crossings[0].t <= crossings[1].t ? crossings[0] : crossings[1];

    result.fraction = static_cast<float>(std::clamp(meeting.t, 0.0, 1.0));
    result.s = static_cast<float>(std::clamp(meeting.s, 0.0, 1.0));
    result.u = static_cast<float>(std::clamp(meeting.u, 0.0, 1.0));
    return true;
}

} // namespace VLMEngine
