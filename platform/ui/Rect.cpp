/*
 * Compares rects with a tolerance and prints them.
 */
#include "platform/ui/Rect.h"

#include <cmath>
#include <ostream>

namespace vt {

bool operator==(const Rect& a, const Rect& b) {
    constexpr float eps = 1e-3f;  // a thousandth of a pixel
    // Closeness does not chain: x of 0, 0.0006 and 0.0012 match their neighbours, but the first
    // and last differ.
    return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.width - b.width) < eps &&
           std::abs(a.height - b.height) < eps;
}

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

}  // namespace vt
