// The meeting of a moving edge with a still one, worked directly on edge vectors.

#include <limits>

#include <gtest/gtest.h>

#include "gameplay/IntersectSegments.h"

using namespace VLMEngine;

namespace
{
struct MeetingCase
{
    const char* name;
    glm::vec2 motion, moverEdge, obstacleEdge, startOffset;
    bool meets;
    float fraction, s, u; // expected when it meets
};

class IntersectSegmentsCases : public testing::TestWithParam<MeetingCase>
{
};

// Expected values from the geometry: parallel edges meet at the time their lines coincide
// (gap / closing speed) and at the middle of their overlap; crossing edges at the earliest time in
// the cube; end points and single-point grazes are no meeting.
const MeetingCase kCases[] = {
    // A vertical edge y 2..6 (start at the top, going down) sliding right into a vertical edge
    // y 0..10 five units away: t = 5 / 10; overlap y 2..6, so s spans the whole mover edge (mid 0.5)
    // and u = y / 10 spans 0.2..0.6 (mid 0.4).
    {"ParallelEdgesMeetAtTheMiddleOfTheirOverlap",
     {10, 0},
     {0, -4},
     {0, 10},
     {-5, 6},
     true,
     0.5f,
     0.5f,
     0.4f},
    // Only half of the mover edge overlaps: mover y 8..12 against 0..10: overlap y 8..10, s = (12 - y) / 4
    // over 0.5..1 (mid 0.75), u = y / 10 over 0.8..1 (mid 0.9).
    {"APartialOverlapTakesItsOwnMiddle", {10, 0}, {0, -4}, {0, 10}, {-5, 12}, true, 0.5f, 0.75f, 0.9f},
    // A horizontal edge x -2..2 already across a vertical one at y 5, moving down: the line of meetings
    // runs from t 0 (s 0.5, u 0.5) to t 1 (u 0.1); the earlier end wins.
    {"EdgesCrossingAtTheStartMeetAtTimeZero", {0, -4}, {4, 0}, {0, 10}, {-2, 5}, true, 0.0f, 0.5f, 0.5f},
    // A still horizontal edge whose far end touches the far end of a vertical edge (s = u = 1): end
    // points do not count.
    {"AnEdgeThatOnlyTouchesAnEndPointDoesNotMeet", {0, 0}, {4, 0}, {0, 10}, {-4, 10}, false, 0, 0, 0},
    // Parallel edges whose lines never coincide within the motion.
    {"ParallelEdgesTooFarApartDoNotMeet", {2, 0}, {0, -4}, {0, 10}, {-5, 6}, false, 0, 0, 0},
    // Parallel edges sliding along their own line: no line of solutions at all.
    {"MotionAlongTheEdgesIsNoMeeting", {5, 0}, {4, 0}, {10, 0}, {-2, 0}, false, 0, 0, 0},
    // A meeting 0.00005 of the motion before its start still counts (the time slack) and is clamped.
    {"AMeetingJustBeforeTheStartCountsAsTimeZero",
     {0, -10},
     {-4, 0},
     {10, 0},
     {5, -0.0005f},
     true,
     0.0f,
     0.5f,
     0.3f},
    // One 0.0002 before the start is outside the slack.
    {"AMeetingFurtherBeforeTheStartDoesNot", {0, -10}, {-4, 0}, {10, 0}, {5, -0.002f}, false, 0, 0, 0},
    // A zero-length mover edge is a point: it meets a crossing edge at its own time, s in the middle.
    // Point at (-5, 3) moving right by 10 meets x 0 at t 0.5, u 0.3.
    {"AZeroLengthMoverEdgeMeetsAsAPoint", {10, 0}, {0, 0}, {0, 10}, {-5, 3}, true, 0.5f, 0.5f, 0.3f},
    // A zero-length obstacle edge with motion parallel to the mover edge: nothing to meet.
    {"AZeroLengthObstacleEdgeAlongTheMotionIsNoMeeting", {10, 0}, {10, 0}, {0, 0}, {-5, 0}, false, 0, 0, 0},
    // Everything zero.
    {"NothingAtAllIsNoMeeting", {0, 0}, {0, 0}, {0, 0}, {0, 0}, false, 0, 0, 0},
};

TEST_P(IntersectSegmentsCases, GivesTheEarliestMeeting)
{
    const MeetingCase& c = GetParam();
    SegmentMeeting result{-1.0f, -1.0f, -1.0f};
    const bool meets = IntersectSegments(c.motion, c.moverEdge, c.obstacleEdge, c.startOffset, result);
    ASSERT_EQ(meets, c.meets);
    if (!c.meets)
        return;
    EXPECT_NEAR(result.fraction, c.fraction, 1e-5f);
    EXPECT_NEAR(result.s, c.s, 1e-5f);
    EXPECT_NEAR(result.u, c.u, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Meetings, IntersectSegmentsCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MeetingCase>& info) { return info.param.name; });

TEST(IntersectSegments, NonFiniteInputIsNoMeeting)
{
    SegmentMeeting result;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(IntersectSegments({nan, 0}, {0, 4}, {0, 10}, {-5, 0}, result));
    EXPECT_FALSE(IntersectSegments({inf, 0}, {0, 4}, {0, 10}, {-5, 0}, result));
}

} // namespace
