#pragma once
// Exact geometry of the primitive shapes, for ray casts, overlaps, nearest
// points and bounds. Internal to the physics module; no Bullet in here, so
// the answers are exact in float and easy to test on their own.

#include <optional>

#include "platform/math/Math.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Collider.h"

namespace vt::physics_detail {

// A rigid placement: rotation, then translation.
struct Pose {
    Vector3 position;
    Quaternion rotation;

    Vector3 apply(Vector3 local) const { return position + rotation * local; }
    Vector3 applyInverse(Vector3 world) const { return Quaternion::inverse(rotation) * (world - position); }
    Pose operator*(const Pose& child) const { return {apply(child.position), rotation * child.rotation}; }
    Pose inverse() const {
        const Quaternion inv = Quaternion::inverse(rotation);
        return {inv * -position, inv};
    }
};

// A shape's size once the transform's world scale is applied.
struct ShapeDims {
    ColliderShape kind = ColliderShape::Box;
    Vector3 halfExtents;      // box
    float radius = 0.f;       // sphere, capsule
    float halfSegment = 0.f;  // capsule: from its centre to each end-sphere centre
    int axis = 1;             // capsule
    bool operator==(const ShapeDims&) const = default;
};

// Scaled dimensions of a primitive collider (meshes give only their kind).
ShapeDims dimsOf(const Collider& collider, Vector3 lossyScale);
// The frame a collider's shape sits in: at the transformed centre, turned with the transform.
Pose frameOf(const Collider& collider);

struct RayResult {
    float distance = 0.f;
    Vector3 normal;
};

// `direction` must be unit length. No hit when the origin is inside the shape.
std::optional<RayResult> raycastPrimitive(const ShapeDims& dims, const Pose& frame, Vector3 origin, Vector3 direction,
                                          float maxDistance);
bool sphereOverlapsPrimitive(const ShapeDims& dims, const Pose& frame, Vector3 centre, float radius);
// The point of the shape nearest to `point`; the point itself when inside.
Vector3 closestPointOnPrimitive(const ShapeDims& dims, const Pose& frame, Vector3 point);
Bounds boundsOfPrimitive(const ShapeDims& dims, const Pose& frame);
float volumeOf(const ShapeDims& dims);

Vector3 closestPointOnSegment(Vector3 p, Vector3 a, Vector3 b);
Vector3 closestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c);

}  // namespace vt::physics_detail
