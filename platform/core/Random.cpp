/*
 * Draws its values from one process-wide 64-bit Mersenne Twister, so the same seed and the same
 * sequence of calls give the same results. Floats are made by one helper, and the vector and
 * rotation methods are built from those floats. Each draw advances the shared engine, so adding or
 * reordering draws changes everything drawn afterwards.
 */
#include "platform/core/Random.h"

#include <cmath>
#include <random>

namespace vt {
namespace {

struct RandomState {
    uint64_t seed = 0;
    std::mt19937_64 engine{0};
};

RandomState& state() {
    static RandomState s;
    return s;
}

// 24 random bits into [0, 1]; std's distributions differ between library
// versions, this does not, so a seed replays the same game everywhere.
float unitInclusive() { return static_cast<float>(state().engine() >> 40) / static_cast<float>((1u << 24) - 1); }

}  // namespace

void Random::initState(uint64_t seed) {
    state().seed = seed;
    state().engine.seed(seed);
}

uint64_t Random::seed() { return state().seed; }

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Widened to 64 bits first, because b - a can overflow int, as with a = -2000000000 and b =
    // 2000000000.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // For span 10 the limit is UINT64_MAX - 5, a multiple of 10; draws from there up are repeated.
    uint64_t r;
    do r = state().engine();
    while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::range(float a, float b) { return a + (b - a) * unitInclusive(); }

float Random::value() { return unitInclusive(); }

Vector3 Random::insideUnitSphere() {
    for (;;) {
        // Points of the cube outside the ball are drawn again, so the number of draws per call
        // varies.
        const Vector3 v(range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f));
        if (v.sqrMagnitude() <= 1.f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const Vector3 v = insideUnitSphere();
        // A vector this close to zero has no dependable direction to normalise.
        if (v.sqrMagnitude() > 1e-6f) return v.normalized();
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 v(range(-1.f, 1.f), range(-1.f, 1.f));
        if (v.sqrMagnitude() <= 1.f) return v;
    }
}

Quaternion Random::rotation() {
    // Shoemake's uniform random rotation.
    const float u1 = value(), u2 = value() * 2.f * Mathf::PI, u3 = value() * 2.f * Mathf::PI;
    const float a = std::sqrt(1.f - u1), b = std::sqrt(u1);
    return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)).normalized();
}

}  // namespace vt
