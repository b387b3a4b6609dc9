#pragma once
// Random: the engine's one generator, seeded by --seed so runs repeat.

#include <cstdint>

#include "platform/math/Math.h"

namespace vt {

class Random {
public:
    static void initState(uint64_t seed);
    static uint64_t seed();
    // a <= n < b; returns a when b <= a.
    static int range(int a, int b);
    // a <= x <= b.
    static float range(float a, float b);
    // 0 <= x <= 1.
    static float value();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static Quaternion rotation();
};

}  // namespace vt
