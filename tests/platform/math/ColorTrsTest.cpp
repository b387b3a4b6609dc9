/*
 * Pins down the arithmetic of colours and of the matrix built from position, rotation and scale.
 * Colour results are compared with its own equality. The matrix tests compute the expected point
 * separately, from the quaternion and vector operations, and compare it within a small tolerance.
 * They also keep points and directions apart: a point takes the translation and the division by w,
 * a direction takes neither.
 */
#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include "MathTestUtil.h"
#include "platform/math/Glm.h"
#include "platform/math/Math.h"
#include "platform/math/Trs.h"

namespace vt {
namespace {

using test::near;

TEST(Color, DefaultsToOpaque) {
    EXPECT_EQ(Color{}.a, 1.0f);
    EXPECT_EQ(Color(0.2f, 0.3f, 0.4f).a, 1.0f);
    EXPECT_EQ(Color::clear().a, 0.0f);
    // The default colour is opaque black, which differs from `clear()` in its alpha.
    EXPECT_EQ(Color{}, Color::black());
}

TEST(Color, LerpClampsAndCoversAlpha) {
    const Color from = Color::clear();
    const Color to = Color::white();
    struct Case {
        float t;
        Color expected;
    };
    // From clear to white each channel runs from 0 to 1, so t = 0.25 gives 0.25 in all four, alpha
    // included. Values of t below 0 or above 1 give the end colours.
    const Case cases[] = {{-1.0f, from}, {0.25f, {0.25f, 0.25f, 0.25f, 0.25f}}, {1.0f, to}, {3.0f, to}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "t = " << c.t);
        EXPECT_EQ(Color::lerp(from, to, c.t), c.expected);
    }
    // Without the clamp, t = 2 goes twice as far: from 0 past 0.5 to 1 in each colour channel,
    // while alpha is 1 at both ends and stays there.
    EXPECT_EQ(Color::lerpUnclamped(Color::black(), Color::gray(), 2.0f), Color::white());
}

TEST(Color, ArithmeticIsComponentwise) {
    EXPECT_EQ(Color::red() + Color::green(), Color(1.0f, 1.0f, 0.0f, 2.0f));  // alpha adds too
    EXPECT_EQ(Color::white() * Color(0.5f, 0.25f, 1.0f, 0.5f), Color(0.5f, 0.25f, 1.0f, 0.5f));
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(0.5f * Color::cyan(), Color(0.0f, 0.5f, 0.5f, 0.5f));
    // A gap of 0.001 in alpha alone is enough to make two colours unequal.
    EXPECT_NE(Color::magenta(), Color(1.0f, 0.0f, 1.0f, 0.999f));
    EXPECT_EQ(toColor(toGlm(Color::blue())), Color::blue());
}

TEST(Trs, MatchesPositionPlusRotatedScaledPoint) {
    struct Case {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    // The cases go from the identity to all three parts mixed. The uneven scales show a wrong
    // order of scale and rotation, and the negative one adds a mirrored axis.
    const Case cases[] = {
        {Vector3::zero(), Quaternion::identity(), Vector3::one()},
        {{1, 2, 3}, Quaternion::identity(), {2, 2, 2}},
        {{0, 0, 0}, Quaternion::euler(0, 90, 0), {1, 1, 1}},
        {{-4, 0.5f, 10}, Quaternion::euler(30, -60, 45), {1, 3, 0.5f}},
        {{7, -1, 2}, Quaternion::angleAxis(200, {1, 1, -1}), {-1, 2, 4}},
    };
    const Vector3 points[] = {Vector3::zero(), Vector3::forward(), {1.5f, -2.0f, 0.75f}};
    for (const Case& c : cases) {
        const glm::mat4 m = trs(c.position, c.rotation, c.scale);
        for (const Vector3& p : points) {
            SCOPED_TRACE(::testing::Message() << "trs(" << c.position << ", " << c.rotation << ", " << c.scale
                                              << ") * " << p);
            // The order is fixed: scale first, then rotate, then translate.
            const Vector3 expected = c.position + c.rotation * Vector3::scale(c.scale, p);
            // Multiplies by hand with w = 1, so the matrix itself is checked before the helper
            // functions that use it. An affine matrix must leave w at 1.
            const glm::vec4 raw = m * glm::vec4(toGlm(p), 1.0f);
            EXPECT_TRUE(near({raw.x, raw.y, raw.z}, expected, 1e-5f));
            EXPECT_FLOAT_EQ(raw.w, 1.0f);
            EXPECT_TRUE(near(multiplyPoint(m, p), expected, 1e-5f));
            EXPECT_TRUE(near(multiplyVector(m, p), c.rotation * Vector3::scale(c.scale, p), 1e-5f));
        }
    }
}

// A yaw of 90 degrees turns forward into right. The point therefore lands at 10 + 1 = 11 on x,
// while the direction ignores the position.
TEST(Trs, YawedTransformMovesForwardToRight) {
    const glm::mat4 m = trs({10, 0, 0}, Quaternion::euler(0, 90, 0), Vector3::one());
    EXPECT_TRUE(near(multiplyPoint(m, Vector3::forward()), {11, 0, 0}, 1e-6f));
    EXPECT_TRUE(near(multiplyVector(m, Vector3::forward()), Vector3::right(), 1e-6f));
}

TEST(Trs, MultiplyPointDividesOutProjectiveW) {
    glm::mat4 m(1.0f);
    m[3][3] = 2.0f;  // w' = 2 for every point
    // The point is halved by w' = 2, from (2, 4, 6) to (1, 2, 3). The direction below keeps its
    // length.
    EXPECT_TRUE(near(multiplyPoint(m, {2, 4, 6}), {1, 2, 3}, 1e-6f));
    EXPECT_TRUE(near(multiplyVector(m, {2, 4, 6}), {2, 4, 6}, 1e-6f));
}

}  // namespace
}  // namespace vt
