/*
 * Checks the scalar helpers of Mathf against literal expected values, often as a table of cases
 * run through one loop, where SCOPED_TRACE names the failing row. The comparison states the
 * promise under test: a tolerance where rounding is acceptable, sameBits where the result must be
 * the target value itself. Angles are in degrees. The lerpAngle cases are judged through
 * deltaAngle, so a fault there shows up in both tests. No state is shared between tests.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "MathTestUtil.h"
#include "platform/math/Math.h"

namespace vt {
namespace {

using test::sameBits;

// At 1e6 the relative tolerance is about 1, so a gap of 0.5 passes and 2.0 fails. Next to zero the
// relative part shrinks to nothing and the floor decides.
TEST(Mathf, ApproximatelyUsesRelativeToleranceWithAbsoluteFloor) {
    struct Case {
        float a, b;
        bool expected;
    };
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true},      // one ulp apart
        {1.0f, 1.0f + 2e-6f, false},     // beyond 1e-6 relative
        {0.0f, 5e-7f, true},             // under the 8 * FLT_EPSILON floor
        {0.0f, 9.4e-7f, true},           // the floor is 8 * FLT_EPSILON ~ 9.54e-7 ...
        {0.0f, 9.7e-7f, false},          // ... not 1e-6
        {1e6f, 1e6f + 0.5f, true},       // tolerance grows with magnitude
        {1e6f, 1e6f + 2.0f, false},
        {-3.0f, 3.0f, false},
        {-250.0f, -250.0001f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(Mathf::approximately(c.a, c.b), c.expected);
        // The swapped call requires an answer that does not depend on argument order.
        EXPECT_EQ(Mathf::approximately(c.b, c.a), c.expected);
    }
}

// The range is -180 exclusive to 180 inclusive. From 0 to 190 is past the half turn, so it becomes
// 190 - 360 = -170; from -725 to 725 is 1450, which loses four full turns and leaves 10.
TEST(Mathf, DeltaAngleIsShortestSignedTurnInHalfOpenRange) {
    struct Case {
        float current, target, expected;
    };
    const Case cases[] = {
        {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f},  {0.0f, 180.0f, 180.0f},
        {0.0f, -180.0f, 180.0f},  // exactly opposite is always +180
        {180.0f, 0.0f, 180.0f},   {0.0f, 190.0f, -170.0f}, {-30.0f, 30.0f, 60.0f},
        {720.0f, 10.0f, 10.0f},   {0.0f, 540.0f, 180.0f},  {-725.0f, 725.0f, 10.0f},
        {90.0f, 90.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current << " -> " << c.target);
        EXPECT_NEAR(Mathf::deltaAngle(c.current, c.target), c.expected, 1e-4f);
    }
}

// Flooring, not truncation, gives the expected values: -370 / 360 floors to -2, and -370 + 720 =
// 350.
TEST(Mathf, RepeatWrapsNegativesIntoHalfOpenRange) {
    struct Case {
        float t, length, expected;
    };
    const Case cases[] = {
        {370.0f, 360.0f, 10.0f}, {-10.0f, 360.0f, 350.0f}, {-370.0f, 360.0f, 350.0f}, {720.0f, 360.0f, 0.0f},
        {5.0f, 2.0f, 1.0f},      {-0.5f, 2.0f, 1.5f},      {-2.0f, 2.0f, 0.0f},       {1.25f, 1.0f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "repeat(" << c.t << ", " << c.length << ")");
        EXPECT_NEAR(Mathf::repeat(c.t, c.length), c.expected, 1e-5f);
    }
    // t - floor(t / length) * length rounds to length itself here.
    const float wrapped = Mathf::repeat(-1e-8f, 360.0f);
    // The bounds are asserted instead of a value: 360 - 1e-8 has no float of its own, so either 0
    // or something just under the length is acceptable, but not the length.
    EXPECT_GE(wrapped, 0.0f);
    EXPECT_LT(wrapped, 360.0f);
}

// The wave has a period of twice the length, here 4: 5.5 is 1.5 into the second period, and -1
// wraps to 3, which is 1 past the peak and so gives 1.
TEST(Mathf, PingPongBouncesBetweenZeroAndLength) {
    struct Case {
        float t, expected;
    };
    const Case cases[] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}, {3.0f, 1.0f},
                          {4.0f, 0.0f}, {5.5f, 1.5f}, {-1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pingPong(" << c.t << ", 2)");
        EXPECT_NEAR(Mathf::pingPong(c.t, 2.0f), c.expected, 1e-6f);
    }
}

TEST(Mathf, LerpClampsTButUnclampedExtrapolates) {
    struct Case {
        float t, clamped, unclamped;
    };
    const Case cases[] = {{-1.0f, 10.0f, 0.0f}, {0.0f, 10.0f, 10.0f}, {0.25f, 12.5f, 12.5f},
                          {1.0f, 20.0f, 20.0f}, {2.0f, 20.0f, 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "t = " << c.t);
        EXPECT_FLOAT_EQ(Mathf::lerp(10.0f, 20.0f, c.t), c.clamped);
        EXPECT_FLOAT_EQ(Mathf::lerpUnclamped(10.0f, 20.0f, c.t), c.unclamped);
    }
}

// Reversed ends work because numerator and denominator both change sign: (12.5 - 20) / (10 - 20) =
// 0.75. Equal ends would divide zero by zero, and 0 is expected instead.
TEST(Mathf, InverseLerpIsClampedAndSafeForEqualEnds) {
    EXPECT_FLOAT_EQ(Mathf::inverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::inverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::inverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::inverseLerp(10.0f, 20.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::inverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
}

TEST(Mathf, ClampHandlesBothOverloads) {
    EXPECT_FLOAT_EQ(Mathf::clamp(-0.5f, 0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::clamp(0.5f, 0.0f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::clamp(7.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Mathf::clamp(-3, 0, 10), 0);
    EXPECT_EQ(Mathf::clamp(42, 0, 10), 10);
    EXPECT_FLOAT_EQ(Mathf::clamp01(1.5f), 1.0f);
}

TEST(Mathf, LerpAngleGoesTheShortWayRound) {
    struct Case {
        float a, b, t, expected;  // expected compared modulo 360
    };
    const Case cases[] = {
        {350.0f, 10.0f, 0.5f, 0.0f}, {10.0f, 350.0f, 0.5f, 0.0f}, {0.0f, 90.0f, 0.5f, 45.0f},
        {170.0f, -170.0f, 0.5f, 180.0f}, {350.0f, 10.0f, 2.0f, 10.0f},  // clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " -> " << c.b << " at " << c.t);
        // Going through deltaAngle makes 0 and 360 count as the same answer, since halfway from
        // 350 to 10 may be reported as either.
        EXPECT_NEAR(Mathf::deltaAngle(Mathf::lerpAngle(c.a, c.b, c.t), c.expected), 0.0f, 1e-4f);
    }
}

TEST(Mathf, MoveTowardsLandsExactlyOnTarget) {
    // 0.1 is not representable, so accumulated steps never sum to the target.
    float value = 0.0f;
    int steps = 0;
    const float target = 1.0f;
    // The exact comparison is deliberate, and the step cap keeps a near miss from looping forever.
    // After nine steps the value is about 0.9000001, less than 0.1 from the target, so the tenth
    // must return the target instead of adding 0.1.
    while (value != target && steps < 100) {
        value = Mathf::moveTowards(value, target, 0.1f);
        ++steps;
    }
    EXPECT_TRUE(sameBits(value, target));
    EXPECT_EQ(steps, 10);

    EXPECT_FLOAT_EQ(Mathf::moveTowards(1.0f, 0.3f, 0.5f), 0.5f);
    // current + (target - current) would round to 0 here.
    EXPECT_TRUE(sameBits(Mathf::moveTowards(1.0f, 1e-8f, 5.0f), 1e-8f));
}

// Results are not wrapped into 0..360: from 0 towards 270 the short way is down, so a step of 30
// gives -30, not 330.
TEST(Mathf, MoveTowardsAngleTurnsShortWayAndLandsOnTarget) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    const Case cases[] = {
        {350.0f, 10.0f, 5.0f, 355.0f},
        {10.0f, 350.0f, 5.0f, 5.0f},
        {0.0f, 270.0f, 30.0f, -30.0f},
        {350.0f, 10.0f, 30.0f, 10.0f},  // within reach: the target value itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current << " -> " << c.target << " by " << c.maxDelta);
        EXPECT_FLOAT_EQ(Mathf::moveTowardsAngle(c.current, c.target, c.maxDelta), c.expected);
    }
}

TEST(Mathf, SmoothStepEasesBetweenEnds) {
    EXPECT_FLOAT_EQ(Mathf::smoothStep(10.0f, 20.0f, 0.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::smoothStep(10.0f, 20.0f, 0.5f), 15.0f);
    EXPECT_FLOAT_EQ(Mathf::smoothStep(10.0f, 20.0f, 1.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::smoothStep(10.0f, 20.0f, -3.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::smoothStep(10.0f, 20.0f, 4.0f), 20.0f);
    // 3t^2 - 2t^3: flat at the ends, unlike a straight lerp.
    EXPECT_NEAR(Mathf::smoothStep(0.0f, 1.0f, 0.1f), 0.028f, 1e-6f);
    EXPECT_NEAR(Mathf::smoothStep(0.0f, 1.0f, 0.9f), 0.972f, 1e-6f);
}

TEST(Mathf, SignTreatsZeroAsPositive) {
    EXPECT_EQ(Mathf::sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so a test of the sign bit would give the wrong answer
    // here.
    EXPECT_EQ(Mathf::sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::sign(3.5f), 1.0f);
    EXPECT_EQ(Mathf::sign(-1e-20f), -1.0f);
}

// Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The negative
// rows also tell flooring from truncation, as -0.4 must floor to -1.
TEST(Mathf, IntegerRounding) {
    struct Case {
        float f;
        int floor, round, ceil;
    };
    const Case cases[] = {
        {2.5f, 2, 2, 3},   {3.5f, 3, 4, 4},    {-2.5f, -3, -2, -2}, {-0.4f, -1, 0, 0},
        {1.49f, 1, 1, 2},  {-1.6f, -2, -2, -1}, {7.0f, 7, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.f);
        EXPECT_EQ(Mathf::floorToInt(c.f), c.floor);
        EXPECT_EQ(Mathf::roundToInt(c.f), c.round);
        EXPECT_EQ(Mathf::ceilToInt(c.f), c.ceil);
    }
}

TEST(Mathf, AngleConstantsAreReciprocal) {
    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
    EXPECT_EQ(Mathf::Epsilon, FLT_EPSILON);
    // No finite float exceeds FLT_MAX and NaN fails the comparison, so this passes for positive
    // infinity alone.
    EXPECT_GT(Mathf::Infinity, FLT_MAX);
}

}  // namespace
}  // namespace vt
