/*
 * Holds four floats with component-wise arithmetic, nearly all of it inline. Lengths and dot
 * products take in w as well as x, y and z. Normalising and equality share one tolerance of 1e-5,
 * the latter through the squared length of the difference.
 */
#pragma once

#include <cassert>
#include <iosfwd>

#include "platform/math/Vector3.h"

namespace vt {

// Four floats for homogeneous points and shader parameters; deliberately small.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    // w defaults to 0, so a homogeneous point that translation should move must pass 1 itself.
    constexpr Vector4(float x_, float y_, float z_, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr explicit Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    constexpr Vector3 xyz() const { return {x, y, z}; }

    // The index must be 0 to 3; the last branch stands for 3 without a test of its own.
    float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    // Compare squared lengths where only the order matters and save the root; (3, 4, 0, 0) gives
    // 25 here and 5 from magnitude().
    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return __builtin_sqrtf(sqrMagnitude()); }
    // Zero for vectors shorter than 1e-5, like Vector3.
    Vector4 normalized() const;
    void normalize() { *this = normalized(); }

    constexpr Vector4& operator+=(const Vector4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Vector4& operator-=(const Vector4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    // s is a copy, so v *= v.x scales all four components by the old x.
    constexpr Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    constexpr Vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }

    static float dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Component by component; the * operator is kept for scalars.
    static Vector4 scale(const Vector4& a, const Vector4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    static Vector4 lerp(const Vector4& a, const Vector4& b, float t);
    static Vector4 lerpUnclamped(const Vector4& a, const Vector4& b, float t);
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(const Vector4& v) { return {-v.x, -v.y, -v.z, -v.w}; }
constexpr Vector4 operator*(const Vector4& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator*(float s, const Vector4& v) { return v * s; }
// The divisor is not checked, so normalized() tests the length before it gets here.
constexpr Vector4 operator/(const Vector4& v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }

// Approximate: equal when the difference is shorter than 1e-5.
inline bool operator==(const Vector4& a, const Vector4& b) { return (a - b).sqrMagnitude() < 1e-10f; }
// Follows the tolerance of ==, so a difference of 1e-6 in x alone does not count. A vector holding
// NaN differs even from itself, because the comparison inside == is then false.
inline bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& os, const Vector4& v);

}  // namespace vt
