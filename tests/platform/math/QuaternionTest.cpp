/*
 * Tests Quaternion through hand-computed components, rotated vectors and round trips: euler angles
 * in and out, construction, composition and inverse, then angles, equality, interpolation and the
 * glm conversion. A quaternion and its negation describe the same rotation, so the choice of
 * comparison matters. Plain == accepts either sign and an error of about a tenth of a degree,
 * sameRotation and near take an explicit tolerance, and exactly is used where a particular value
 * must come back unchanged. Angles are in degrees throughout, and several tests build their
 * expected values with euler or angleAxis, so failures in the literal-based tests should be looked
 * at first.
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
using test::sameAngles;
using test::sameRotation;

// A quarter turn has a half angle of 45 degrees, so its w and its component along a coordinate
// axis both have this value.
constexpr float kS45 = 0.70710678f;  // sin 45 = cos 45

// ---------------------------------------------------------------- euler order

struct EulerLiteral {
    // x is pitch, y is yaw and z is roll.
    Vector3 degrees;
    // Components are listed x, y, z, w.
    Quaternion expected;  // Ry * Rx * Rz multiplied out by hand, not by this code
};

// The mixed rows pin down the multiplication order. For (90, 90, 0), Ry * Rx gives (0.5, 0.5,
// -0.5, 0.5), whereas Rx * Ry would give z = +0.5. The single-axis rows cannot tell the two apart.
TEST(QuaternionEuler, MatchesHandComputedQuaternions) {
    const EulerLiteral cases[] = {
        {{0.0f, 90.0f, 0.0f}, {0.0f, kS45, 0.0f, kS45}},
        {{90.0f, 0.0f, 0.0f}, {kS45, 0.0f, 0.0f, kS45}},
        {{0.0f, 0.0f, 90.0f}, {0.0f, 0.0f, kS45, kS45}},
        {{90.0f, 90.0f, 0.0f}, {0.5f, 0.5f, -0.5f, 0.5f}},
        {{30.0f, 60.0f, 45.0f}, {0.3919038f, 0.3604234f, 0.2005621f, 0.8223632f}},
        {{-45.0f, 0.0f, 30.0f}, {-0.3696438f, 0.0990458f, 0.2391176f, 0.8923991f}},
        {{60.0f, 0.0f, -120.0f}, {0.25f, 0.4330127f, -0.75f, 0.4330127f}},
        {{-30.0f, 45.0f, 15.0f}, {-0.1888237f, 0.3976926f, 0.2146799f, 0.8718364f}},
        {{10.0f, -170.0f, 250.0f}, {-0.8172866f, 0.5629971f, 0.0213219f, -0.1209224f}},
    };
    for (const EulerLiteral& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler" << c.degrees);
        EXPECT_TRUE(sameRotation(Quaternion::euler(c.degrees.x, c.degrees.y, c.degrees.z), c.expected, 2e-6f));
        // Both overloads have to agree on the order of their angles.
        EXPECT_TRUE(sameRotation(Quaternion::euler(c.degrees), c.expected, 2e-6f));
        // The same order spelled as products of single-axis rotations.
        const Quaternion composed = Quaternion::angleAxis(c.degrees.y, Vector3::up()) *
                                    Quaternion::angleAxis(c.degrees.x, Vector3::right()) *
                                    Quaternion::angleAxis(c.degrees.z, Vector3::forward());
        EXPECT_TRUE(sameRotation(composed, c.expected, 2e-6f));
    }
}

// Basis vectors show the turning sense of each axis directly, and in the rows that combine angles
// a wrong order puts the result on a different axis.
TEST(QuaternionEuler, RotatesVectorsRollThenPitchThenYaw) {
    struct Case {
        Vector3 degrees, input, expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // yaw turns +Z towards +X
        {{0, 90, 0}, Vector3::right(), Vector3::back()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},  // pitch turns +Z towards -Y
        {{90, 0, 0}, Vector3::up(), Vector3::forward()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},  // roll turns +X towards +Y
        {{0, 0, 90}, Vector3::up(), Vector3::left()},
        // Order: pitch before yaw. Yaw-first would give forward here.
        {{90, 90, 0}, Vector3::up(), Vector3::right()},
        // Order: roll before pitch. Pitch-first would give up here.
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
        // All three: roll takes right to up, pitch takes up to forward, yaw to right.
        {{90, 90, 90}, Vector3::right(), Vector3::right()},
        {{0, 45, 0}, Vector3::forward(), Vector3{kS45, 0.0f, kS45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler" << c.degrees << " * " << c.input);
        EXPECT_TRUE(near(Quaternion::euler(c.degrees) * c.input, c.expected, 1e-6f));
    }
}

// ----------------------------------------------------------- euler read-back

bool inDegreeRange(const Vector3& e) {
    // The upper bound is strict, so a full turn has to read as 0, not 360. A NaN component fails
    // as well, because comparisons with NaN are false.
    return e.x >= 0.0f && e.x < 360.0f && e.y >= 0.0f && e.y < 360.0f && e.z >= 0.0f && e.z < 360.0f;
}

// Several angle triples describe one rotation, so reading back needs a fixed choice. The expected
// pitch in these rows stays within 90 degrees of level, that is 0..90 or 270..360, and negative
// angles come back with 360 added: (-45, -120, -170) reads as (315, 240, 190).
TEST(QuaternionEuler, ReadsBackCanonicalAngles) {
    struct Case {
        Vector3 input, expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{-10, 0, 0}, {350, 0, 0}},  // pitch up reads as 350
        {{350, 0, 0}, {350, 0, 0}},
        {{0, 180, 0}, {0, 180, 0}},  // not (180, 0, 180)
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}},
        {{20, 30, 40}, {20, 30, 40}},
        {{-45, -120, -170}, {315, 240, 190}},
        {{89, 200, 10}, {89, 200, 10}},
        {{-89, 15, 300}, {271, 15, 300}},
        {{45, 720 + 30, -360 + 5}, {45, 30, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler" << c.input);
        const Vector3 read = Quaternion::euler(c.input).eulerAngles();
        EXPECT_TRUE(inDegreeRange(read)) << read;
        // Close to the poles a small quaternion error grows into a much larger one in yaw and
        // roll, so angles need a wider tolerance than the quaternions themselves.
        EXPECT_TRUE(sameAngles(read, c.expected, 2e-3f));
    }
}

// At a pitch of 90 or -90 degrees, yaw and roll turn about the same vertical axis and just their
// combination can be recovered. Looking down that is yaw - roll, 30 - 20 = 10; looking up it is
// yaw + roll, 30 + 20 = 50. Roll is expected to read as 0.
TEST(QuaternionEuler, GimbalLockPutsEverythingIntoYaw) {
    struct Case {
        Vector3 input, expected;
    };
    const Case cases[] = {
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},    // looking down, roll turns like negative yaw
        {{-90, 30, 20}, {270, 50, 0}},  // looking up, roll turns like positive yaw
        {{90, 0, 90}, {90, 270, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler" << c.input);
        const Quaternion q = Quaternion::euler(c.input);
        const Vector3 read = q.eulerAngles();
        EXPECT_TRUE(inDegreeRange(read)) << read;
        EXPECT_TRUE(sameAngles(read, c.expected, 2e-3f));
        // The angles read back may differ from the input, but they must rebuild the same rotation.
        EXPECT_EQ(Quaternion::euler(read), q);
    }
}

TEST(QuaternionEuler, RoundTripsThroughEulerAngles) {
    // These sit on or next to the awkward spots: the poles, half turns and the wrap at 360. For
    // the yaw of -0.00001, adding 360 rounds to exactly 360.0f, which inDegreeRange rejects, so
    // plain wrapping is not enough.
    const Vector3 special[] = {
        {0, 0, 0},          {0, 359.5f, 0},   {359.5f, 0, 359.5f}, {350, 0, 0},       {-10, -20, -30},
        {89, 10, 20},       {-89, 10, 20},    {89.9f, 33, 66},     {-89.99f, 140, -70}, {89.9999f, 5, 5},
        {90, 45, 10},       {0, 180, 0},      {180, 0, 0},         {120, 40, 50},     {-100, 260, 15},
        {0, -0.00001f, 0},  {1e-4f, 0, 1e-4f},
    };
    for (const Vector3& e : special) {
        SCOPED_TRACE(::testing::Message() << "euler" << e);
        const Quaternion q = Quaternion::euler(e);
        const Vector3 read = q.eulerAngles();
        EXPECT_TRUE(inDegreeRange(read)) << read;
        // Rotations are compared, not angles, because an input such as (120, 40, 50) is the same
        // rotation as (60, 220, 230) and need not come back as written.
        EXPECT_TRUE(sameRotation(Quaternion::euler(read), q, 1e-5f)) << read;
    }
    // A coarse sweep over the whole angle space, pitch past the poles included.
    for (float x = -180.0f; x <= 180.0f; x += 22.5f) {
        // Pitch moves in steps of 22.5 and so hits -90 and 90 exactly, while the steps of 37 and
        // 41 keep yaw and roll mostly off round angles.
        for (float y = -360.0f; y <= 360.0f; y += 37.0f) {
            for (float z = -180.0f; z <= 180.0f; z += 41.0f) {
                const Quaternion q = Quaternion::euler(x, y, z);
                const Vector3 read = q.eulerAngles();
                // ASSERT ends the test at the first bad triple; the sweep covers 17 * 20 * 9 =
                // 3060 of them, and one fault could otherwise flood the log.
                ASSERT_TRUE(inDegreeRange(read)) << "euler(" << x << ", " << y << ", " << z << ") read " << read;
                ASSERT_TRUE(sameRotation(Quaternion::euler(read), q, 1e-5f))
                    << "euler(" << x << ", " << y << ", " << z << ") read " << read;
            }
        }
    }
}

TEST(QuaternionEuler, ReadsUnnormalisedQuaternions) {
    const Quaternion q = Quaternion::euler(20, 30, 40);
    // Rotation matrix terms are products of two components, so doubling the quaternion makes them
    // four times too large. Unless the length is divided out, the sine of the 20 degree pitch
    // would come to about 1.37, outside the domain of asin.
    const Quaternion doubled{q.x * 2.0f, q.y * 2.0f, q.z * 2.0f, q.w * 2.0f};
    EXPECT_TRUE(sameAngles(doubled.eulerAngles(), {20, 30, 40}, 1e-3f));
}

// ------------------------------------------------------------- construction

TEST(Quaternion, AngleAxisAndBack) {
    EXPECT_TRUE(sameRotation(Quaternion::angleAxis(90.0f, Vector3::up()), {0.0f, kS45, 0.0f, kS45}, 1e-6f));
    // The axis need not have unit length. A zero axis has no direction at all and gives the
    // identity.
    EXPECT_TRUE(sameRotation(Quaternion::angleAxis(90.0f, {0, 5, 0}), {0.0f, kS45, 0.0f, kS45}, 1e-6f));
    EXPECT_TRUE(exactly(Quaternion::angleAxis(30.0f, Vector3::zero()), Quaternion::identity()));

    struct Case {
        float degrees;
        Vector3 axis;
        // Reported angles lie in 0..180. A turn that is negative or longer than half comes back
        // with the axis flipped: 300 about up is 60 about down.
        float expectedDegrees;
        Vector3 expectedAxis;
    };
    const Case cases[] = {
        {60.0f, {1, 2, 3}, 60.0f, Vector3{1, 2, 3}.normalized()},
        {-60.0f, {1, 2, 3}, 60.0f, -Vector3{1, 2, 3}.normalized()},  // reported the short way
        {300.0f, Vector3::up(), 60.0f, Vector3::down()},
        {179.0f, Vector3::forward(), 179.0f, Vector3::forward()},
        {0.01f, Vector3::right(), 0.01f, Vector3::right()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.degrees << " about " << c.axis);
        // The start value of -1 is not a valid result, so an output that was left unwritten fails
        // the check.
        float degrees = -1.0f;
        Vector3 axis;
        Quaternion::angleAxis(c.degrees, c.axis).toAngleAxis(degrees, axis);
        EXPECT_NEAR(degrees, c.expectedDegrees, 1e-3f);
        EXPECT_TRUE(near(axis, c.expectedAxis, 1e-5f));
    }
    // A half turn has two equally short axes; either must rebuild the rotation.
    for (const Vector3& halfTurnAxis : {Vector3::forward(), Vector3{1, -1, 2}.normalized()}) {
        SCOPED_TRACE(::testing::Message() << "180 about " << halfTurnAxis);
        const Quaternion q = Quaternion::angleAxis(180.0f, halfTurnAxis);
        float degrees = -1.0f;
        Vector3 axis;
        q.toAngleAxis(degrees, axis);
        EXPECT_NEAR(degrees, 180.0f, 1e-3f);
        // The absolute value accepts the axis or its negation.
        EXPECT_NEAR(std::fabs(Vector3::dot(axis, halfTurnAxis)), 1.0f, 1e-6f);
        EXPECT_EQ(Quaternion::angleAxis(degrees, axis), q);
    }
    float degrees = -1.0f;
    Vector3 axis;
    Quaternion::identity().toAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    // The identity has no axis of its own, yet the caller must still get a usable unit vector.
    EXPECT_NEAR(axis.magnitude(), 1.0f, 1e-6f);
}

TEST(Quaternion, DefaultIsIdentity) {
    EXPECT_TRUE(exactly(Quaternion{}, Quaternion::identity()));
    // The outer parentheses stop the preprocessor from splitting the macro arguments at the commas
    // inside the braces.
    EXPECT_EQ(Quaternion() * Vector3(1, 2, 3), (Vector3{1, 2, 3}));
}

// Forward is matched exactly and up gives way when the two are not perpendicular. Inputs of
// different lengths check that both are normalised.
TEST(Quaternion, LookRotationAlignsForwardAndUp) {
    struct Case {
        Vector3 forward, up;
    };
    const Case cases[] = {
        {Vector3::forward(), Vector3::up()}, {Vector3::right(), Vector3::up()}, {{1, -1, 2}, Vector3::up()},
        {{-3, 0.5f, -4}, Vector3::up()},     {{0, 0, 2}, {1, 1, 0}},           {{0.2f, -0.9f, 0.1f}, {0, 0, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "look " << c.forward << " up " << c.up);
        const Quaternion q = Quaternion::lookRotation(c.forward, c.up);
        const Vector3 f = q * Vector3::forward();
        const Vector3 u = q * Vector3::up();
        EXPECT_EQ(f, c.forward.normalized());
        // Up is the given up with its forward component removed.
        EXPECT_EQ(u, Vector3::projectOnPlane(c.up, f).normalized());
        EXPECT_NEAR(std::sqrt(Quaternion::dot(q, q)), 1.0f, 1e-6f);
    }
}

TEST(Quaternion, LookRotationSpecialCases) {
    EXPECT_TRUE(sameAngles(Quaternion::lookRotation({1, 0, 0}).eulerAngles(), {0, 90, 0}, 1e-4f));
    EXPECT_TRUE(sameAngles(Quaternion::lookRotation({-1, 0, 0}).eulerAngles(), {0, 270, 0}, 1e-4f));
    // Looking along (0, -1, 1) is 45 degrees below the horizon, and looking down is positive
    // pitch.
    EXPECT_TRUE(sameAngles(Quaternion::lookRotation({0, -1, 1}).eulerAngles(), {45, 0, 0}, 1e-4f));
    EXPECT_TRUE(sameAngles(Quaternion::lookRotation({3, 0, -3}).eulerAngles(), {0, 135, 0}, 1e-4f));
    EXPECT_TRUE(exactly(Quaternion::lookRotation(Vector3::zero()), Quaternion::identity()));
    // Forward parallel to up still has to point forward the right way.
    for (const Vector3& f : {Vector3::up(), Vector3::down() * 2.0f}) {
        SCOPED_TRACE(::testing::Message() << f);
        // With forward along up, nothing is left of up once its forward part is removed, so the
        // usual construction has no side axis and another choice is needed.
        const Quaternion q = Quaternion::lookRotation(f);
        EXPECT_EQ(q * Vector3::forward(), f.normalized());
        // Pitched straight up or down from identity: no yaw, no roll.
        EXPECT_TRUE(sameAngles(q.eulerAngles(), {f.y > 0 ? -90.0f : 90.0f, 0, 0}, 1e-3f));
    }
}

TEST(Quaternion, FromToRotationTakesOneDirectionToTheOther) {
    struct Case {
        Vector3 from, to;
    };
    // Opposite directions are the hard rows: their cross product is zero and gives no axis, so a
    // perpendicular one has to be picked. In the nearly opposite row the cross product is tiny but
    // still fixes the axis. Parallel inputs of different length must give no turn.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right()},
        {{1, 2, 3}, {1, 2, 3.0001f}},
        {{1, 2, 3}, {2, 4, 6}},
        {{0, 3, 0}, {0, 0, -0.5f}},
        {{1, 1, 0}, {-1, 0.2f, 5}},
        {Vector3::forward(), Vector3::back()},
        {Vector3::up(), Vector3::down()},
        {{0.3f, -0.4f, 0.5f}, {-0.3f, 0.4f, -0.5f}},
        {{1, 0, 0}, {-1, 1e-4f, 0}},  // nearly opposite
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        const Quaternion q = Quaternion::fromToRotation(c.from, c.to);
        EXPECT_EQ(q * c.from.normalized(), c.to.normalized());
        // The smallest such rotation turns by exactly the angle between them.
        EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), q), Vector3::angle(c.from, c.to), 1e-3f);
        // The dot product of q with itself is its squared length, so this asks for a unit result.
        EXPECT_NEAR(std::sqrt(Quaternion::dot(q, q)), 1.0f, 1e-6f);
    }
    EXPECT_TRUE(exactly(Quaternion::fromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity()));
    // A flipped horizontal direction turns about the vertical.
    EXPECT_EQ(Quaternion::fromToRotation(Vector3::forward(), Vector3::back()),
              Quaternion::angleAxis(180.0f, Vector3::up()));
}

// -------------------------------------------------------------- composition

TEST(Quaternion, CompositionAppliesRightOperandFirst) {
    const Quaternion rotations[] = {Quaternion::euler(10, 20, 30), Quaternion::angleAxis(-75, {1, -2, 0.5f}),
                                    Quaternion::euler(-80, 170, 5), Quaternion::identity()};
    const Vector3 vectors[] = {Vector3::forward(), {1.5f, -2.0f, 0.25f}, {0, 0, 0}};
    for (const Quaternion& a : rotations) {
        for (const Quaternion& b : rotations) {
            for (const Vector3& v : vectors) {
                SCOPED_TRACE(::testing::Message() << a << " * " << b << " * " << v);
                // Rotating by the product must equal rotating by b first and then by a. The zero
                // vector has to stay zero under both.
                EXPECT_TRUE(near((a * b) * v, a * (b * v), 2e-6f));
            }
        }
    }
    // Yaw then roll differs from roll then yaw; pins down the product's order.
    const Quaternion yaw = Quaternion::angleAxis(90, Vector3::up());
    const Quaternion roll = Quaternion::angleAxis(90, Vector3::forward());
    // Roll takes right to up, and yaw about the vertical leaves up alone. In the next line yaw
    // takes right to back, which roll about forward leaves alone.
    EXPECT_EQ((yaw * roll) * Vector3::right(), Vector3::up());
    EXPECT_EQ((roll * yaw) * Vector3::right(), Vector3::back());
}

TEST(Quaternion, InverseUndoesRotation) {
    const Quaternion rotations[] = {Quaternion::euler(10, 20, 30), Quaternion::angleAxis(123, {-1, 0.5f, 2}),
                                    Quaternion::euler(90, 0, 0)};
    for (const Quaternion& q : rotations) {
        SCOPED_TRACE(::testing::Message() << q);
        EXPECT_EQ(Quaternion::inverse(q) * q, Quaternion::identity());
        EXPECT_EQ(q * Quaternion::inverse(q), Quaternion::identity());
        const Vector3 v{0.3f, -7.0f, 2.0f};
        EXPECT_TRUE(near(Quaternion::inverse(q) * (q * v), v, 1e-5f));
    }
    // Works for non-unit quaternions too.
    const Quaternion q = Quaternion::euler(10, 20, 30);
    // This quaternion has length 3, so its conjugate must also be divided by the squared length of
    // 9. The bare conjugate would give a product with w = 9 instead of 1.
    const Quaternion big{q.x * 3.0f, q.y * 3.0f, q.z * 3.0f, q.w * 3.0f};
    EXPECT_TRUE(sameRotation(Quaternion::inverse(big) * big, Quaternion::identity(), 1e-6f));
}

TEST(Quaternion, NormalizedHasUnitLengthOrIsIdentity) {
    // The length is sqrt(8), about 2.83, so each 2 becomes about 0.707. The zero quaternion cannot
    // be divided by its length and becomes the identity.
    const Quaternion scaled{0.0f, 2.0f, 0.0f, 2.0f};
    EXPECT_TRUE(sameRotation(scaled.normalized(), {0.0f, kS45, 0.0f, kS45}, 1e-6f));
    EXPECT_TRUE(exactly(Quaternion{0, 0, 0, 0}.normalized(), Quaternion::identity()));
    Quaternion inPlace{1.0f, 1.0f, 1.0f, 1.0f};
    inPlace.normalize();
    EXPECT_TRUE(sameRotation(inPlace, {0.5f, 0.5f, 0.5f, 0.5f}, 1e-6f));
}

// ------------------------------------------------------------------- angles

TEST(Quaternion, AngleBetweenRotations) {
    const Quaternion a = Quaternion::euler(10, 20, 30);
    struct Case {
        Quaternion b;
        float expected;
    };
    // An extra rotation counts in full whether it is multiplied on the left or the right. In the
    // last row the cosine of the half angle rounds to 1 in float, so an acos of the dot product
    // would give 0 and fail.
    const Case cases[] = {
        {a, 0.0f},
        {a * Quaternion::angleAxis(90, Vector3::up()), 90.0f},
        {Quaternion::angleAxis(-45, {1, 1, 0}) * a, 45.0f},
        {a * Quaternion::angleAxis(180, Vector3::right()), 180.0f},
        {a * Quaternion::angleAxis(270, Vector3::right()), 90.0f},  // the short way
        {a * Quaternion::angleAxis(0.01f, Vector3::forward()), 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.b);
        EXPECT_NEAR(Quaternion::angle(a, c.b), c.expected, 2e-3f);
        EXPECT_NEAR(Quaternion::angle(c.b, a), c.expected, 2e-3f);
        // The negated quaternion is the same rotation, so the angle must not change.
        const Quaternion negated{-c.b.x, -c.b.y, -c.b.z, -c.b.w};
        EXPECT_NEAR(Quaternion::angle(a, negated), c.expected, 2e-3f);
    }
}

TEST(Quaternion, EqualityIgnoresSignAndTinyDifferences) {
    const Quaternion q = Quaternion::euler(20, 40, 60);
    EXPECT_EQ(q, (Quaternion{-q.x, -q.y, -q.z, -q.w}));
    EXPECT_EQ(q, q * Quaternion::angleAxis(0.1f, Vector3::up()));  // dot = cos(0.05 deg)
    // The dot product is now cos(0.1 deg), about 1 - 1.5e-6, against about 1 - 3.8e-7 in the line
    // above; the cut-off for equality lies between the two.
    EXPECT_NE(q, q * Quaternion::angleAxis(0.2f, Vector3::up()));
    EXPECT_NE(q, Quaternion::euler(20, 40, 61));
    EXPECT_FALSE(q != q);
}

// ------------------------------------------------------------ interpolation

TEST(Quaternion, SlerpAndLerpClampT) {
    const Quaternion a = Quaternion::euler(0, 10, 0);
    const Quaternion b = Quaternion::euler(0, 100, 0);
    struct Case {
        float t;
        float expectedYaw;
    };
    // The ends are 90 degrees apart, so a quarter of the way gives 10 + 22.5 = 32.5 for slerp.
    const Case cases[] = {{-1.0f, 10.0f}, {0.0f, 10.0f}, {0.25f, 32.5f}, {0.5f, 55.0f}, {1.0f, 100.0f}, {2.0f, 100.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "t = " << c.t);
        EXPECT_TRUE(sameRotation(Quaternion::slerp(a, b, c.t), Quaternion::euler(0, c.expectedYaw, 0), 1e-5f));
        // lerp is not constant-speed, so only its ends and midpoint are exact.
        if (c.t <= 0.0f || c.t >= 1.0f || c.t == 0.5f) {
            EXPECT_TRUE(sameRotation(Quaternion::lerp(a, b, c.t), Quaternion::euler(0, c.expectedYaw, 0), 1e-5f));
        }
    }
    EXPECT_TRUE(sameRotation(Quaternion::slerpUnclamped(a, b, 2.0f), Quaternion::euler(0, 190, 0), 1e-5f));
    EXPECT_TRUE(sameRotation(Quaternion::slerpUnclamped(a, b, -0.5f), Quaternion::euler(0, -35, 0), 1e-5f));
    // Blending components cuts across the arc: at 0.3 the squared length would be about 0.88 here,
    // so lerp has to normalise its result.
    const Quaternion q = Quaternion::lerp(a, b, 0.3f);
    EXPECT_NEAR(Quaternion::dot(q, q), 1.0f, 1e-6f);
}

TEST(Quaternion, InterpolationTakesTheShortestPath) {
    const Quaternion a = Quaternion::euler(0, 350, 0);
    const Quaternion b = Quaternion::euler(0, 30, 0);
    const Quaternion negatedB{-b.x, -b.y, -b.z, -b.w};
    // Of b and its negation, one has a negative dot product with a, so the loop covers both the
    // case where an end must be negated first and the case where it must not. The short way from
    // 350 to 30 is 40 degrees through 0, with its middle at 10; the long way would pass 190.
    for (const Quaternion& end : {b, negatedB}) {
        SCOPED_TRACE(::testing::Message() << end);
        EXPECT_TRUE(near(Quaternion::slerp(a, end, 0.5f) * Vector3::forward(),
                         Quaternion::euler(0, 10, 0) * Vector3::forward(), 1e-5f));
        EXPECT_TRUE(near(Quaternion::lerp(a, end, 0.5f) * Vector3::forward(),
                         Quaternion::euler(0, 10, 0) * Vector3::forward(), 1e-5f));
    }
    // A general pair: halfway is half the angle from both ends.
    const Quaternion c = Quaternion::euler(-40, 200, 75);
    // Multiplying c by a 130 degree rotation puts d exactly 130 degrees away, which makes each
    // half 65.
    const Quaternion d = Quaternion::angleAxis(130, {1, 2, -1}) * c;
    const Quaternion mid = Quaternion::slerp(c, d, 0.5f);
    EXPECT_NEAR(Quaternion::angle(c, mid), 65.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::angle(mid, d), 65.0f, 1e-3f);
}

TEST(Quaternion, RotateTowardsStepsAndLandsExactlyOnTarget) {
    const Quaternion from = Quaternion::euler(10, 20, 30);
    // Slightly off unit length, so a renormalised copy would not be bit-identical.
    const Quaternion to{-0.3f, 0.5f, 0.1f, -0.8062258f};
    const float total = Quaternion::angle(from, to);
    // The checks below need a first step of 12 degrees that stops well short of the target.
    ASSERT_GT(total, 30.0f);

    const Quaternion first = Quaternion::rotateTowards(from, to, 12.0f);
    EXPECT_NEAR(Quaternion::angle(from, first), 12.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::angle(first, to), total - 12.0f, 1e-3f);

    Quaternion current = from;
    int steps = 0;
    while (!exactly(current, to) && steps < 100) {
        current = Quaternion::rotateTowards(current, to, 12.0f);
        ++steps;
    }
    EXPECT_TRUE(exactly(current, to));
    // The count allows full steps plus one shorter last step, so slow creeping towards the target
    // fails, and so does arriving early.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(total / 12.0f)));

    EXPECT_TRUE(exactly(Quaternion::rotateTowards(from, to, 360.0f), to));
    // A step of zero from the target itself must still return it unchanged.
    EXPECT_TRUE(exactly(Quaternion::rotateTowards(to, to, 0.0f), to));
}

// -------------------------------------------------------------------- glm

TEST(Quaternion, GlmConversionKeepsComponentsAndRotation) {
    const Quaternion q = Quaternion::euler(15, -70, 40);
    const glm::quat g = toGlm(q);
    // The glm constructor traditionally takes w first, while Quaternion is written with w last, so
    // a mixed-up order is the likely mistake. The last check also rules out a change of
    // handedness, as both libraries must turn v the same way.
    EXPECT_EQ(g.w, q.w);
    EXPECT_EQ(g.x, q.x);
    EXPECT_TRUE(exactly(toQuaternion(g), q));
    const Vector3 v{1, 2, 3};
    EXPECT_TRUE(near(toVector3(g * toGlm(v)), q * v, 1e-5f));
}

}  // namespace
}  // namespace vt
