#pragma once

#include <iosfwd>

#include "platform/math/Vector3.h"

namespace vt {

// Unit quaternion for orientations. Angles are degrees. Rotations follow the
// left-handed frame: positive yaw turns +Z towards +X, positive pitch turns
// +Z towards -Y, positive roll turns +X towards +Y.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;  // default-constructed is identity, never the zero quaternion

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Roll about Z first, then pitch about X, then yaw about Y (fixed axes):
    // euler(x, y, z) == angleAxis(y, up) * angleAxis(x, right) * angleAxis(z, forward).
    static Quaternion euler(float x, float y, float z);
    static Quaternion euler(const Vector3& degrees) { return euler(degrees.x, degrees.y, degrees.z); }
    // The inverse of euler: each angle in [0, 360), pitch chosen from -90..90
    // (so 350 means -10). Looking straight up or down, yaw takes the whole
    // turn and roll is 0.
    Vector3 eulerAngles() const;

    // Rotation by degrees about axis (normalised here; a zero axis gives identity).
    static Quaternion angleAxis(float degrees, const Vector3& axis);
    // The shorter way round: angle in [0, 180], unit axis; right() for no rotation.
    void toAngleAxis(float& degrees, Vector3& axis) const;

    // Rotation whose +Z points along forward and whose +Y is as close to up as
    // possible. Zero forward gives identity; forward parallel to up falls back
    // to the smallest turn from +Z.
    static Quaternion lookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    // Smallest rotation taking from's direction to to's. Opposite directions
    // turn 180 degrees about Vector3::anyPerpendicular(from).
    static Quaternion fromToRotation(const Vector3& from, const Vector3& to);

    // Interpolations take the shortest path; the clamped ones clamp t to 0..1.
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion slerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion lerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns by at most maxDegreesDelta; returns `to` itself once within reach.
    static Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // Angle in degrees (0..180) of the rotation taking a to b.
    static float angle(const Quaternion& a, const Quaternion& b);
    static float dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static Quaternion inverse(const Quaternion& q);
    // Unit length; identity for a (near) zero quaternion.
    Quaternion normalized() const;
    void normalize() { *this = normalized(); }
};

// Composition: (a * b) * v == a * (b * v), so b is applied first.
Quaternion operator*(const Quaternion& a, const Quaternion& b);
// Rotates v (q is expected to be unit length).
Vector3 operator*(const Quaternion& q, const Vector3& v);

// Approximate, and q equals -q since both are the same rotation.
inline bool operator==(const Quaternion& a, const Quaternion& b) {
    const float d = Quaternion::dot(a, b);
    return (d < 0.0f ? -d : d) > 1.0f - 1e-6f;
}
inline bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& os, const Quaternion& q);

}  // namespace vt
