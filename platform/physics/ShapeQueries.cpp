/*
 * Answers ray, nearest-point, overlap, bounds and volume questions for boxes, spheres and
 * capsules. dimsOf folds the world scale into plain sizes and frameOf gives a placement without
 * scale; the queries take both, move the input into the shape's own frame, solve it there around
 * the origin and turn the result back. Meshes have no geometry here, so their cases fall through
 * to a neutral answer. The nearest-point helpers for segments and triangles stand on their own,
 * and the capsule code is built on the segment one.
 */
#include "platform/physics/ShapeQueriesImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

namespace vt::physics_detail {

namespace {

Vector3 absScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// Axis 0 is X and 2 is Z; other values give Y.
Vector3 axisVector(int axis) { return axis == 0 ? Vector3::right() : (axis == 2 ? Vector3::forward() : Vector3::up()); }

// End-sphere centres of a capsule in its own frame.
void capsuleEnds(const ShapeDims& d, Vector3& a, Vector3& b) {
    const Vector3 half = axisVector(d.axis) * d.halfSegment;
    a = -half;
    b = half;
}

// Solves t² + 2bt + c = 0 for the nearer root, which holds only for a unit d. From (0, 0, -5)
// along +Z at a unit sphere on the origin, c = 24, b = -5 and disc = 1, so t = 4.
std::optional<RayResult> raySphere(Vector3 centre, float radius, Vector3 o, Vector3 d, float maxDistance) {
    const Vector3 m = o - centre;
    const float c = Vector3::dot(m, m) - radius * radius;
    if (c < 0.f) return std::nullopt;  // starts inside
    const float b = Vector3::dot(m, d);
    if (b > 0.f) return std::nullopt;  // outside and heading away
    const float disc = b * b - c;
    if (disc < 0.f) return std::nullopt;
    // Rounding can push the root just below zero for an origin on the surface.
    const float t = std::max(0.f, -b - std::sqrt(disc));
    if (t > maxDistance) return std::nullopt;
    const Vector3 n = (o + d * t - centre).normalized();
    // With a radius of zero the hit point is the centre itself and has no outward direction, so
    // the normal faces back along the ray.
    return RayResult{t, n.sqrMagnitude() > 0.f ? n : -d};
}

// Clips the ray against three pairs of parallel faces: it is inside the box from the latest entry
// to the earliest exit. With half extents of 1, a ray from (0, 0, -5) along +Z enters at 4 and
// exits at 6, with normal -Z.
std::optional<RayResult> rayBox(Vector3 h, Vector3 o, Vector3 d, float maxDistance) {
    if (std::fabs(o.x) < h.x && std::fabs(o.y) < h.y && std::fabs(o.z) < h.z) return std::nullopt;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.f;
    for (int i = 0; i < 3; ++i) {
        // Dividing by such a small component could give infinity or NaN, so a parallel ray is only
        // tested for lying between the two faces.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > h[i]) return std::nullopt;  // parallel and outside this slab
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        // A ray going down the axis meets the positive face first.
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            enterAxis = i;
            // The face entered looks against the direction of travel.
            enterSign = d[i] > 0.f ? -1.f : 1.f;
        }
        exit = std::min(exit, t2);
    }
    // A negative entry means the box lies behind the origin or the ray is leaving its surface. No
    // axis is set if the direction is close to zero on all three.
    if (enterAxis < 0 || enter > exit || enter < 0.f || enter > maxDistance) return std::nullopt;
    Vector3 n;
    n[enterAxis] = enterSign;
    return RayResult{enter, n};
}

// Takes the nearest hit among the cylinder side and the two end spheres. An end sphere can also be
// met inside the cylinder, but the side was then entered earlier and wins.
std::optional<RayResult> rayCapsule(const ShapeDims& dims, Vector3 o, Vector3 d, float maxDistance) {
    Vector3 a, b;
    capsuleEnds(dims, a, b);
    const float r = dims.radius;
    if ((o - closestPointOnSegment(o, a, b)).sqrMagnitude() < r * r) return std::nullopt;

    std::optional<RayResult> best;
    auto keep = [&](std::optional<RayResult> hit) {
        if (hit && (!best || hit->distance < best->distance)) best = hit;
    };
    // The side: an infinite cylinder about the axis, limited to the segment.
    const int ax = dims.axis;
    // Dropping the axis component turns the side into a circle in a plane. The shortened direction
    // is no longer unit length, so qa has to stay in the quadratic.
    Vector3 op = o, dp = d;
    op[ax] = 0.f;
    dp[ax] = 0.f;
    const float qa = Vector3::dot(dp, dp);
    // A ray along the axis can't cross the side and can enter through the end spheres only.
    if (qa > 1e-12f) {
        const float qb = Vector3::dot(op, dp);
        const float qc = Vector3::dot(op, op) - r * r;
        const float disc = qb * qb - qa * qc;
        if (disc >= 0.f) {
            const float t = (-qb - std::sqrt(disc)) / qa;
            const float along = o[ax] + d[ax] * t;
            // Past the segment the cylinder isn't part of the capsule; the end spheres decide
            // there.
            if (t >= 0.f && t <= maxDistance && std::fabs(along) <= dims.halfSegment) {
                Vector3 n = o + d * t;
                n[ax] = 0.f;
                keep(RayResult{t, n.normalized()});
            }
        }
    }
    keep(raySphere(a, r, o, d, maxDistance));
    keep(raySphere(b, r, o, d, maxDistance));
    return best;
}

}  // namespace

