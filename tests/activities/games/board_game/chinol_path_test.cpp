/*
 * Checks walking and drawing along a player's path, made of a start point and straight segments. A
 * place on it is a segment index and a step within that segment; the tests make a place from such
 * a pair, move it by whole fields or by a fraction, and compare the resulting pair or pixel
 * position. Pixel results carry the pawn offset of (-17, -15). Segments with a zero or negative
 * field count stay in the path but are passed over in walking, which is held between the start
 * point and one place past the goal.
 */
#include "activities/games/board_game/chinol_path.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

namespace {

// Step n is the nth field of the segment, and the last field lies on the segment's end. Step 0 is
// used here only with segment 0, as the start point. The place past the goal has the segment count
// as its segment and 1 as its step, so (3, 1) for three segments.
struct Place {
    int segment;
    int step;
};

// Start (100, 100); 5 fields to (200, 150); 0 fields to (300, 150); 2 fields to (300, 250).
RefPtr<ChinolPlayer> ThreeSegments() {
    auto player = MakeRef<ChinolPlayer>(POINT{100, 100});
    player->AddSegment(POINT{200, 150}, 5);
    player->AddSegment(POINT{300, 150}, 0);
    player->AddSegment(POINT{300, 250}, 2);
    return player;
}

TEST(ChinolPathTest, PositionsLieOnTheSegmentsWithThePawnOffset) {
    // Field (0, 1) lies at 100 + 100 / 5 = 120 and 100 + 50 / 5 = 110, which the offset turns into
    // (103, 95).
    const RefPtr<ChinolPlayer> player = ThreeSegments();
    const struct {
        Place place;
        POINT expected;
    } cases[] = {
        {{0, 0}, {83, 85}},                          // the start point
        {{0, 1}, {103, 95}},                         // 1/5 of the way
        {{0, 3}, {143, 115}}, {{0, 5}, {183, 135}},  // the segment's end
        {{2, 1}, {283, 185}},                        // from the previous end (300, 150)
        {{2, 2}, {283, 235}},                        // the goal
        {{3, 1}, {283, 235}},                        // past the end stays at the goal's point
        {{1, 1}, {283, 135}},                        // a segment without fields: its end point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.place.segment << "," << c.place.step);
        const POINT p = ChinolPath(player.get(), c.place.segment, c.place.step).Position();
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
}

TEST(ChinolPathTest, PositionsTruncateTowardZero) {
    auto player = MakeRef<ChinolPlayer>(POINT{100, 100});
    // The quotients become -3 and -2. Rounding down would give -4 and -3 and put the pawn one
    // pixel off on both axes.
    player->AddSegment(POINT{90, 93}, 3);  // -10 / 3 and -7 / 3 per field
    const POINT p = ChinolPath(player.get(), 0, 1).Position();
    EXPECT_EQ(p.x, 100 - 3 - 17);
    EXPECT_EQ(p.y, 100 - 2 - 15);
}

TEST(ChinolPathTest, AdvanceWalksFieldsAcrossSegments) {
    // From (2, 2), -3 passes (2, 1), skips the empty segment to (0, 5) and ends on (0, 4). INT_MIN
    // has no positive counterpart in int, so a backward count can't simply be negated.
    const RefPtr<ChinolPlayer> player = ThreeSegments();
    const struct {
        Place from;
        int k;
        Place expected;
    } cases[] = {
        {{0, 0}, 1, {0, 1}},                        // entering the path
        {{0, 0}, 6, {2, 1}},                        // the empty segment is skipped
        {{0, 4}, 2, {2, 1}},  {{0, 5}, 2, {2, 2}},  // onto the goal
        {{0, 5}, 3, {3, 1}},                        // past the end
        {{0, 5}, 9, {3, 1}},                        // and it stays there
        {{3, 1}, 1, {3, 1}},  {{0, 3}, 0, {0, 3}},       {{0, 3}, -2, {0, 1}},
        {{0, 1}, -1, {0, 0}},  // back to the start point
        {{0, 1}, -5, {0, 0}},  // and no further
        {{2, 1}, -1, {0, 5}},  // back over the empty segment
        {{3, 1}, -1, {2, 2}},  // from past the end onto the goal
        {{2, 2}, -3, {0, 4}}, {{0, 0}, INT_MAX, {3, 1}}, {{2, 2}, INT_MIN, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.segment << "," << c.from.step << " by " << c.k);
        // Advance changes the path in place, so each case starts from a new one.
        ChinolPath path(player.get(), c.from.segment, c.from.step);
        path.Advance(c.k);
        EXPECT_EQ(path.SegmentIndex(), c.expected.segment);
        EXPECT_EQ(path.Step(), c.expected.step);
    }
}

TEST(ChinolPathTest, TheGoalIsTheLastFieldOfTheLastSegment) {
    const struct {
        const char* name;
        std::vector<int> fields;
        Place goal;
    } cases[] = {
        {"one segment", {4}, {0, 4}},
        {"three segments", {5, 0, 2}, {2, 2}},
        {"last segment without fields", {3, 0}, {0, 3}},
        {"no segments", {}, {0, 0}},
        {"no fields at all", {0, 0}, {0, 0}},
        {"negative field count", {2, -3}, {0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = MakeRef<ChinolPlayer>(POINT{0, 0});
        // The segments may share one end point, since the goal is compared by segment and step
        // only. With {3, 0} it lies on the last field before the empty segment, and without any
        // fields it falls on the start point.
        for (int n : c.fields) player->AddSegment(POINT{10, 10}, n);
        const ChinolPath goal = ChinolPath::Goal(player.get());
        EXPECT_EQ(goal.SegmentIndex(), c.goal.segment);
        EXPECT_EQ(goal.Step(), c.goal.step);
    }
}

TEST(ChinolPathTest, SamePlaceComparesSegmentAndStep) {
    const RefPtr<ChinolPlayer> player = ThreeSegments();
    const ChinolPath a(player.get(), 2, 1);
    // Equality goes by place, not by object: these are two separate paths.
    EXPECT_TRUE(a.SamePlace(ChinolPath(player.get(), 2, 1)));
    EXPECT_FALSE(a.SamePlace(ChinolPath(player.get(), 2, 2)));
    EXPECT_FALSE(a.SamePlace(ChinolPath(player.get(), 1, 1)));
}

TEST(ChinolPathTest, InterpolationRunsBetweenNeighbouringFields) {
    auto player = MakeRef<ChinolPlayer>(POINT{0, 100});
    player->AddSegment(POINT{100, 100}, 10);  // a field every 10 px
    player->AddSegment(POINT{100, 200}, 10);
    const struct {
        Place from;
        // Measured in fields, not as a share of the segment, and may be negative. From field 3,
        // -0.5 gives x = 30 - 5 = 25, or 8 with the offset.
        double t;
        POINT expected;
    } cases[] = {
        {{0, 0}, 0.0, {-17, 85}},  {{0, 0}, 0.5, {-12, 85}},
        {{0, 2}, 1.25, {15, 85}},   // 30 + 2.5 - 17, truncated
        {{0, 9}, 1.5, {83, 90}},    // round the corner: (100, 100) to (100, 110)
        {{0, 3}, -0.5, {8, 85}},    // backwards: between fields 2 and 3
        {{0, 1}, -1.5, {-12, 85}},  // backwards from field 1 to the start point
        {{0, 5}, 3.0, {63, 85}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.segment << "," << c.from.step << " t " << c.t);
        const POINT p = ChinolPath(player.get(), c.from.segment, c.from.step).Interpolate(c.t);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
}

TEST(ChinolPathTest, ExtremeCoordinatesNeitherOverflowNorDivideByZero) {
    auto player = MakeRef<ChinolPlayer>(POINT{INT_MIN, INT_MAX});
    // The distance on each axis is 2^32 - 1 in size, too large for a 32-bit int even before a step
    // is applied.
    player->AddSegment(POINT{INT_MAX, INT_MIN}, 7);
    player->AddSegment(POINT{0, 0}, 0);
    player->AddSegment(POINT{5, 5}, -4);
    for (int step = 0; step <= 7; ++step) ChinolPath(player.get(), 0, step).Position();
    const POINT start = ChinolPath(player.get(), 0, 0).Position();
    // INT_MIN - 17 doesn't fit, so x stops at INT_MIN; y has room and loses its 15.
    EXPECT_EQ(start.x, INT_MIN);
    EXPECT_EQ(start.y, INT_MAX - 15);
    const POINT end = ChinolPath(player.get(), 0, 7).Position();
    EXPECT_EQ(end.x, INT_MAX - 17);
    // A negative field count acts like zero: the position is the segment's end point with the
    // offset.
    EXPECT_EQ(ChinolPath(player.get(), 2, 1).Position().x, 5 - 17);
    // 1e12 is beyond the range of int, and converting such a double to int is undefined in C++, so
    // the step count has to be limited first.
    ChinolPath(player.get(), 0, 3).Interpolate(1e12);
    ChinolPath(player.get(), 0, 3).Interpolate(-1e12);
    // A path without a player has to accept moves in both directions and still count as being at
    // the start.
    ChinolPath lost(nullptr, 0, 0);
    lost.Forward();
    lost.Back();
    EXPECT_TRUE(lost.AtStart());
}

}  // namespace
