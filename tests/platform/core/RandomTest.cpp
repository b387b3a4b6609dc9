/*
 * Checks the bounds of the random ranges and that a seed repeats its sequence. The generator's
 * state is global, so the tests seed it before they draw.
 */
#include <set>

#include "CoreTestSupport.h"

namespace vt::test {
namespace {

TEST(RandomTest, IntRangeNeverReturnsTheUpperBound) {
    struct Case {
        int a, b;
    };
    Random::initState(99);
    for (const Case c : {Case{0, 1}, Case{0, 2}, Case{-3, 3}, Case{0, 9}, Case{100, 103}, Case{INT32_MIN, INT32_MAX}}) {
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int n = Random::range(c.a, c.b);
            ASSERT_GE(n, c.a);
            ASSERT_LT(n, c.b);
            seen.insert(n);
        }
        // Only for narrow ranges are 5000 draws expected to hit every value. The width is taken in
        // 64 bits because INT32_MAX - INT32_MIN overflows an int.
        if (static_cast<int64_t>(c.b) - c.a <= 10) {
            EXPECT_EQ(static_cast<int64_t>(seen.size()), int64_t(c.b) - c.a);
        }
    }
    // An empty or reversed range gives its first argument.
    EXPECT_EQ(Random::range(5, 5), 5);
    EXPECT_EQ(Random::range(7, 3), 7);
}

TEST(RandomTest, FloatRangeIsInclusiveAndSeedsRepeat) {
    Random::initState(5);
    std::vector<float> first;
    for (int i = 0; i < 100; ++i) {
        const float x = Random::range(-2.f, 3.f);
        EXPECT_GE(x, -2.f);
        EXPECT_LE(x, 3.f);
        first.push_back(x);
    }
    Random::initState(5);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::range(-2.f, 3.f), first[static_cast<size_t>(i)]);
    for (int i = 0; i < 200; ++i) {
        // Points inside may have any length up to 1, while rotations and surface points must have
        // length 1.
        EXPECT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.f);
        const Quaternion q = Random::rotation();
        EXPECT_NEAR(Quaternion::dot(q, q), 1.f, 1e-4);
        EXPECT_NEAR(Random::onUnitSphere().magnitude(), 1.f, 1e-4);
    }
}

}  // namespace
}  // namespace vt::test