// Sizes come out non-negative even for mirrored scales or negative fields. For a Y capsule of
// radius 0.5 and height 2 under scale (1, 2, 3), the wider cross axis gives radius 1.5, the scaled
// height is 4 and halfSegment is 2 - 1.5 = 0.5.
ShapeDims dimsOf(const Collider& collider, Vector3 lossyScale) {
    const Vector3 s = absScale(lossyScale);
    ShapeDims d;
    d.kind = collider.shape();
    switch (d.kind) {
        case ColliderShape::Box: {
            const Vector3 size = absScale(static_cast<const BoxCollider&>(collider).size);
            d.halfExtents = Vector3::scale(size, s) * 0.5f;
            break;
        }
        case ColliderShape::Sphere:
            d.radius = std::fabs(static_cast<const SphereCollider&>(collider).radius) * std::max({s.x, s.y, s.z});
            break;
        case ColliderShape::Capsule: {
            const auto& c = static_cast<const CapsuleCollider&>(collider);
            // The clamp also keeps the index into s below within range.
            d.axis = std::clamp(c.direction, 0, 2);
            const float across = std::max(s[(d.axis + 1) % 3], s[(d.axis + 2) % 3]);
            d.radius = std::fabs(c.radius) * across;
            // A height shorter than the diameter leaves no segment, and the capsule becomes a
            // sphere.
            d.halfSegment = std::max(0.f, std::fabs(c.height) * s[d.axis] * 0.5f - d.radius);
            break;
        }
        case ColliderShape::Mesh:
            break;
    }
    return d;
}

Pose frameOf(const Collider& collider) {
    const Transform& t = collider.transform();
    return {t.transformPoint(collider.center), t.rotation()};
}

std::optional<RayResult> raycastPrimitive(const ShapeDims& dims, const Pose& frame, Vector3 origin, Vector3 direction,
                                          float maxDistance) {
    // Rotation and translation keep lengths, so the direction stays unit and the local distance is
    // valid in world space. Only the normal has to be turned back.
    const Vector3 o = frame.applyInverse(origin);
    const Vector3 d = Quaternion::inverse(frame.rotation) * direction;
    std::optional<RayResult> hit;
    switch (dims.kind) {
        case ColliderShape::Box: hit = rayBox(dims.halfExtents, o, d, maxDistance); break;
        case ColliderShape::Sphere: hit = raySphere(Vector3::zero(), dims.radius, o, d, maxDistance); break;
        case ColliderShape::Capsule: hit = rayCapsule(dims, o, d, maxDistance); break;
        case ColliderShape::Mesh: break;
    }
    if (hit) hit->normal = frame.rotation * hit->normal;
    return hit;
}

// Pulls an outside point onto the surface in the shape's frame and leaves an inside point alone.
// Callers should ask this for the three primitives only, as a mesh returns the point unchanged.
Vector3 closestPointOnPrimitive(const ShapeDims& dims, const Pose& frame, Vector3 point) {
    const Vector3 p = frame.applyInverse(point);
    Vector3 local = p;
    switch (dims.kind) {
        case ColliderShape::Box:
            // With half extents of 1, (3, 0.5, -2) clamps to (1, 0.5, -1).
            local = Vector3::max(-dims.halfExtents, Vector3::min(dims.halfExtents, p));
            break;
        case ColliderShape::Sphere:
            if (p.sqrMagnitude() > dims.radius * dims.radius) local = p.normalized() * dims.radius;
            break;
        case ColliderShape::Capsule: {
            Vector3 a, b;
            capsuleEnds(dims, a, b);
            // A capsule is every point within the radius of its segment, so the rest works as for
            // a sphere around this point.
            const Vector3 onAxis = closestPointOnSegment(p, a, b);
            const Vector3 out = p - onAxis;
            if (out.sqrMagnitude() > dims.radius * dims.radius) local = onAxis + out.normalized() * dims.radius;
            break;
        }
        case ColliderShape::Mesh: break;
    }
    return frame.apply(local);
}

