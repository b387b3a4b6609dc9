/*
 * Carries the Vector4 operations that need more than the header offers, either Mathf or the full
 * stream type.
 */
#include "platform/math/Vector4.h"

#include <ostream>

#include "platform/math/Mathf.h"

namespace vt {

Vector4 Vector4::normalized() const {
    const float length = magnitude();
    // The length test comes before the division, so a zero vector never divides by zero.
    return length > 1e-5f ? *this / length : zero();
}

Vector4 Vector4::lerp(const Vector4& a, const Vector4& b, float t) {
    // A t of 1.5 becomes 1 and gives b.
    return lerpUnclamped(a, b, Mathf::clamp01(t));
}

// From 2 to 6 with t 1.5 gives 8, past b.
Vector4 Vector4::lerpUnclamped(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }

std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

}  // namespace vt
