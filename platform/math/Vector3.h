#pragma once

#include <cassert>
#include <iosfwd>

#include "platform/math/Vector2.h"

namespace vt {

// 3D vector in world space: left-handed, X right, Y up, Z forward, metres.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vector3(const Vector2& v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return __builtin_sqrtf(sqrMagnitude()); }
    // Zero for vectors shorter than 1e-5: too short to have a trustworthy direction.
    Vector3 normalized() const;
    void normalize() { *this = normalized(); }

    constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    static float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Same formula in either handedness: here right x up = forward.
    static Vector3 cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(const Vector3& a, const Vector3& b);

    // Unsigned angle in degrees, 0..180; 0 if either vector is zero.
    static float angle(const Vector3& from, const Vector3& to);
    // Angle in degrees, positive when from turns to `to` clockwise seen from the
    // tip of axis (the same sense as a positive Quaternion::angleAxis about axis).
    static float signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

    static Vector3 lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 lerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Turns the direction along the great circle and interpolates the length
    // linearly; t is clamped to 0..1.
    static Vector3 slerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 slerpUnclamped(const Vector3& a, const Vector3& b, float t);
    // Steps by at most maxDistanceDelta; returns target itself once within reach.
    static Vector3 moveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Turns current's direction towards target's by at most maxRadiansDelta and
    // moves its length towards target's by at most maxMagnitudeDelta. Returns
    // target itself once both are within reach. A negative maxRadiansDelta
    // turns away from target, stopping when pointing opposite to it.
    static Vector3 rotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);

    static Vector3 project(const Vector3& v, const Vector3& onNormal);
    static Vector3 projectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Mirrors direction about the plane with the given unit normal.
    static Vector3 reflect(const Vector3& direction, const Vector3& normal);
    static Vector3 clampMagnitude(const Vector3& v, float maxLength);
    static Vector3 min(const Vector3& a, const Vector3& b);
    static Vector3 max(const Vector3& a, const Vector3& b);
    // A unit vector perpendicular to v (which need not be unit length), as
    // close to up as possible (to right, for near-vertical v): the turning
    // axis used when two directions are exactly opposite. Zero for a zero v.
    static Vector3 anyPerpendicular(const Vector3& v);
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3 operator*(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, const Vector3& v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator/(const Vector3& v, float s) { return {v.x / s, v.y / s, v.z / s}; }

// Approximate: equal when the difference is shorter than 1e-5.
inline bool operator==(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& os, const Vector3& v);

}  // namespace vt
