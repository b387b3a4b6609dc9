/*
 * Comparison helpers for the math tests. Each returns a gtest `AssertionResult`, so it goes inside
 * `EXPECT_TRUE` and a failure prints both values. The tolerant ones reduce a comparison to its
 * largest component error and accept an error equal to the tolerance; the exact ones compare bit
 * patterns.
 */
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/math/Math.h"

namespace vt::test {

// Tighter than operator== where a test wants to pin numbers down.
inline ::testing::AssertionResult near(const Vector3& actual, const Vector3& expected, float tolerance) {
    // The error is the largest difference on one axis, not the distance: differences of 0.1, 0.3
    // and 0.2 give 0.3.
    const float error = std::fmax(std::fabs(actual.x - expected.x),
                                  std::fmax(std::fabs(actual.y - expected.y), std::fabs(actual.z - expected.z)));
    if (error <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " differs from " << expected << " by " << error;
}

// Componentwise after flipping into the same hemisphere: q and -q are the
// same rotation, but the components must otherwise match.
inline ::testing::AssertionResult sameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float tolerance) {
    // A negative dot product means the two lie in opposite hemispheres, so `actual` is negated.
    // For actual = -expected the sign is -1 and the error comes out as 0.
    const float s = Quaternion::dot(actual, expected) < 0.0f ? -1.0f : 1.0f;
    const float error = std::fmax(std::fmax(std::fabs(s * actual.x - expected.x), std::fabs(s * actual.y - expected.y)),
                                  std::fmax(std::fabs(s * actual.z - expected.z), std::fabs(s * actual.w - expected.w)));
    if (error <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " differs from " << expected << " by " << error;
}

// Euler triples compared per axis modulo 360, so 359.9999 matches 0.
inline ::testing::AssertionResult sameAngles(const Vector3& actual, const Vector3& expected, float tolerance) {
    float error = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // `deltaAngle` takes the short way round the circle, so the wrap at 360 adds no error.
        error = std::fmax(error, std::fabs(Mathf::deltaAngle(actual[i], expected[i])));
    }
    if (error <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " differs from " << expected << " by " << error << " degrees";
}

// Stricter than ==, which treats 0.0f and -0.0f as equal although their bits differ.
inline bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Bitwise-exact equality, for "lands exactly on the target" checks.
inline ::testing::AssertionResult exactly(const Vector3& actual, const Vector3& expected) {
    if (sameBits(actual.x, expected.x) && sameBits(actual.y, expected.y) && sameBits(actual.z, expected.z)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not exactly " << expected;
}

// Here q and -q do not match, unlike in `sameRotation`: the sign of each component counts.
inline ::testing::AssertionResult exactly(const Quaternion& actual, const Quaternion& expected) {
    if (sameBits(actual.x, expected.x) && sameBits(actual.y, expected.y) && sameBits(actual.z, expected.z) &&
        sameBits(actual.w, expected.w)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not exactly " << expected;
}

}  // namespace vt::test
