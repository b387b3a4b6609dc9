/*
 * Tests Vector3 in depth, then Vector2 and Vector4 more briefly, using literal results and
 * identities between operations. Vector equality is itself tolerant, so == serves for ordinary
 * results, near for an explicit tolerance, and exactly or sameBits where a moving value must end
 * on the target itself. Angles are in degrees except for the turn limit of rotateTowards, which is
 * in radians. The signed angle and rotation cases also use Quaternion::angleAxis, which ties the
 * sense of turning in both types together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "platform/math/Glm.h"
#include "platform/math/Math.h"

namespace vt {
namespace {

using test::exactly;
using test::near;

// Converts the degree values in the tables to the radians that Vector3::rotateTowards takes.
constexpr float kDeg = Mathf::Deg2Rad;

// The pairs bracket the cut-off: a difference of length 6.9e-6 still counts as equal and 2e-5 does
// not.
TEST(Vector3, EqualityToleratesOnlyTinyDifferences) {
    const Vector3 base{1.0f, -2.0f, 3.0f};
    EXPECT_EQ(base, base + Vector3(5e-6f, 0.0f, 0.0f));
    EXPECT_EQ(base, base + Vector3(4e-6f, -4e-6f, 4e-6f));  // |d| ~ 6.9e-6
    EXPECT_NE(base, base + Vector3(2e-5f, 0.0f, 0.0f));
    EXPECT_NE(base, base + Vector3(0.0f, 0.0f, -1e-4f));
    EXPECT_FALSE(base != base);
}

// Below some length between 1e-6 and 2e-5 the result is the zero vector, so callers get no
// direction made of rounding noise and no division by zero.
TEST(Vector3, NormalizedGivesUnitLengthOrZeroWhenTooShort) {
    struct Case {
        Vector3 v;
        Vector3 expected;
    };
    const Case cases[] = {
        {{3.0f, 4.0f, 0.0f}, {0.6f, 0.8f, 0.0f}},
        {{0.0f, 0.0f, -7.0f}, Vector3::back()},
        {{2e-5f, 0.0f, 0.0f}, Vector3::right()},  // short but above the cut-off
        {{1e-6f, 0.0f, 0.0f}, Vector3::zero()},
        {Vector3::zero(), Vector3::zero()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.v);
        EXPECT_TRUE(near(c.v.normalized(), c.expected, 1e-6f));
        Vector3 inPlace = c.v;
        inPlace.normalize();
        EXPECT_TRUE(near(inPlace, c.expected, 1e-6f));
    }
}

// The last check follows the usual component formula: x is 2 * 2 - 3 * 0.5 = 2.5, and y is 3 * -4
// - 1 * 2 = -14.
TEST(Vector3, CrossFollowsLeftHandedAxes) {
    EXPECT_EQ(Vector3::cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::cross(Vector3::forward(), Vector3::right()), Vector3::up());
    const Vector3 a{1.0f, 2.0f, 3.0f};
    const Vector3 b{-4.0f, 0.5f, 2.0f};
    EXPECT_EQ(Vector3::cross(a, b), -Vector3::cross(b, a));
    EXPECT_EQ(Vector3::cross(a, b), (Vector3{2.5f, -14.0f, 8.5f}));
}

TEST(Vector3, ArithmeticAndIndexing) {
    Vector3 v{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(2.0f * v, (Vector3{2.0f, 4.0f, 6.0f}));
    EXPECT_EQ(v * 2.0f, 2.0f * v);
    EXPECT_EQ(v / 2.0f, (Vector3{0.5f, 1.0f, 1.5f}));
    EXPECT_EQ(Vector3::scale(v, {2.0f, -1.0f, 0.0f}), (Vector3{2.0f, -2.0f, 0.0f}));
    v += {1.0f, 1.0f, 1.0f};
    v *= 3.0f;
    EXPECT_EQ(v, (Vector3{6.0f, 9.0f, 12.0f}));
    // Indexing must return a reference, since the write has to reach the vector itself.
    v[1] = -5.0f;
    EXPECT_EQ(v[0], 6.0f);
    EXPECT_EQ(v[1], -5.0f);
    EXPECT_EQ(v[2], 12.0f);
    EXPECT_FLOAT_EQ((Vector3{2.0f, 3.0f, 6.0f}).magnitude(), 7.0f);
    EXPECT_FLOAT_EQ(Vector3::distance({1.0f, 1.0f, 1.0f}, {3.0f, 4.0f, 7.0f}), 7.0f);
}

TEST(Vector3, AngleBetweenVectorsInDegrees) {
    struct Case {
        Vector3 from, to;
        float expected;
    };
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), 90.0f},
        {Vector3::forward(), Vector3::back(), 180.0f},
        {Vector3::forward(), Vector3::forward() * 5.0f, 0.0f},
        {{1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, 45.0f},
        {{2.0f, 0.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}, 135.0f},
        {{1.0f, 0.0f, 0.0f}, {1.0f, 1e-4f, 0.0f}, 0.005729578f},  // acos(dot) would say 0
        {Vector3::zero(), Vector3::up(), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        // The tolerance is relative above one degree and stays at 1e-4 below it, tight enough that
        // an answer of 0 fails the 0.0057 degree row.
        EXPECT_NEAR(Vector3::angle(c.from, c.to), c.expected, 1e-4f * std::fmax(c.expected, 1.0f));
        EXPECT_NEAR(Vector3::angle(c.to, c.from), c.expected, 1e-4f * std::fmax(c.expected, 1.0f));
    }
}

TEST(Vector3, SignedAngleMatchesPositiveRotationSense) {
    EXPECT_NEAR(Vector3::signedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::signedAngle(Vector3::right(), Vector3::forward(), Vector3::up()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::signedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90.0f, 1e-4f);
    // Same sense as a positive rotation about the axis, for an arbitrary case.
    const Vector3 axis = Vector3{1.0f, 2.0f, -0.5f}.normalized();
    // The start is first flattened into the plane across the axis. A vector with a part along the
    // axis would sweep a cone, and the angle between its two ends would be less than 70.
    const Vector3 from = Vector3::projectOnPlane({0.3f, -1.0f, 2.0f}, axis);
    const Vector3 to = Quaternion::angleAxis(70.0f, axis) * from;
    EXPECT_NEAR(Vector3::signedAngle(from, to, axis), 70.0f, 1e-3f);
}

TEST(Vector3, LerpClampsTButUnclampedExtrapolates) {
    const Vector3 a{0.0f, 0.0f, 0.0f};
    const Vector3 b{2.0f, -4.0f, 6.0f};
    struct Case {
        float t;
        Vector3 clamped, unclamped;
    };
    const Case cases[] = {
        {-0.5f, a, {-1.0f, 2.0f, -3.0f}},
        {0.5f, {1.0f, -2.0f, 3.0f}, {1.0f, -2.0f, 3.0f}},
        {1.5f, b, {3.0f, -6.0f, 9.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "t = " << c.t);
        EXPECT_EQ(Vector3::lerp(a, b, c.t), c.clamped);
        EXPECT_EQ(Vector3::lerpUnclamped(a, b, c.t), c.unclamped);
    }
}

// Direction and length are interpolated separately: halfway, the length is (2 + 4) / 2 = 3. A
// straight lerp would give (2, 0, 1), just 2.24 long.
TEST(Vector3, SlerpTurnsDirectionAndInterpolatesLength) {
    const Vector3 a = Vector3::forward() * 2.0f;
    const Vector3 b = Vector3::right() * 4.0f;
    const Vector3 mid = Vector3::slerp(a, b, 0.5f);
    EXPECT_NEAR(mid.magnitude(), 3.0f, 1e-5f);
    EXPECT_EQ(mid.normalized(), (Vector3{1.0f, 0.0f, 1.0f}).normalized());
    const Vector3 third = Vector3::slerp(a, b, 1.0f / 3.0f);
    EXPECT_NEAR(Vector3::angle(a, third), 30.0f, 1e-3f);

    // Clamped outside 0..1.
    EXPECT_EQ(Vector3::slerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector3::slerp(a, b, 3.0f), b);
    EXPECT_NEAR(Vector3::angle(a, Vector3::slerpUnclamped(a, b, 1.5f)), 135.0f, 1e-3f);

    // Opposite directions still give a proper arc, not a collapse through zero.
    const Vector3 across = Vector3::slerp(Vector3::forward(), Vector3::back(), 0.5f);
    EXPECT_NEAR(across.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::dot(across, Vector3::forward()), 0.0f, 1e-5f);
}

TEST(Vector3, MoveTowardsLandsExactlyOnTarget) {
    const Vector3 target{1.3f, -2.7f, 0.9f};
    Vector3 current = Vector3::zero();
    int steps = 0;
    while (steps < 100) {
        const Vector3 next = Vector3::moveTowards(current, target, 0.37f);
        // No step may exceed the limit, apart from a little room for rounding.
        EXPECT_LE(Vector3::distance(current, next), 0.37f + 1e-6f);
        current = next;
        ++steps;
        if (exactly(current, target)) {
            break;
        }
    }
    EXPECT_TRUE(exactly(current, target));
    // 3.13 / 0.37 is about 8.5, so eight full steps and one shorter one.
    EXPECT_EQ(steps, 9);  // |target| ~ 3.13 m
    EXPECT_EQ(Vector3::moveTowards({0, 0, 0}, {10, 0, 0}, 4.0f), (Vector3{4, 0, 0}));
    // current + (target - current) would round the small components away.
    const Vector3 tiny{1e-8f, -3e-9f, 2e-8f};
    EXPECT_TRUE(exactly(Vector3::moveTowards({1, 1, 1}, tiny, 5.0f), tiny));
}

// The turn and the change of length have separate limits, and each stops at its own goal. In the
// second row 120 degrees are allowed but 90 are enough, while the length moves from 2 to just 3 of
// the 5.
TEST(Vector3, RotateTowardsLimitsAngleAndLength) {
    struct Case {
        Vector3 current, target;
        float maxDegrees, maxMagnitude;
        float expectedTurn, expectedLength;
    };
    const Case cases[] = {
        {Vector3::forward() * 2.0f, Vector3::right() * 5.0f, 30.0f, 1.0f, 30.0f, 3.0f},
        {Vector3::forward() * 2.0f, Vector3::right() * 5.0f, 120.0f, 1.0f, 90.0f, 3.0f},  // angle within reach
        {Vector3::forward() * 2.0f, Vector3::right() * 5.0f, 10.0f, 10.0f, 10.0f, 5.0f},  // length within reach
        {Vector3::up() * 4.0f, Vector3::forward(), 45.0f, 0.5f, 45.0f, 3.5f},
        {Vector3::forward(), Vector3::back(), 60.0f, 0.0f, 60.0f, 1.0f},  // opposite: any plane
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current << " towards " << c.target);
        const Vector3 result = Vector3::rotateTowards(c.current, c.target, c.maxDegrees * kDeg, c.maxMagnitude);
        EXPECT_NEAR(Vector3::angle(c.current, result), c.expectedTurn, 1e-3f);
        // The angle turned and the angle left add up to the original one if the result stays on
        // the arc between the two vectors, so this catches a turn out of that plane.
        EXPECT_NEAR(Vector3::angle(result, c.target), Vector3::angle(c.current, c.target) - c.expectedTurn, 1e-3f);
        EXPECT_NEAR(result.magnitude(), c.expectedLength, 1e-5f);
    }
}

TEST(Vector3, RotateTowardsReturnsTargetOnceWithinReach) {
    // Rebuilding these from direction and length would not be bit-identical.
    const Vector3 targets[] = {{-0.3f, 0.7f, 1.9f}, {0.1f, 0.2f, 0.3f}, {3.3f, -1.7f, 0.05f}, {1e3f, 7.1f, -2.9f}};
    for (const Vector3& target : targets) {
        SCOPED_TRACE(::testing::Message() << target);
        // Both limits are larger than needed: no two directions are more than PI apart, and the
        // longest target is about 1000.
        EXPECT_TRUE(exactly(Vector3::rotateTowards({1.0f, 0.2f, 1.5f}, target, Mathf::PI, 2e3f), target));
    }
    // With nothing to turn from, it just moves towards the target.
    EXPECT_EQ(Vector3::rotateTowards(Vector3::zero(), {0.0f, 0.0f, 3.0f}, 0.1f, 1.0f), (Vector3{0.0f, 0.0f, 1.0f}));
}

// Right is 90 degrees from forward about up, so turning away by 30 ends at -30. The direction
// opposite to right is left, just 90 degrees away, which is where a turn of 120 has to stop.
TEST(Vector3, RotateTowardsWithNegativeLimitTurnsAwayUntilOpposite) {
    const Vector3 away = Vector3::rotateTowards(Vector3::forward(), Vector3::right(), -30.0f * kDeg, 0.0f);
    EXPECT_EQ(away, Quaternion::angleAxis(-30.0f, Vector3::up()) * Vector3::forward());
    // Asked to turn 120 degrees away from a target 90 degrees off: stops opposite it.
    EXPECT_EQ(Vector3::rotateTowards(Vector3::forward(), Vector3::right(), -120.0f * kDeg, 0.0f), Vector3::left());
}

TEST(Vector3, ProjectionsAndReflection) {
    const Vector3 v{3.0f, 4.0f, -2.0f};
    EXPECT_EQ(Vector3::project(v, Vector3::up() * 10.0f), (Vector3{0.0f, 4.0f, 0.0f}));
    // The vector projected onto need not have unit length: the dot product is 7 and the squared
    // length 2, giving a factor of 3.5. A zero vector would divide by zero and gives zero instead.
    EXPECT_EQ(Vector3::project(v, {1.0f, 1.0f, 0.0f}), (Vector3{3.5f, 3.5f, 0.0f}));
    EXPECT_EQ(Vector3::project(v, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::projectOnPlane(v, Vector3::up() * 0.1f), (Vector3{3.0f, 0.0f, -2.0f}));
    const Vector3 onPlane = Vector3::projectOnPlane(v, {1.0f, 1.0f, 0.0f});
    EXPECT_NEAR(Vector3::dot(onPlane, {1.0f, 1.0f, 0.0f}), 0.0f, 1e-5f);
    // The two parts must add up to the original vector.
    EXPECT_EQ(onPlane + Vector3::project(v, {1.0f, 1.0f, 0.0f}), v);

    EXPECT_EQ(Vector3::reflect({1.0f, -1.0f, 0.5f}, Vector3::up()), (Vector3{1.0f, 1.0f, 0.5f}));
    // Reflection gets a unit normal here: left · n is about -0.707, and subtracting twice that
    // along n turns (-1, 0, 0) into (0, 1, 0).
    const Vector3 n = Vector3{1.0f, 1.0f, 0.0f}.normalized();
    EXPECT_EQ(Vector3::reflect(Vector3::left(), n), Vector3::up());
}

TEST(Vector3, ClampMagnitudeOnlyShortens) {
    EXPECT_EQ(Vector3::clampMagnitude({3.0f, 0.0f, 4.0f}, 2.5f), (Vector3{1.5f, 0.0f, 2.0f}));
    EXPECT_EQ(Vector3::clampMagnitude({0.3f, 0.0f, 0.4f}, 2.5f), (Vector3{0.3f, 0.0f, 0.4f}));
    // The squared length is 3.25, so comparing it with the limit without squaring that too would
    // wrongly shorten this vector.
    EXPECT_EQ(Vector3::clampMagnitude({1.0f, 0.0f, 1.5f}, 2.5f), (Vector3{1.0f, 0.0f, 1.5f}));  // 1.8 < 2.5
    EXPECT_EQ(Vector3::min({1.0f, 5.0f, -2.0f}, {3.0f, -1.0f, -2.5f}), (Vector3{1.0f, -1.0f, -2.5f}));
    EXPECT_EQ(Vector3::max({1.0f, 5.0f, -2.0f}, {3.0f, -1.0f, -2.5f}), (Vector3{3.0f, 5.0f, -2.0f}));
}

// The rows include vectors along or close to the vertical, such as (0, 0.95, 0.05), whose cross
// product with up nearly vanishes and could not be normalised reliably.
TEST(Vector3, AnyPerpendicularIsUnitAndPerpendicular) {
    const Vector3 cases[] = {Vector3::forward(), Vector3::up(), Vector3::down() * 3.0f, {1.0f, 1.0f, 1.0f},
                             {0.0f, 0.95f, 0.05f}, {-2.0f, 0.0f, 0.001f}};
    for (const Vector3& v : cases) {
        SCOPED_TRACE(::testing::Message() << v);
        const Vector3 p = Vector3::anyPerpendicular(v);
        EXPECT_NEAR(p.magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(Vector3::dot(p, v.normalized()), 0.0f, 1e-5f);
    }
    // A horizontal direction flips round about the vertical.
    EXPECT_EQ(Vector3::anyPerpendicular(Vector3::forward()), Vector3::up());
}

// Counter-clockwise from right to up is positive, and perpendicular turns the same way by 90
// degrees. A zero vector has no direction and gives an angle of exactly 0.
TEST(Vector2, AnglesAreSignedCounterClockwise) {
    EXPECT_NEAR(Vector2::signedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::signedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::angle(Vector2::up(), Vector2::right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::angle({1.0f, 0.0f}, {-1.0f, 1.0f}), 135.0f, 1e-4f);
    EXPECT_EQ(Vector2::signedAngle(Vector2::zero(), Vector2::up()), 0.0f);
    EXPECT_EQ(Vector2::perpendicular(Vector2::right()), Vector2::up());
}

TEST(Vector2, BasicsMatchVector3Behaviour) {
    EXPECT_EQ(Vector2(3.0f, 4.0f).normalized(), Vector2(0.6f, 0.8f));
    EXPECT_EQ(Vector2(1e-6f, 0.0f).normalized(), Vector2::zero());
    EXPECT_EQ(Vector2::lerp({0.0f, 0.0f}, {2.0f, 4.0f}, 1.5f), Vector2(2.0f, 4.0f));
    EXPECT_EQ(Vector2::lerpUnclamped({0.0f, 0.0f}, {2.0f, 4.0f}, 1.5f), Vector2(3.0f, 6.0f));
    EXPECT_EQ(Vector2::reflect({1.0f, -1.0f}, Vector2::up()), Vector2(1.0f, 1.0f));
    EXPECT_EQ(Vector2::clampMagnitude({6.0f, 8.0f}, 5.0f), Vector2(3.0f, 4.0f));
    EXPECT_NE(Vector2(1.0f, 1.0f), Vector2(1.0f, 1.0001f));

    const Vector2 target{0.7f, -1.1f};
    Vector2 current{};
    // The target is about 1.3 away, so five steps of 0.3 are enough. The cap of 20 ends the loop
    // if the exact value is not reached, and the bit check then fails.
    for (int i = 0; i < 20 && !(current.x == target.x && current.y == target.y); ++i) {
        current = Vector2::moveTowards(current, target, 0.3f);
    }
    EXPECT_TRUE(test::sameBits(current.x, target.x) && test::sameBits(current.y, target.y));
}

TEST(Vector4, BasicsAndConversions) {
    const Vector4 v{Vector3{1.0f, 2.0f, 3.0f}, 4.0f};
    EXPECT_EQ(v.xyz(), (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(v[3], 4.0f);
    EXPECT_FLOAT_EQ(Vector4::dot(v, Vector4::one()), 10.0f);
    EXPECT_FLOAT_EQ((Vector4{1.0f, 1.0f, 1.0f, 1.0f}).magnitude(), 2.0f);
    // A t of 2 is clamped to 1, so the result is v and not twice v.
    EXPECT_EQ(Vector4::lerp(Vector4::zero(), v, 2.0f), v);
    EXPECT_EQ(toVector4(toGlm(v)), v);
    // The w component has to take part in the comparison too.
    EXPECT_NE(v, v + Vector4(0.0f, 0.0f, 0.0f, 1e-4f));
}

}  // namespace
}  // namespace vt
