#pragma once
// Time: frame time, scaled and unscaled clocks, the time scale.
// Headless, every frame is exactly 1/60 s of unscaled time.

#include <cstdint>

namespace vt {

class Time {
public:
    // Unscaled frame time × time scale (the fixed step inside fixedUpdate).
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled seconds since launch; stands still at time scale 0.
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    static int64_t frameCount();
};

}  // namespace vt
