/*
 * Stores a box as centre and half-size and derives its corners on demand. Tests work on those
 * corners, and growth rebuilds the box from new ones.
 */
#pragma once
// Bounds: an axis-aligned box in world space (centre and half-size), as
// colliders report their extent.

#include "platform/math/Math.h"

namespace vt {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis

    Bounds() = default;
    Bounds(Vector3 centre, Vector3 size) : center(centre), extents(size * 0.5f) {}

    // Corners (0, 0, 0) and (4, 2, 2) give centre (2, 1, 1) and extents (2, 1, 1). lo must not
    // exceed hi on any axis.
    static Bounds fromMinMax(Vector3 lo, Vector3 hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }

    Vector3 size() const { return extents * 2.f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }

    bool contains(Vector3 p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Boxes that merely touch count as intersecting.
    bool intersects(const Bounds& o) const {
        const Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    Vector3 closestPoint(Vector3 p) const { return Vector3::max(min(), Vector3::min(max(), p)); }
    // The old box always stays inside, so start from a real point, not a placeholder.
    void encapsulate(Vector3 p) { *this = fromMinMax(Vector3::min(min(), p), Vector3::max(max(), p)); }
    void encapsulate(const Bounds& o) { *this = fromMinMax(Vector3::min(min(), o.min()), Vector3::max(max(), o.max())); }
};

}  // namespace vt