bool sphereOverlapsPrimitive(const ShapeDims& dims, const Pose& frame, Vector3 centre, float radius) {
    // Touching counts as overlap, and a centre inside the shape has distance zero.
    return (closestPointOnPrimitive(dims, frame, centre) - centre).sqrMagnitude() <= radius * radius;
}

Bounds boundsOfPrimitive(const ShapeDims& dims, const Pose& frame) {
    const Vector3 c = frame.position;
    switch (dims.kind) {
        case ColliderShape::Box: {
            const Vector3 ax = absScale(frame.rotation * Vector3::right());
            const Vector3 ay = absScale(frame.rotation * Vector3::up());
            const Vector3 az = absScale(frame.rotation * Vector3::forward());
            const Vector3 h = dims.halfExtents;
            // Each world axis adds up the box's extents along it. A box with half extents of 1
            // turned 45° about Y reaches 0.707 + 0.707 = 1.414 along X. Bounds takes the full
            // size, hence the doubling.
            return Bounds(c, (ax * h.x + ay * h.y + az * h.z) * 2.f);
        }
        case ColliderShape::Sphere: return Bounds(c, Vector3::one() * (2.f * dims.radius));
        case ColliderShape::Capsule: {
            Vector3 a, b;
            capsuleEnds(dims, a, b);
            const Vector3 r = Vector3::one() * dims.radius;
            // The box around both end spheres also holds the cylinder between them.
            Bounds out = Bounds::fromMinMax(frame.apply(a) - r, frame.apply(a) + r);
            out.encapsulate(Bounds::fromMinMax(frame.apply(b) - r, frame.apply(b) + r));
            return out;
        }
        case ColliderShape::Mesh: break;
    }
    return Bounds(c, Vector3::zero());
}

float volumeOf(const ShapeDims& d) {
    constexpr float pi = Mathf::PI;
    switch (d.kind) {
        case ColliderShape::Box: return 8.f * d.halfExtents.x * d.halfExtents.y * d.halfExtents.z;
        case ColliderShape::Sphere: return 4.f / 3.f * pi * d.radius * d.radius * d.radius;
        case ColliderShape::Capsule:
            // The cylinder plus two half spheres: radius 0.5 and halfSegment 0.5 give about 0.785
            // + 0.524 = 1.309.
            return pi * d.radius * d.radius * (2.f * d.halfSegment) + 4.f / 3.f * pi * d.radius * d.radius * d.radius;
        case ColliderShape::Mesh: break;
    }
    return 0.f;
}

Vector3 closestPointOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float len2 = Vector3::dot(ab, ab);
    // A capsule without a straight part gives a segment of zero length, which would divide by zero
    // below.
    if (len2 <= 0.f) return a;
    // The clamp sends points beyond either end to that end.
    const float t = std::clamp(Vector3::dot(p - a, ab) / len2, 0.f, 1.f);
    return a + ab * t;
}

// Real-Time Collision Detection (Ericson), 5.1.5: by the Voronoi region of p.
Vector3 closestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vector3::dot(ab, ap), d2 = Vector3::dot(ac, ap);
    // The point lies behind a along both edges, so that corner is nearest; b and c get the same
    // test below.
    if (d1 <= 0.f && d2 <= 0.f) return a;
    const Vector3 bp = p - b;
    const float d3 = Vector3::dot(ab, bp), d4 = Vector3::dot(ac, bp);
    if (d3 >= 0.f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // vc is the unscaled weight of c. When it isn't positive the point lies outside edge ab, and
    // the projection onto the edge is the answer.
    if (vc <= 0.f && d1 >= 0.f && d3 <= 0.f) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = Vector3::dot(ab, cp), d6 = Vector3::dot(ac, cp);
    if (d6 >= 0.f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.f && d2 >= 0.f && d6 <= 0.f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.f && (d4 - d3) >= 0.f && (d5 - d6) >= 0.f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Inside the face the three weights are scaled to sum to one. For a = (0, 0, 0), b = (1, 0,
    // 0), c = (0, 1, 0) and p = (0.25, 0.25, 1), va = 0.5 and vb = vc = 0.25, giving (0.25, 0.25,
    // 0).
    const float denom = 1.f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace vt::physics_detail
