/*
 * A plain colour value whose arithmetic treats alpha like the other channels. The operators clamp
 * nothing, so sums and scaled colours can leave 0..1, and a caller that needs the range must limit
 * them. Blending and comparison, in Color.cpp, build on these operators.
 */
#pragma once

#include <iosfwd>

namespace vt {

// Linear RGBA colour with components nominally in 0..1; alpha 1 is opaque.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Starts at 1, so Color() is opaque black rather than clear().
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Color yellow() { return {1.0f, 1.0f, 0.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // All four components, alpha included; t clamped to 0..1.
    static Color lerp(const Color& from, const Color& to, float t);
    // Extrapolates when t leaves 0..1: a channel going from 0.2 to 0.6 reaches 0.8 at t = 1.5.
    static Color lerpUnclamped(const Color& from, const Color& to, float t);
};

constexpr Color operator+(const Color& p, const Color& q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
// Two opaque colours differ by alpha 0, so a blend between them keeps alpha at 1.
constexpr Color operator-(const Color& p, const Color& q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
// Componentwise: tinting one colour by another.
constexpr Color operator*(const Color& p, const Color& q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
// Alpha scales too: red() * 0.5f has alpha 0.5 as well as half the red.
constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, const Color& c) { return c * s; }
constexpr Color operator/(const Color& c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }

// Approximate, with the same tolerance as the vectors.
bool operator==(const Color& p, const Color& q);
inline bool operator!=(const Color& p, const Color& q) { return !(p == q); }

std::ostream& operator<<(std::ostream& os, const Color& c);

}  // namespace vt
