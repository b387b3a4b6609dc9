/*
 * Blends, compares and prints colours; the clamped blend limits t, then uses the unclamped
 * formula.
 */
#include "platform/math/Color.h"

#include <ostream>

#include "platform/math/Mathf.h"

namespace vt {

Color Color::lerp(const Color& from, const Color& to, float t) {
    return lerpUnclamped(from, to, Mathf::clamp01(t));
}

Color Color::lerpUnclamped(const Color& from, const Color& to, float t) { return from + (to - from) * t; }

bool operator==(const Color& p, const Color& q) {
    const Color d = p - q;
    // Squared distance over all four channels: one channel off by 0.000005 gives 2.5e-11, equal;
    // 0.00002 gives 4e-10, unequal.
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace vt
