/*
 * Checks the rectangle, point and random helpers against exact values. The random part works on
 * the shared C generator, first seeded and then through a hook that fixes its output; the hook has
 * to be removed at the end or later tests would draw the fixed value.
 */
#include <gtest/gtest.h>

#include "engine/config/geometry.h"
#include "engine/config/random.h"
#include "platform/crt/crt_rand.h"

namespace {

TEST(Geometry, RectanglesAndPoints) {
    const RECT r{10, 20, 30, 40};
    EXPECT_FALSE(IsRectEmptyOrInverted(r));
    EXPECT_TRUE(IsRectEmptyOrInverted(RECT{5, 5, 5, 9}));
    EXPECT_TRUE(IsRectEmptyOrInverted(RECT{9, 5, 5, 9}));

    // The left and top edges belong to the rectangle, the right and bottom ones do not: (29,39) is
    // inside, x = 30 and y = 40 are outside.
    struct {
        POINT p;
        bool inside;
    } points[] = {{{10, 20}, true}, {{29, 39}, true}, {{30, 25}, false},
                  {{15, 40}, false}, {{9, 25}, false}};
    for (const auto& c : points)
        EXPECT_EQ(PointInRectHalfOpen(c.p, r), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(PointInRectHalfOpen({0, 0}, RECT{0, 0, 0, 0}));

    RECT u{0, 0, 0, 0};
    // An empty target takes over the source whole. Joining it as a real rectangle would leave left
    // at 0 instead of 10.
    UnionRectInPlace(u, r);
    EXPECT_EQ(u.left, 10);
    UnionRectInPlace(u, RECT{100, 100, 50, 50});  // empty source: no change
    EXPECT_EQ(u.right, 30);
    UnionRectInPlace(u, RECT{0, 25, 15, 50});
    EXPECT_EQ(u.left, 0);
    EXPECT_EQ(u.top, 20);
    EXPECT_EQ(u.right, 30);
    EXPECT_EQ(u.bottom, 50);

    EXPECT_EQ(VectorLength({3, 4}), 5);
    // The length is about 1.41 and comes back as the whole number 1.
    EXPECT_EQ(VectorLength({-1, 1}), 1);
    EXPECT_TRUE(PointsEqual({1, 2}, {1, 2}));
}

TEST(Random, RangesAndFairness) {
    CrtSrand(12345);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(RandomInt(0), 0);
    int counts[4] = {};
    for (int i = 0; i < 40000; ++i) {
        // The upper bound is included, so RandomInt(3) has four outcomes and 40000 draws give
        // about 10000 each. The ASSERTs stop the test before a bad value could index outside
        // counts.
        const int v = RandomInt(3);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 3);
        ++counts[v];
    }
    for (int c : counts) EXPECT_NEAR(c, 10000, 600);  // the ends as likely as the middle

    // At the generator's highest output the results must reach the bound but not pass it: 5, not
    // 6.
    SetCrtRandHook([] { return CRT_RAND_MAX; });
    EXPECT_DOUBLE_EQ(RandomReal(2.5), 2.5);
    EXPECT_EQ(RandomInt(5), 5);
    SetCrtRandHook([] { return 0; });
    EXPECT_EQ(RandomInt(5), 0);
    SetCrtRandHook(nullptr);
}

}  // namespace
