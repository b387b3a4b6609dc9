#pragma once

namespace vt {

// Scalar helpers shared by gameplay and engine code. Angles are in degrees
// unless a name says otherwise; every function is a pure value function.
// The compiler builtins are what <cmath> calls for floats; using them keeps
// <cmath> out of every component header.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Machine epsilon of float (the gap between 1 and the next float), not
    // the smallest denormal: useful as a tolerance, which is what callers want.
    static constexpr float Epsilon = __FLT_EPSILON__;
    static constexpr float Infinity = __builtin_huge_valf();

    // Relative tolerance for large values, an absolute floor near zero.
    static bool approximately(float a, float b) {
        const float fa = __builtin_fabsf(a), fb = __builtin_fabsf(b);
        const float scale = fa < fb ? fb : fa;
        const float tolerance = 1e-6f * scale < 8.0f * Epsilon ? 8.0f * Epsilon : 1e-6f * scale;
        return __builtin_fabsf(b - a) < tolerance;
    }

    static float abs(float f) { return __builtin_fabsf(f); }
    static int abs(int i) { return i < 0 ? -i : i; }
    static float min(float a, float b) { return a < b ? a : b; }
    static int min(int a, int b) { return a < b ? a : b; }
    static float max(float a, float b) { return a > b ? a : b; }
    static int max(int a, int b) { return a > b ? a : b; }

    // Zero counts as positive so that sign() can be used as a multiplier.
    static float sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static float clamp(float value, float lo, float hi) {
        return value < lo ? lo : (value > hi ? hi : value);
    }
    static int clamp(int value, int lo, int hi) {
        return value < lo ? lo : (value > hi ? hi : value);
    }
    static float clamp01(float value) { return clamp(value, 0.0f, 1.0f); }

    static float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
    static float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

    // Where value sits between a and b, clamped to 0..1; 0 when a == b.
    static float inverseLerp(float a, float b, float value) {
        return a != b ? clamp01((value - a) / (b - a)) : 0.0f;
    }

    // Wraps t into [0, length) for positive length. The floor formula can
    // round up to exactly length for tiny negative t; that is folded to 0
    // so callers can rely on the half-open range.
    static float repeat(float t, float length) {
        const float r = t - __builtin_floorf(t / length) * length;
        return (r >= length || r < 0.0f) ? 0.0f : r;
    }

    // Bounces t between 0 and length.
    static float pingPong(float t, float length) {
        const float r = repeat(t, length * 2.0f);
        return length - __builtin_fabsf(r - length);
    }

    // Shortest signed turn from current to target, in (-180, 180].
    // Exactly opposite angles give +180.
    static float deltaAngle(float current, float target) {
        const float delta = repeat(target - current, 360.0f);
        return delta > 180.0f ? delta - 360.0f : delta;
    }

    // Interpolates along the shortest arc; the result is not wrapped.
    static float lerpAngle(float a, float b, float t) {
        return a + deltaAngle(a, b) * clamp01(t);
    }

    // Steps by at most maxDelta and returns target itself once within reach,
    // so loops that wait for equality terminate.
    static float moveTowards(float current, float target, float maxDelta) {
        if (__builtin_fabsf(target - current) <= maxDelta) {
            return target;
        }
        return current + sign(target - current) * maxDelta;
    }

    // Like moveTowards, but turns the short way round; returns target itself
    // (not an equivalent angle) once within reach.
    static float moveTowardsAngle(float current, float target, float maxDelta) {
        const float delta = deltaAngle(current, target);
        if (__builtin_fabsf(delta) <= maxDelta) {
            return target;
        }
        return moveTowards(current, current + delta, maxDelta);
    }

    // Interpolates from -> to with zero slope at both ends (t clamped).
    // This is an easing interpolation, not GLSL's smoothstep(edge0, edge1, x).
    static float smoothStep(float from, float to, float t) {
        const float c = clamp01(t);
        const float eased = c * c * (3.0f - 2.0f * c);
        return from + (to - from) * eased;
    }

    static int floorToInt(float f) { return static_cast<int>(__builtin_floorf(f)); }
    static int ceilToInt(float f) { return static_cast<int>(__builtin_ceilf(f)); }
    // Halves round to even (2.5 -> 2, 3.5 -> 4) so rounding a series of
    // halves does not drift upward.
    static int roundToInt(float f) { return static_cast<int>(__builtin_nearbyintf(f)); }

    static float sqrt(float f) { return __builtin_sqrtf(f); }
    static float pow(float f, float p) { return __builtin_powf(f, p); }
    static float sin(float radians) { return __builtin_sinf(radians); }
    static float cos(float radians) { return __builtin_cosf(radians); }
    static float tan(float radians) { return __builtin_tanf(radians); }
    static float asin(float f) { return __builtin_asinf(f); }
    static float acos(float f) { return __builtin_acosf(f); }
    static float atan2(float y, float x) { return __builtin_atan2f(y, x); }
};

}  // namespace vt
