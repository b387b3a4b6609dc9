/*
 * Holds a pair of floats with its basic arithmetic and declares the geometry built on it. Static
 * functions and binary operators leave their operands alone and return a result by value, while
 * normalize, the compound assignments and writes through the non-const index change the vector in
 * place. Length, normalisation and approximate equality all rest on sqrMagnitude.
 */
#pragma once

#include <cassert>
#include <iosfwd>

namespace vt {

// 2D vector for screen-space and UI work: X right, Y up.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    // Returns a reference to the member itself, so v[1] = 2 writes y. The assert disappears when
    // NDEBUG is defined, and every index but 0 then selects y.
    float& operator[](int i) {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    // Avoids the square root; compare it with a squared limit, as moveTowards does.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return __builtin_sqrtf(sqrMagnitude()); }
    // Zero for vectors too short to have a trustworthy direction.
    Vector2 normalized() const;
    // A vector no longer than 1e-5 becomes zero here, so the result is not always unit length.
    void normalize() { *this = normalized(); }

    constexpr Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    // s is a copy, so v *= v.x scales both components by the original x.
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

    static float dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    // Multiplies component by component, unlike dot, which sums the products.
    static Vector2 scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static float distance(const Vector2& a, const Vector2& b);
    // Unsigned angle in degrees, 0..180; 0 if either vector is zero.
    static float angle(const Vector2& from, const Vector2& to);
    // Positive when turning counter-clockwise (right towards up).
    static float signedAngle(const Vector2& from, const Vector2& to);
    // t is clamped to 0..1, so the result stays between a and b.
    static Vector2 lerp(const Vector2& a, const Vector2& b, float t);
    // t may leave 0..1 and extrapolate: from 0 to 10, 1.5 gives 15.
    static Vector2 lerpUnclamped(const Vector2& a, const Vector2& b, float t);
    // Returns target itself once it is within maxDistanceDelta, so repeated steps arrive without
    // overshooting.
    static Vector2 moveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    static Vector2 reflect(const Vector2& direction, const Vector2& normal);
    // The vector turned 90 degrees counter-clockwise.
    static Vector2 perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // Shortens v to maxLength along its own direction; a vector already within the limit comes
    // back unchanged.
    static Vector2 clampMagnitude(const Vector2& v, float maxLength);
    static Vector2 min(const Vector2& a, const Vector2& b);
    static Vector2 max(const Vector2& a, const Vector2& b);
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(const Vector2& v) { return {-v.x, -v.y}; }
constexpr Vector2 operator*(const Vector2& v, float s) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator*(float s, const Vector2& v) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator/(const Vector2& v, float s) { return {v.x / s, v.y / s}; }

// Approximate: equal when the difference is shorter than 1e-5.
inline bool operator==(const Vector2& a, const Vector2& b) { return (a - b).sqrMagnitude() < 1e-10f; }
// Shares the tolerance of ==, which is not transitive: x values 0, 8e-6 and 1.6e-5 match as
// neighbours, yet the first and last differ.
inline bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& os, const Vector2& v);

}  // namespace vt
