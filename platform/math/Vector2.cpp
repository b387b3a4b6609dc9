/*
 * Works out directions, angles, interpolation, limited steps and length limits for 2D vectors. The
 * unsigned angle derives from the signed one and the clamped lerp from the unclamped one, so a
 * change to either base reaches both. Wherever a vector's own length is the divisor, a test
 * beforehand has already filtered out zero.
 */
#include "platform/math/Vector2.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "platform/math/Mathf.h"

namespace vt {

namespace {

constexpr float kNormalizeThreshold = 1e-5f;

// Positive when b lies counter-clockwise of a: right with up gives 1 * 1 - 0 * 0 = 1. This sign is
// what gives signedAngle its direction.
float cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

}  // namespace

Vector2 Vector2::normalized() const {
    const float length = magnitude();
    return length > kNormalizeThreshold ? *this / length : zero();
}

float Vector2::distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }

float Vector2::angle(const Vector2& from, const Vector2& to) {
    return std::fabs(signedAngle(from, to));
}

float Vector2::signedAngle(const Vector2& from, const Vector2& to) {
    if (from.sqrMagnitude() == 0.0f || to.sqrMagnitude() == 0.0f) {
        return 0.0f;
    }
    // atan2 keeps small and near-opposite angles accurate, unlike acos(dot).
    return std::atan2(cross(from, to), dot(from, to)) * Mathf::Rad2Deg;
}

Vector2 Vector2::lerp(const Vector2& a, const Vector2& b, float t) {
    return lerpUnclamped(a, b, Mathf::clamp01(t));
}

Vector2 Vector2::lerpUnclamped(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }

Vector2 Vector2::moveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 toTarget = target - current;
    const float sqrDistance = toTarget.sqrMagnitude();
    // Zero distance is tested separately because a negative delta skips the second test and would
    // reach 0 / 0 below. A negative delta steps away: from (0, 0) with target (3, 4), -1 gives
    // (-0.6, -0.8).
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector2 Vector2::reflect(const Vector2& direction, const Vector2& normal) {
    // Needs a unit normal: (1, -1) against (0, 1) has dot -1 and gives (1, 1).
    return direction - normal * (2.0f * dot(normal, direction));
}

Vector2 Vector2::clampMagnitude(const Vector2& v, float maxLength) {
    const float sqrLength = v.sqrMagnitude();
    if (sqrLength <= maxLength * maxLength) {
        return v;
    }
    // (3, 4) limited to 2 is scaled by 2 / 5, giving (1.2, 1.6).
    return v * (maxLength / std::sqrt(sqrLength));
}

Vector2 Vector2::min(const Vector2& a, const Vector2& b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }

Vector2 Vector2::max(const Vector2& a, const Vector2& b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

std::ostream& operator<<(std::ostream& os, const Vector2& v) { return os << '(' << v.x << ", " << v.y << ')'; }

}  // namespace vt
